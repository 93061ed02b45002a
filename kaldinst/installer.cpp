/*
 * Runs the installation from start to end. RunInstaller refuses when KALDRIS.UI already exists,
 * then restarts the log, opens the host files, loads the major space lanes and creates the
 * uninstall file. Install then checks free records and that KALDRIS.DAT can be written, and goes
 * on through the home nebula, state file, corporation, players, planets, defences and journal.
 * Every step reaches the console, host store and uninstall writer through one InstallContext;
 * CannotInstall ends the run with 99 and the second-installation refusal with 1.
 */
#include "kaldinst/installer.h"

#include <string>
#include <vector>

#include "config/module_file_failure.h"
#include "config/race_identity.h"
#include "config/uninstall_file.h"
#include "console/colours.h"
#include "console/screen.h"
#include "hoststore/host_store.h"
#include "kaldinst/defences.h"
#include "kaldinst/home_nebula.h"
#include "kaldinst/install_context.h"
#include "kaldinst/race_records.h"
#include "navigation/navigator.h"
#include "process/program.h"
#include "reporting/host_colours.h"
#include "runtime/fatal_exit.h"
#include "runtime/module_file.h"
#include "runtime/text.h"

namespace kald {

namespace {

// The bottom row of the console window set in RunInstaller.
constexpr int kLastWindowRow = 23;
// Used both for the free planet check and for the creation loop, so the two stay in step.
constexpr int kHomePlanets = 3;
constexpr int kShipsRequired = 6;
constexpr int kCorpsRequired = 1;
constexpr int kExitCannotInstall = 99;

void RefuseSecondInstallation(Console& console) {
  const std::string file = LightRed() + std::string(kUninstallFileName) + Red();
  console.ShowFailure(Red() + "Uninstall file: " + file + " found.  Use " + LightRed() +
                      "KALDUNIN.EXE" + Red() + " to remove");
  console.ShowFailure(Red() + "the current installation of " + LightRed() +
                      std::string(race::kName) + Red() + " first.  If it is not");
  console.ShowFailure(Red() + "currently installed, then simply delete the uninstall file.");
  throw FatalExit{1};
}

// The log starts afresh only once the run is sure to install: a refused run leaves the log of
// the installation and of every daily run since then in place.
void RestartLogFresh(Program& program) {
  if (!program.log().IsOpen()) return;
  program.CloseLog();
  program.OpenLog(true);
}

// Without KALDRIS.UI no converted sector could ever be given back: nothing is installed.
void CreateUninstallFile(Program& program, UninstallWriter& uninstall) {
  program.host().BeforeModuleChange(program.ModuleFile(kUninstallFileName));
  const int error = uninstall.Create(program.ModuleFile(kUninstallFileName));
  if (error == 0) return;
  program.host().CloseHostFiles();
  StopOnModuleFile(program.console(), "Creating Uninstall file", kUninstallFileName, error,
                   {"Nothing was installed."});
}

// Unlike CannotInstall in home_nebula.cpp, this one writes in green and ends with exit code 99.
[[noreturn]] void CannotInstall(InstallContext& context, const std::vector<std::string>& reason) {
  context.host.CloseHostFiles();
  Console& console = context.console;
  console.ShowLine("");
  console.ShowFailure(Green() + "SORRY- CANNOT INSTALL!");
  console.ShowLine("");
  for (const std::string& line : reason)
    console.ShowFailure(Green() + line);
  throw FatalExit{kExitCannotInstall};
}

// A shortage ends the installation with its line; the caller counts one kind at a time, so
// the first shortage stops the check.
void RequireFree(InstallContext& context, const char* kind, std::int32_t free, int needed) {
  // For example, 2 free planet records against 3 needed ends the run here with exit code 99.
  if (free >= needed) return;
  context.console.ShowFailure(Red() + "Insufficient Empty " + kind + " Records: " + LightRed() +
                              IntToStr(free, 2) + Red() + " available, " + LightRed() +
                              IntToStr(needed, 2) + Red() + " required.");
  CannotInstall(context,
                {"THE KALDRIS could not be installed, due to an insufficient number of empty",
                 "records available.  Try deleting some old users that do not play often,",
                 "or do a BIGBANG and specify a larger number of records for either Players,",
                 "Ships, Planets or Corporations."});
}

// The race's tables hold six players; a setting outside 1 to 6 is met with the nearest count.
void ShowPlayerCountChange(InstallContext& context) {
  const int setting = context.settings.AllowAllToPlay;
  const int players = RacePlayerCount(context.settings);
  // The line appears only when the setting and the number of players installed differ.
  if (setting == players) return;
  context.console.ShowLine(Red() + Mark() + " AllowAllToPlay is " + LightRed() + IntToStr(setting) +
                           Red() + ", outside 1 to 6; installing " + LightRed() +
                           IntToStr(players) + Red() + " players...");
}

void CheckFreeRecords(InstallContext& context) {
  HostStore& host = context.host;
  context.console.ShowLine(Green() + Mark() + " Checking for sufficient empty records...");
  ShowPlayerCountChange(context);
  // Checked in the order planets, users, ships, corporations; nothing has been written to the host
  // at this point.
  RequireFree(context, "Planet", host.CountFreePlanets(), kHomePlanets);
  RequireFree(context, "User", host.CountFreeUsers(), RacePlayerCount(context.settings));
  RequireFree(context, "Ship", host.CountFreeShips(), kShipsRequired);
  RequireFree(context, "Corporate", host.CountFreeCorps(), kCorpsRequired);
}

// KALDRIS.DAT is written whole once both numbers are known. Whether it can be written at all is
// checked before the first host record changes.
void CheckStateFileWritable(InstallContext& context, const std::string& fileName) {
  const int error = CheckReplaceable(fileName);
  // When IoCheck returns true for the failed check (its last argument is error != 0), the run ends
  // with 99 before any host record changes.
  if (context.host.IoCheck(IoErrorCode(error, IoDirection::Write),
                           "creating: " + std::string(kRaceStateFileName), error != 0))
    CannotInstall(context,
                  {"THE KALDRIS could not be installed, due to the inability to create the data",
                   "file KALDRIS.DAT."});
}

// Written whole each time: first with the home sector, then with the corporation too, so the
// uninstaller finds what it needs however far the installation got.
void WriteStateFile(InstallContext& context, const std::string& fileName,
                    const std::vector<int>& lines) {
  std::string contents;
  // One number per line with CRLF endings: home 412 and corporation 7 give "412\r\n7\r\n".
  for (int line : lines)
    contents += IntToStr(line) + "\r\n";
  // BeforeModuleChange comes before the write, as it does for the uninstall file.
  context.host.BeforeModuleChange(fileName);
  if (const int error = ReplaceModuleFile(fileName, contents); error != 0)
    StopOnModuleFile(context.console, "Writing", kRaceStateFileName, error,
                     {"Run KALDUNIN to remove what was installed."});
}

void AnnounceInJournal(HostStore& host) {
  // The race's name is shown in light red and the rest in red, using the host's colour codes.
  const std::string on = HostColour(colour::LightRed);
  const std::string off = HostColour(colour::Red);
  host.WriteJournal(on + std::string(race::kName) + off +
                    " have been unleashed in this universe...");
  host.WriteJournal(on + "Traders Beware...");
}

}  // namespace

void Install(InstallContext& context, const std::string& stateFileName) {
  // Both checks come before ChooseHomeNebulaAndSector, the first step that writes host records.
  CheckFreeRecords(context);
  CheckStateFileWritable(context, stateFileName);
  context.console.ShowLine(Green() + "  " + Mark() +
                           " Sufficient empty records found, beginning installation...");

  const int home = ChooseHomeNebulaAndSector(context);
  // Written as soon as the home sector is converted, before a corporation exists.
  WriteStateFile(context, stateFileName, {home});
  const int corp = CreateCorporation(context);
  WriteStateFile(context, stateFileName, {home, corp});

  CreatePlayers(context, corp, home);
  // Planets are numbered 1 to kHomePlanets, all for the same corporation and home sector.
  for (int i = 1; i <= kHomePlanets; ++i)
    CreateHomePlanet(context, i, corp, home);
  // Defences come last: their owner is taken from the corporation, and they fortify the nebula
  // converted above.
  SetUpDefences(context, corp, home);
  AnnounceInJournal(context.host);
}

void RunInstaller(Program& program, std::istream& answers) {
  Console& console = program.console();
  // The console window runs the full width from the current row down to kLastWindowRow.
  console.SetWindow(1, console.WhereY(), Screen::kColumns, kLastWindowRow);
  // Checked before the host files are opened or the log is restarted.
  if (FileExists(program.ModuleFile(kUninstallFileName))) RefuseSecondInstallation(console);
  RestartLogFresh(program);

  program.host().OpenHostFiles();
  Navigator navigator(program.warps(), program.host(), console, program.settings(), answers,
                      program.ModuleFile(""));
  // Without the lanes, no nebula could be checked against them, so the run stops with exit code 1.
  if (!navigator.LoadSpaceLanes()) {
    console.ShowFailure(Red() + "Unable to read " + LightRed() + std::string(kSpaceLanesFile) +
                        Red() + ".  Unable to continue...");
    throw FatalExit{1};
  }

  // Lives until RunInstaller returns; the context only refers to it.
  UninstallWriter uninstall;
  CreateUninstallFile(program, uninstall);
  // Holds references only; everything it names outlives Install.
  InstallContext context{console,          program.host(), program.settings(),
                         program.random(), navigator,      uninstall};
  console.ShowLine(White() + Mark() + " BEGINNING INSTALATION...");
  Install(context, program.ModuleFile(kRaceStateFileName));
  console.ShowLine(White() + Mark() + " INSTALATION COMPLETE...");
  // The host files close before the uninstall file, and a failure to close the uninstall file is
  // reported with advice to run KALDUNIN.
  program.host().CloseHostFiles();
  if (const int error = uninstall.Close(); error != 0)
    StopOnModuleFile(console, "Closing Uninstall file", kUninstallFileName, error,
                     {"Run KALDUNIN to remove what was installed."});
}

}  // namespace kald
