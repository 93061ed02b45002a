/*
 * Turns a RollbackReport into coloured operator lines, each flagged when it also belongs on the
 * failure report. When the report carries an error, both builders stop at a single error line.
 * Otherwise they give a summary built by WhatWasPutBack, then one line per conflict from
 * AddConflicts. The dead-run builder returns nothing when no journal was found, and adds a closing
 * line when conflicts exist.
 */
#include "config/rollback_lines.h"

#include <cstring>

#include "console/colours.h"
#include "runtime/text.h"

namespace kald {

namespace {

// "12 records of TWSECT.DAT, 1 record of TWUSER.DAT, KALDRIS.UI"
std::string WhatWasPutBack(const RollbackReport& report, const std::string& colour) {
  std::string text;
  // Puts ", " before every part but the first, so a report with no parts leaves text empty.
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  for (const auto& [file, records] : report.restored)
    add(LightRed() + IntToStr(records) + colour + (records == 1 ? " record of " : " records of ") +
        LightRed() + file + colour);
  for (const std::string& file : report.truncated)
    add("the records added to " + LightRed() + file + colour);
  for (const std::string& file : report.moduleFiles)
    add(LightRed() + file + colour);
  // With no parts the sentence reads "nothing had changed", without "put back".
  return text.empty() ? "nothing had changed" : text + " put back";
}

void AddConflicts(const RollbackReport& report, std::string_view since,
                  std::vector<RollbackLine>& lines) {
  for (const RollbackReport::Conflict& conflict : report.conflicts) {
    // A negative record number stands for records added to the file rather than one changed
    // record.
    if (conflict.record < 0) {
      lines.push_back({Red() + Mark() + " Records were added to " + LightRed() + conflict.file +
                           Red() + " " + std::string(since) + ": the run's own added records stay.",
                       true});
    } else {
      lines.push_back({Red() + Mark() + " Record " + LightRed() + IntToStr(conflict.record) +
                           Red() + " of " + LightRed() + conflict.file + Red() + " was changed " +
                           std::string(since) + ": left as it is.",
                       true});
    }
  }
}

std::string ErrorText(const RollbackReport& report) {
  // strerror turns the saved error number into text after the file name.
  return LightRed() + report.errorFile + Red() + ": " + std::strerror(report.error);
}

}  // namespace

std::vector<RollbackLine> FailedRunRollbackLines(const RollbackReport& report) {
  std::vector<RollbackLine> lines;
  // An error ends the report at this one line; nothing is said of what may have been put back
  // before it.
  if (report.error != 0) {
    lines.push_back({Red() + Mark() + " The run could not be rolled back (" + ErrorText(report) +
                         Red() + "); " + LightRed() + kJournalFileName + Red() +
                         " stays for the next start.",
                     true});
    return lines;
  }
  lines.push_back(
      {Red() + Mark() + " The run was rolled back: " + WhatWasPutBack(report, Red()) + ".", true});
  AddConflicts(report, "while the run went on", lines);
  return lines;
}

std::vector<RollbackLine> DeadRunRollbackLines(const RollbackReport& report) {
  std::vector<RollbackLine> lines;
  // No journal found means no run died, so no line is shown.
  if (!report.found) return lines;
  if (report.error != 0) {
    lines.push_back({Red() + Mark() + " A run that did not finish left " + LightRed() +
                         kJournalFileName + Red() + ", which could not be rolled back (" +
                         ErrorText(report) + Red() + ").  Unable to continue...",
                     true});
    return lines;
  }
  // Unlike the failed run's summary, this one is green and is not flagged for the failure report.
  lines.push_back({Green() + Mark() + " A run that did not finish was rolled back: " +
                       WhatWasPutBack(report, Green()) + ".",
                   false});
  AddConflicts(report, "after the run died", lines);
  // Conflicting records are left for the operator, so a failure line asks them to check and run
  // again.
  if (!report.conflicts.empty())
    lines.push_back(
        {Red() + Mark() + " Check the records above, then run the program again.", true});
  return lines;
}

}  // namespace kald
