/*
 * Helpers for tests of the settings file: the full list of lines that a file with the editor's
 * starting values holds, reading a file into lines, writing lines back out, and changing one key's
 * value in a copy of a line list. Reading and writing go through the ReadFileBytes and
 * WriteFileBytes byte helpers. Lines carry no line ending: writing adds "\r\n" to each, and
 * reading strips either "\n" or "\r\n", so writing a list and reading it back gives the same list
 * as long as no line contains '\n'.
 */
#include "settings_file_lines.h"

#include "support/temp_dir.h"

namespace kald::test {

std::vector<std::string> StartingValuesFileLines() {
  // Sections in file order, with an empty first line and an empty line before each section header;
  // tests compare whole vectors, so this order matters as much as the values.
  return {"",
          "[GLOBAL]",
          "PathToTW=",
          "",
          "[PLANETS]",
          "InitialPlanetFuelOre=1000000",
          "InitialPlanetOrganics=1000000",
          "InitialPlanetEquipment=1000000",
          "InitialPlanetFighters=1000000",
          "InitialPlanetColonists=1000000",
          "InitialPlanetCitadel=6",
          "InitialCitadelCredits=1000000",
          "InitialPlanetShieldLevel=50000",
          "RestockPlanetFuelOre=1000000",
          "RestockPlanetOrganics=1000000",
          "RestockPlanetEquipment=1000000",
          "RestockPlanetFighters=1000000",
          "RestockPlanetColonists=1000000",
          "RestockPlanetShields=5000",
          "",
          "[HOME SECTOR]",
          "InitialHomeSectorFighters=1000000",
          "InitialHomeSectorArmids=250",
          "InitialHomeSectorLimpets=250",
          "RestockHomeSectorFighters=1000000",
          "RestockHomeSectorArmids=250",
          "RestockHomeSectorLimpets=250",
          "",
          "[TERRITORIAL]",
          "InitialTerritorialFighters=1000000",
          "InitialTerritorialArmids=250",
          "InitialTerritorialLimpets=250",
          "RestockTerritorialFighters=1000000",
          "RestockTerritorialArmids=250",
          "RestockTerritorialLimpets=250",
          "",
          "[ATTACK]",
          "AllowClaimPlanets=Y",
          "AllowDestroyPlanets=N",
          "AllowPhotons=Y",
          "AllowMineDisruptors=Y",
          "AllowPortDestruction=Y",
          "DestroyPortOdds=10",
          "FindCloakedPlayerOdds=10",
          "UseDeathDelay=Y",
          "",
          "[ADVANCEMENT]",
          "AllowNewPlanets=Y",
          "PlanetCreationOdds=15",
          "AllowTerritoryExpansion=Y",
          "AllowCitadelUpgrades=Y",
          "AllowFighterMineDrop=Y",
          "FighterDropOdds=20",
          "MaxFightersToDrop=250",
          "DroppedFighterMode=OFFENSIVE",
          "MineDropOdds=18",
          "MaxMinesToDrop=20",
          "",
          "[SHIPS]",
          "InitialShipClass=10",
          "BestShipClass=16",
          "",
          "[LOGGING]",
          "EnableLogging=Y",
          "ANSIInLog=Y",
          "",
          "[MISCELLANEOUS]",
          "KillMessages=Y",
          "AllowAllToPlay=6",
          "AllowFedSpace=Y",
          "EnableSound=Y",
          "DaysToRun=1234567",
          "DaysToRestock=1234567",
          "TurnsPerDay=250",
          "EnableTimeSlices=N",
          "EnablePathCalculations=Y",
          "RacePassword=71849105"};
}

std::vector<std::string> ReadTextLines(const std::filesystem::path& file) {
  const std::string bytes = ReadFileBytes(file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // An empty file gives no lines, and a trailing newline adds no empty last line: "a\r\nb\r\n"
  // reads as "a", "b".
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // A last line without a newline is still kept.
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    // Only one '\r' before the newline is removed, so LF and CRLF files read alike.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // When the last line had no newline, end equals the size, and start moves past it, which ends
    // the loop.
    start = end + 1;
  }
  return lines;
}

void WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  WriteFileBytes(file, text);
}

// Works on its own copy and returns it; every line beginning "key=" gets the new value, so
// duplicate keys all change, and a key that is absent is left out rather than appended.
std::vector<std::string> WithValue(std::vector<std::string> lines, std::string_view key,
                                   std::string_view value) {
  // Including the '=' stops a key from matching a longer one: "Days=" does not match
  // "DaysToRun=1234567".
  const std::string prefix = std::string(key) + "=";
  for (std::string& line : lines) {
    // The whole rest of the line is replaced: key "TurnsPerDay" with value "100" turns
    // "TurnsPerDay=250" into "TurnsPerDay=100".
    if (line.starts_with(prefix)) line = prefix + std::string(value);
  }
  return lines;
}

}  // namespace kald::test
