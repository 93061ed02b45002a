/*
 * Test helpers that start programs and build host and module folders for kaldstat's tests. Spawned
 * forks a child that runs in a given folder, reading /dev/null and writing its output and errors
 * to two files under files_. Running polls the child without blocking, and Finish polls until a
 * deadline before reading both files. RunProgram joins the two steps. StatUniverse writes the
 * module's settings and installs the race; RichUniverse then fills the host with varied records,
 * module files and journal lines. FolderState snapshots a folder tree so a test can compare it
 * before and after a run.
 */
#include "stat_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "config/module_settings.h"
#include "kaldstat/texts.h"
#include "support/settings_file.h"

namespace kald::test {

Spawned::Spawned(const std::string& program, const std::filesystem::path& dir,
                 const std::vector<std::string>& arguments) {
  // Everything the child needs is made before the fork: after it only system calls, since a
  // thread of a library (the map's font loader) may hold the allocator's lock.
  const std::string out = (files_ / "out").string(), err = (files_ / "err").string();
  // execv takes non-const pointers but does not change the strings; they belong to program and
  // arguments, which outlive the exec in the child.
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The parent returns here, and so does a failed fork, with pid_ at -1; Running then reports
  // false and the destructor kills nothing.
  pid_ = fork();
  if (pid_ != 0) return;
  const int in = open("/dev/null", O_RDONLY);
  const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // _exit rather than exit, so the child runs no atexit handlers and flushes no stdio buffers it
  // copied from the test process; 127 stands for any failure to start.
  if (in < 0 || outFd < 0 || errFd < 0 || chdir(dir.c_str()) != 0) _exit(127);
  dup2(in, STDIN_FILENO);
  dup2(outFd, STDOUT_FILENO);
  dup2(errFd, STDERR_FILENO);
  // execv returns only when it fails.
  execv(program.c_str(), argv.data());
  _exit(127);
}

// A child still running, for example one blocked on the universe lock, is killed and reaped so it
// cannot outlive the test or stay a zombie.
Spawned::~Spawned() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

bool Spawned::Running() {
  if (pid_ <= 0 || reaped_) return false;
  // Once reaped, status_ holds the exit status; reaped_ then stops any second waitpid on a pid
  // that is already gone.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return !reaped_;
}

// Checks every 10 ms. On timeout the child is killed and timedOut is set, but what it wrote so far
// is still read back.
Finished Spawned::Finish(std::chrono::milliseconds timeout) {
  Finished finished;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      reaped_ = true;
      finished.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // code is set only for a normal exit, so a timeout or a death by signal leaves its default.
  if (!finished.timedOut && WIFEXITED(status_)) finished.code = WEXITSTATUS(status_);
  finished.out = ReadFileBytes(files_ / "out");
  finished.err = ReadFileBytes(files_ / "err");
  return finished;
}

Finished RunProgram(const std::string& program, const std::filesystem::path& dir,
                    const std::vector<std::string>& arguments, std::chrono::milliseconds timeout) {
  Spawned spawned(program, dir, arguments);
  return spawned.Finish(timeout);
}

// KALDRIS.INI points the module at the host folder before the race is installed into it.
StatUniverse::StatUniverse(const HostSetup& setup, const RaceSetup& raceSetup)
    : host(setup), race(raceSetup) {
  ModuleSettings settings;
  settings.PathToTW = host.Dir();
  WriteSettingsFile(module / "KALDRIS.INI", settings);
  InstallRace(host, race, module.path());
}

namespace {

// 40 sectors, so sector 35 and the warp from 23 to 5 both lie inside the universe.
HostSetup RichHost() {
  HostSetup setup;
  setup.sectors = 40;
  setup.today = RichUniverse::kToday;
  setup.deathDelay = 3;
  setup.specialSector1 = 27;
  return setup;
}

RaceSetup RichRace() {
  RaceSetup race;
  race.homeSector = RichUniverse::kHome;
  race.corp = RichUniverse::kCorp;
  race.players = 3;
  race.raceSpace = {21, 22, 23, 30};
  return race;
}

}  // namespace

// Player 1 roams race space, player 2 waits out a death delay without a ship, player 3 (a name
// with a code page 437 letter) has a ship of a class outside the host's table outside race
// space; a human player and planets that are not the race's stand among them. Sector 23 has a
// warp to 5 that does not lead back.
RichUniverse::RichUniverse() : StatUniverse(RichHost(), RichRace()) {
  UserRecord one = host.Read<UserRecord>(1);
  one.set(UserRecord::Sector, 22);
  one.set(UserRecord::Turns, 77);
  host.Write(1, one);
  ShipRecord ship = host.Read<ShipRecord>(1);
  ship.set(ShipRecord::Sector, 22);
  ship.set(ShipRecord::Fighters, 12345);
  ship.set(ShipRecord::Shields, 678);
  host.Write(1, ship);

  // A play day two days ahead with no sector and no ship is the death delay being waited out.
  UserRecord two = host.Read<UserRecord>(2);
  two.set(UserRecord::PlayDay, kToday + 2);
  two.set(UserRecord::Sector, 0);
  two.set(UserRecord::Ship, 0);
  two.set(UserRecord::Turns, 0);
  host.Write(2, two);

  UserRecord three = host.Read<UserRecord>(3);
  three.set(UserRecord::Name, "R\x82mi");
  three.set(UserRecord::Sector, 35);
  host.Write(3, three);
  ship = host.Read<ShipRecord>(3);
  // Class 200 is outside the host's table of ship classes.
  ship.set(ShipRecord::Class, 200);
  ship.set(ShipRecord::Sector, 35);
  host.Write(3, ship);

  // Alice is a human player whose ship and fighters share sector 22 with the race.
  host.PutUser(4, "Alice", "alice", 22, 4);
  host.PutShip(4, "Dawn", 4, 22);

  PlanetRecord planet = MakePlanet("Kelvar", kRace, kHome, 3, 4);
  planet.set(PlanetRecord::CitadelDays, 5);
  planet.set(PlanetRecord::Fighters, 1234567);
  planet.set(PlanetRecord::ShieldLevel, 4321);
  host.Write(1, planet);
  planet = MakePlanet("Z\x82ta", kRace, 30, 6, 6);
  planet.set(PlanetRecord::Fighters, 42);
  host.Write(2, planet);
  planet = MakePlanet("Gone", kRace, 21, 1, 1);
  // InUse 0 marks this planet record as free although it names the race.
  planet.set(PlanetRecord::InUse, 0);
  host.Write(3, planet);
  // Alicia belongs to player 4, not to the race.
  host.PutPlanet(4, "Alicia", 4, 21);

  host.SetFighters(21, 500, kRace);
  host.SetMines(21, 7, 0, kRace);
  host.SetFighters(22, 999, 4);
  host.SetFighters(35, 50, kRace);
  host.SetMines(35, 0, 3, kRace);
  host.SetWarps(23, {22, 24, 5});

  WriteFileBytes(Module("FEDSPACE.DAT"), "5\r\n6\r\n7\r\n12\r\n13\r\n");
  WriteFileBytes(Module("MAXHOPS.DAT"), " 45\r\n");
  const std::string frame =
      "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\r\n";
  // Only the second header is followed by the day check, and its date and time are wrapped in
  // colour sequences; the last header is followed by a reset instead.
  WriteFileBytes(
      Module("KALDRIS.LOG"),
      frame + "03/01/96 - 10:00:00 AM\r\n" + frame + "\xAF Finding the lanes\r\n" + frame + frame +
          "\x1b[0;1;33;40m03/02/96\x1b[0;32;40m - \x1b[0;1;33;40m04:30:00 AM\r\n" + frame +
          "\x1b[0;1;37;40m\xAF Checking Day... \r\n" + frame + frame +
          "03/03/96 - 09:00:00 PM\r\n" + frame + "\xAF Resetting KALDRI Players\r\n" + frame);

  AddJournal(kToday - 2, "~B~iTHE KALDRIS~b~i have been unleashed in this universe...");
  AddJournal(kToday - 1, "~GTHE KALDRI HIGH COUNCIL~c claimed the planet ~FAlicia");
  // Kaldri10 differs from Kaldri1 only by a trailing digit, and Alice is the human player; these
  // entries test whole-word naming.
  AddJournal(kToday, "~GKaldri1~B~8 DESTROYED~c a ship in sector ~D22");
  AddJournal(kToday, "~GKaldri10~c docked at Sol");
  AddJournal(kToday, "~GAlice~c docked at Sol");
  // The only entry given an explicit time.
  AddJournal(kToday, "~GR\x82mi~c took sector ~D35", "04:31:00 AM");
}

// The date text comes from the host's day number, so entries can be placed days before kToday.
void RichUniverse::AddJournal(std::int16_t day, const std::string& text, const std::string& time) {
  JournalRecord entry;
  entry.set(JournalRecord::Text, text);
  entry.set(JournalRecord::Time, time);
  entry.set(JournalRecord::Date, stat::HostDateText(day));
  host.Write(host.RecordCount(HostFile::Journal), entry);
}

// Each path relative to dir maps to its modification time in seconds and nanoseconds, plus the
// contents of regular files. A write or touch anywhere changes the snapshot, and so does an added
// or removed entry, through the folder's own time. lstat does not follow symbolic links.
std::map<std::string, std::string> FolderState(const std::filesystem::path& dir) {
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    struct stat status {};
    lstat(entry.path().c_str(), &status);
    state[std::filesystem::relative(entry.path(), dir).string()] =
        std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) + ":" +
        (entry.is_regular_file() ? ReadFileBytes(entry.path()) : "not a file");
  }
  return state;
}

}  // namespace kald::test
