#include "program_run.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <variant>

#include "config/program.h"
#include "config/settings_keys.h"
#include "kaldris/daily_driver.h"

namespace kald::test {
namespace {

std::string ValueText(const ModuleSettings& settings, const SettingKey& key) {
  return std::visit(
      [&](auto member) -> std::string {
        const auto& value = settings.*member;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else if constexpr (std::is_same_v<T, bool>) {
          return value ? "Y" : "N";
        } else if (key.type == SettingType::FighterMode) {
          return std::string(1, "DTO"[value % 3]);
        } else {
          return std::to_string(value);
        }
      },
      key.field);
}

}  // namespace

void WriteSettingsFile(const std::filesystem::path& file, const ModuleSettings& settings) {
  std::ofstream out(file, std::ios::binary);
  std::string_view section;
  for (const SettingKey& key : kSettingKeys) {
    if (key.section != section) {
      section = key.section;
      out << "[" << section << "]\r\n";
    }
    out << key.key << "=" << ValueText(settings, key) << "\r\n";
  }
}

ProgramResult RunKaldrisProgram(const std::filesystem::path& moduleDir,
                                const std::vector<std::string>& arguments) {
  ProgramOptions options;
  options.seedFromClock = true;
  options.runOnFridays = true;
  options.output = Console::Output::Plain;
  std::ostringstream out;
  options.out = &out;
  options.moduleDir = moduleDir.string();
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::istringstream answers;
  ProgramResult result;
  result.exitCode =
      RunProgram(options, views, [&](Program& program) { RunKaldris(program, answers); });
  result.transcript = out.str();
  return result;
}

}  // namespace kald::test
