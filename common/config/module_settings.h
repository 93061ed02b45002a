#pragma once

// Every tunable of the module, named after its key in KALDRIS.INI, with its built-in value: what
// a program uses when KALDRIS.INI cannot be opened.

#include <cstdint>
#include <string>

namespace kald {

struct ModuleSettings {
  // GLOBAL
  std::string PathToTW;  // up to 79 characters

  // PLANETS
  std::int32_t InitialPlanetFuelOre = 10000;
  std::int32_t InitialPlanetOrganics = 10000;
  std::int32_t InitialPlanetEquipment = 10000;
  std::int32_t InitialPlanetFighters = 10000;
  std::int32_t InitialPlanetColonists = 10000;
  std::uint8_t InitialPlanetCitadel = 7;
  std::int32_t InitialCitadelCredits = 100000;
  std::int32_t InitialPlanetShieldLevel = 50000;
  std::int32_t RestockPlanetFuelOre = 1000;
  std::int32_t RestockPlanetOrganics = 1000;
  std::int32_t RestockPlanetEquipment = 1000;
  std::int32_t RestockPlanetFighters = 1000;
  std::int32_t RestockPlanetColonists = 1000;
  std::int32_t RestockPlanetShields = 5000;

  // HOME SECTOR
  std::int32_t InitialHomeSectorFighters = 100000;
  std::uint8_t InitialHomeSectorArmids = 250;
  std::uint8_t InitialHomeSectorLimpets = 250;
  std::int32_t RestockHomeSectorFighters = 10000;
  std::uint8_t RestockHomeSectorArmids = 250;
  std::uint8_t RestockHomeSectorLimpets = 250;

  // TERRITORIAL
  std::int32_t InitialTerritorialFighters = 1000;
  std::uint8_t InitialTerritorialArmids = 250;
  std::uint8_t InitialTerritorialLimpets = 250;
  std::int32_t RestockTerritorialFighters = 1000;
  std::uint8_t RestockTerritorialArmids = 250;
  std::uint8_t RestockTerritorialLimpets = 250;

  // ATTACK
  bool AllowClaimPlanets = true;
  bool AllowDestroyPlanets = false;
  bool AllowPhotons = true;
  bool AllowMineDisruptors = true;
  bool AllowPortDestruction = true;
  std::uint8_t DestroyPortOdds = 3;
  std::uint8_t FindCloakedPlayerOdds = 3;
  bool UseDeathDelay = true;

  // ADVANCEMENT
  bool AllowNewPlanets = true;
  std::uint8_t PlanetCreationOdds = 18;
  bool AllowTerritoryExpansion = true;
  bool AllowCitadelUpgrades = true;
  bool AllowFighterMineDrop = true;
  std::uint8_t FighterDropOdds = 20;
  std::uint8_t MaxFightersToDrop = 100;  // only the low 8 bits of the number read
  std::uint8_t DroppedFighterMode = 2;   // 0 defensive, 1 toll, 2 offensive
  std::uint8_t MineDropOdds = 15;
  std::uint8_t MaxMinesToDrop = 10;

  // SHIPS
  std::uint8_t InitialShipClass = 10;
  std::uint8_t BestShipClass = 16;

  // LOGGING
  bool EnableLogging = true;
  bool ANSIInLog = true;

  // MISCELLANEOUS
  bool KillMessages = true;
  std::uint8_t AllowAllToPlay = 6;
  bool AllowFedSpace = true;
  bool EnableSound = true;
  std::string DaysToRun;      // up to 7 characters
  std::string DaysToRestock;  // up to 7 characters
  std::uint16_t TurnsPerDay = 100;
  bool EnableTimeSlices = false;
  bool EnablePathCalculations = true;
  // Password of the race's ships and corporation; last key of MISCELLANEOUS.
  std::string RacePassword = "71849105";

  // Derived from DaysToRun / DaysToRestock while loading.
  bool RunToday = false;  // kaldris sets it for Fridays before loading
  bool RestockToday = true;
};

// The combat sound plays only when EnableSound is set.
inline bool SoundEnabled(const ModuleSettings& settings) {
  return settings.EnableSound;
}

}  // namespace kald
