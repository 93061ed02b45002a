#pragma once

// A complete KALDRIS.INI written from a settings record, for tests that run whole programs.

#include <filesystem>

#include "config/module_settings.h"

namespace kald::test {

// Every key of the settings table with the record's values, sections in file order, CR LF.
void WriteSettingsFile(const std::filesystem::path& file, const ModuleSettings& settings);

}  // namespace kald::test
