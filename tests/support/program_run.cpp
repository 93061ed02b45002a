#include "support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include "support/temp_dir.h"

namespace kald::test {

namespace {

[[noreturn]] void ExecInChild(const std::string& program, const std::filesystem::path& dir,
                              const std::vector<std::string>& arguments, int inputFd,
                              int outputFd) {
  dup2(inputFd, STDIN_FILENO);
  dup2(outputFd, STDOUT_FILENO);
  if (chdir(dir.c_str()) != 0) _exit(127);
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

ProgramRun RunBuiltProgram(const std::string& program, const std::filesystem::path& dir,
                           const std::vector<std::string>& arguments, std::string_view input) {
  // The input goes through a file, so a program that reads less than all of it never blocks.
  TempDir inputDir;
  WriteFileBytes(inputDir / "input", std::string(input));
  const int inputFd = open((inputDir / "input").c_str(), O_RDONLY);
  int pipeEnds[2];
  if (inputFd < 0 || pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) ExecInChild(program, dir, arguments, inputFd, pipeEnds[1]);
  close(inputFd);
  close(pipeEnds[1]);
  ProgramRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace kald::test
