// Host texts (player, ship and planet names) reach the screen writer, the sequence stripper and
// the number and date readers: none of them may fail on any bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "console/colours.h"
#include "console/console.h"
#include "runtime/calendar.h"
#include "runtime/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::ostringstream out;
  kald::Console console(kald::Console::Output::Terminal, &out);
  console.ShowLine(text);
  if (kald::StripAnsi(text).find("\x1b[") != std::string::npos) std::abort();
  kald::InsertCommas(text);
  kald::StrToInt(text);
  kald::DateToDayNumber(text, kald::LocalTime{});
  kald::FormatTime(0x3F, text);
  kald::Center(text, 80);
  kald::UpperCase(text);
  return 0;
}
