// Whole-program timing of the daily run against the cost of reading the host files once.
//
//   kald_daybench [--bin DIR] [--pairs N] [--work DIR] [--only WORD]
//
// Every figure comes from pairs timed in one run, alternating which of the two goes first, on a
// universe restored from a snapshot (untimed) before every run; times are processor time (user
// and system) of the whole process. The table gives the median ratio and its spread (lowest,
// highest) over the pairs, and the largest peak memory of a day.
//   - An ordinary day and a day that builds the space lanes (MaxHops 255) on 5,000 sectors,
//     against a process that reads every host file with one read each (both whole processes).
//   - Growth, on 1,000 sectors: what a day costs more with TWSMF.DAT at 1,000,000 records, or
//     with 30,000 planet, ship or user records (the added ones empty), against reading the
//     grown file once (one read, page cache warm, no process around it).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kHostFileNames[] = {"TWCFIG.DAT", "TWUSER.DAT", "TWSHIP.DAT",
                                          "TWPLAN.DAT", "TWSECT.DAT", "TWPORT.DAT",
                                          "TWCORP.DAT", "TWSMF.DAT",  "TWOPENG.DAT"};

// The added ship and planet records are room, as a host configured for a large game has: the
// race plays the same day, and only the files are larger.
constexpr const char* kInUseOneIn = "0";

// Processor time (user and system) rather than the wall clock: other work on the machine moves
// it far less.
struct Timing {
  double ms = 0;
  long peakKiB = 0;
};

double CpuMs(const timeval& user, const timeval& system) {
  return (user.tv_sec + system.tv_sec) * 1e3 + (user.tv_usec + system.tv_usec) / 1e3;
}

// Runs the program with `dir` as its current directory, output discarded; throws when it fails.
Timing Run(const std::vector<std::string>& command, const fs::path& dir) {
  std::vector<char*> argv;
  for (const std::string& part : command)
    argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(command[0] + " failed in " + dir.string());
  return {CpuMs(usage.ru_utime, usage.ru_stime), usage.ru_maxrss};
}

// One read of the whole file into memory (its pages touched first, as a day's are), in
// processor time, as a figure to compare against.
double ReadOnceMs(const fs::path& file) {
  std::vector<char> buffer(fs::file_size(file), 1);
  timespec start{}, end{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
  const int fd = open(file.c_str(), O_RDONLY);
  const ssize_t got = read(fd, buffer.data(), buffer.size());
  close(fd);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
  if (got != static_cast<ssize_t>(buffer.size())) throw std::runtime_error("short read");
  return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

// The reading process: one read per host file of the directory.
int ReadHostFiles(const fs::path& dir) {
  for (const char* name : kHostFileNames) {
    std::vector<char> buffer(fs::file_size(dir / name));
    const int fd = open((dir / name).c_str(), O_RDONLY);
    if (fd < 0 || read(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()))
      return 1;
    close(fd);
  }
  return 0;
}

void Restore(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to.parent_path());
  fs::copy(from, to, fs::copy_options::recursive);
}

// A universe with the race installed and its lanes on disk, kept as a snapshot.
struct Installed {
  fs::path snapshot;  // host/ and module/
  fs::path live;

  fs::path Host() const { return live / "host"; }
  fs::path Module() const { return live / "module"; }
  void Restore() const {
    ::Restore(snapshot / "host", Host());
    ::Restore(snapshot / "module", Module());
  }
};

struct Bench {
  fs::path bin;
  fs::path work;
  fs::path self;
  int pairs = 11;

  std::string Program(const char* name) const { return (bin / name).string(); }

  Installed Install(const std::string& name, int sectors, const std::vector<std::string>& growth) {
    Installed u{work / (name + ".snapshot"), work / name};
    const fs::path host = u.snapshot / "host";
    const fs::path module = u.snapshot / "module";
    fs::create_directories(module);
    std::vector<std::string> create{Program("kaldgen"), "create", host.string(),
                                    std::to_string(sectors), "1"};
    create.insert(create.end(), growth.begin(), growth.end());
    Run(create, work);
    // The host path is relative, so that the live copy's module plays the live copy's host.
    Run({"/bin/bash", "-c",
         ". '" KALD_SOURCE_DIR
         "/scripts/module-settings.sh' && write_module_settings KALDRIS.INI ../host/"},
        module);
    std::ofstream(module / "MAXHOPS.DAT") << "255\r\n";
    Run({Program("kaldinst")}, module);
    Run({Program("kaldris"), "/SEED:1"}, module);  // the lanes are on disk from here on
    Run({Program("kaldgen"), "nextday", host.string()}, work);  // the timed day is a new one
    return u;
  }

  Timing Day(const Installed& u, bool buildLanes = false) const {
    u.Restore();
    if (buildLanes) {
      fs::remove(u.Module() / "FEDSPACE.DAT");
      fs::remove(u.Module() / "0&9PORTS.DAT");
    }
    return Run({Program("kaldris"), "/SEED:2"}, u.Module());
  }
};

struct Row {
  std::string name;
  std::vector<double> ratios;
  double dayMs = 0;   // median
  double baseMs = 0;  // median of what it is compared with
  long peakKiB = 0;
  double target = 0;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Print(const Row& row) {
  const auto [low, high] = std::minmax_element(row.ratios.begin(), row.ratios.end());
  const double median = Median(row.ratios);
  std::printf("%-44s %9.2f %9.2f %7.2fx (%5.2f..%5.2f) %5.1fx %s %7.1f\n", row.name.c_str(),
              row.dayMs, row.baseMs, median, *low, *high, row.target,
              median <= row.target ? "met " : "MISS", row.peakKiB / 1024.0);
  std::fflush(stdout);
}

Row AgainstReadingOnce(Bench& bench, const Installed& u, const std::string& name, bool lanes,
                       double target) {
  Row row{name, {}, 0, 0, 0, target};
  std::vector<double> days, reads;
  for (int pair = 0; pair < bench.pairs; ++pair) {
    Timing day, read;
    auto timeRead = [&] {
      u.Restore();
      read = Run({bench.self.string(), "--read-host-files", u.Host().string()}, bench.work);
    };
    if (pair % 2 == 0) timeRead();
    day = bench.Day(u, lanes);
    if (pair % 2 == 1) timeRead();
    days.push_back(day.ms);
    reads.push_back(read.ms);
    row.ratios.push_back(day.ms / read.ms);
    row.peakKiB = std::max(row.peakKiB, day.peakKiB);
  }
  row.dayMs = Median(days);
  row.baseMs = Median(reads);
  return row;
}

Row Growth(Bench& bench, const Installed& base, const Installed& grown, const char* file,
           const std::string& name) {
  Row row{name, {}, 0, 0, 0, 3.0};
  std::vector<double> extras, reads;
  for (int pair = 0; pair < bench.pairs; ++pair) {
    Timing baseDay, grownDay;
    if (pair % 2 == 0) baseDay = bench.Day(base);
    grownDay = bench.Day(grown);
    if (pair % 2 == 1) baseDay = bench.Day(base);
    const double read = ReadOnceMs(grown.Host() / file);
    const double extra = grownDay.ms - baseDay.ms;
    extras.push_back(extra);
    reads.push_back(read);
    row.ratios.push_back(extra / read);
    row.peakKiB = std::max(row.peakKiB, grownDay.peakKiB);
  }
  row.dayMs = Median(extras);
  row.baseMs = Median(reads);
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--read-host-files") return ReadHostFiles(argv[2]);
  Bench bench;
  bench.self = fs::canonical("/proc/self/exe");
  bench.bin = bench.self.parent_path();
  std::optional<fs::path> workParent;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--bin") bench.bin = argv[i + 1];
    if (option == "--pairs") bench.pairs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--work") workParent = argv[i + 1];
    if (option == "--only") only = argv[i + 1];
  }
  char pattern[] = "kald-daybench.XXXXXX";
  const fs::path parent = workParent.value_or(fs::temp_directory_path());
  std::string where = (parent / pattern).string();
  if (mkdtemp(where.data()) == nullptr) {
    std::cerr << "kald_daybench: cannot make a folder in " << parent << "\n";
    return 1;
  }
  bench.work = where;
  auto wanted = [&](const std::string& name) {
    return only.empty() || name.find(only) != std::string::npos;
  };
  int status = 0;
  try {
    std::printf("%-44s %9s %9s %22s %6s %4s %7s\n",
                ("day (pairs: " + std::to_string(bench.pairs) + ")").c_str(), "day ms", "base ms",
                "ratio median (spread)", "target", "", "peak MiB");
    if (wanted("5,000")) {
      const Installed u = bench.Install("u5000", 5000, {});
      Print(AgainstReadingOnce(bench, u, "5,000 sectors, ordinary day : read once", false, 5));
      Print(AgainstReadingOnce(bench, u, "5,000 sectors, lanes built (255) : read once", true, 6));
    }
    struct Grown {
      const char* label;
      const char* option;
      const char* count;
      const char* file;
    };
    const Grown grownFiles[] = {{"1,000,000 messages", "--messages", "1000000", "TWSMF.DAT"},
                                {"30,000 planets", "--planets", "30000", "TWPLAN.DAT"},
                                {"30,000 ships", "--ships", "30000", "TWSHIP.DAT"},
                                {"30,000 users", "--users", "30000", "TWUSER.DAT"}};
    std::optional<Installed> base;
    for (const Grown& g : grownFiles) {
      const std::string name = std::string("1,000 sectors, ") + g.label + " : extra";
      if (!wanted(name)) continue;
      if (!base) base = bench.Install("u1000", 1000, {});
      const Installed grown =
          bench.Install(g.option + 2, 1000, {g.option, g.count, "--in-use", kInUseOneIn});
      Print(Growth(bench, *base, grown, g.file, name));
      fs::remove_all(grown.snapshot);
      fs::remove_all(grown.live);
    }
  } catch (const std::exception& error) {
    std::cerr << "kald_daybench: " << error.what() << "\n";
    status = 1;
  }
  fs::remove_all(bench.work);
  return status;
}
