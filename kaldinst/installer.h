#pragma once

// The installer's run after the common start-up: refusal when an installation is in place, the
// space lanes, the uninstall file, and the installation itself. Every failure ends the program
// through FatalExit with its exit code (1 refused or no home found, 99 too few free records or
// no KALDRIS.DAT).

#include <iosfwd>
#include <string>

namespace kald {

class Program;
struct InstallContext;

// `answers` is where the maximum course length is read when the lanes must be built.
void RunInstaller(Program& program, std::istream& answers);

// Checks the free records, creates KALDRIS.DAT at `stateFileName` and places the race.
void Install(InstallContext& context, const std::string& stateFileName);

}  // namespace kald
