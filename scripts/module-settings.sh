# KALDRIS.INI for the demo and the timing scripts: every key, with the configuration editor's
# starting values; the race plays and restocks every day, quietly, with enough turns to hunt.
#   write_module_settings FILE HOST_DIR
write_module_settings() {
  cat >"$1" <<INI
[GLOBAL]
PathToTW=$2

[PLANETS]
InitialPlanetFuelOre=1000000
InitialPlanetOrganics=1000000
InitialPlanetEquipment=1000000
InitialPlanetFighters=1000000
InitialPlanetColonists=1000000
InitialPlanetCitadel=6
InitialCitadelCredits=1000000
InitialPlanetShieldLevel=50000
RestockPlanetFuelOre=1000000
RestockPlanetOrganics=1000000
RestockPlanetEquipment=1000000
RestockPlanetFighters=1000000
RestockPlanetColonists=1000000
RestockPlanetShields=5000

[HOME SECTOR]
InitialHomeSectorFighters=1000000
InitialHomeSectorArmids=250
InitialHomeSectorLimpets=250
RestockHomeSectorFighters=1000000
RestockHomeSectorArmids=250
RestockHomeSectorLimpets=250

[TERRITORIAL]
InitialTerritorialFighters=1000000
InitialTerritorialArmids=250
InitialTerritorialLimpets=250
RestockTerritorialFighters=1000000
RestockTerritorialArmids=250
RestockTerritorialLimpets=250

[ATTACK]
AllowClaimPlanets=Y
AllowDestroyPlanets=N
AllowPhotons=Y
AllowMineDisruptors=Y
AllowPortDestruction=Y
DestroyPortOdds=10
FindCloakedPlayerOdds=10
UseDeathDelay=Y

[ADVANCEMENT]
AllowNewPlanets=Y
PlanetCreationOdds=15
AllowTerritoryExpansion=Y
AllowCitadelUpgrades=Y
AllowFighterMineDrop=Y
FighterDropOdds=20
MaxFightersToDrop=250
DroppedFighterMode=O
MineDropOdds=18
MaxMinesToDrop=20

[SHIPS]
InitialShipClass=10
BestShipClass=16

[LOGGING]
EnableLogging=Y
ANSIInLog=N

[MISCELLANEOUS]
KillMessages=Y
AllowAllToPlay=6
AllowFedSpace=Y
EnableSound=N
DaysToRun=1234567
DaysToRestock=1234567
TurnsPerDay=250
EnableTimeSlices=N
EnablePathCalculations=Y
INI
  sed -i 's/$/\r/' "$1"
}
