#pragma once

// KALDRIS.JNL: what a run must undo if it does not end normally. Before a host record or a
// module file changes for the first time in a run, its former bytes (or the file's former
// length, for a file that grows or is created) go to the journal, and before every record write
// the hash of the bytes about to be written: the journal reaches the kernel (the disk, with
// sync) before the change it protects. A run that ends normally deletes the journal; a run that
// fails rolls itself back from it, and a journal left by a run that died is rolled back by the
// next program to start. A record someone else changed since the dead run wrote it is never
// overwritten: it is reported instead.
//
// The file: the header "KALDJNL1", then entries of [length u32][kind u8][payload][check u32],
// little-endian. An entry cut short or failing its check ends the journal there: its change was
// never made.

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runtime/module_file.h"

namespace kald {

inline constexpr const char* kJournalFileName = "KALDRIS.JNL";

class ChangeJournal {
 public:
  ChangeJournal() = default;
  ~ChangeJournal() = default;
  ChangeJournal(const ChangeJournal&) = delete;
  ChangeJournal& operator=(const ChangeJournal&) = delete;

  // The journal's file; with sync, every entry is flushed to the disk before its change.
  void Start(const std::string& path, bool sync);
  bool Started() const { return !path_.empty(); }
  // True once an entry was written: there is something to undo.
  bool HasChanges() const { return writer_.IsOpen(); }
  const std::string& Path() const { return path_; }

  // Before `bytes` are written at `offset` of the open host file `fd` (named `file`).
  // Every call returns 0 or the errno of a failed journal write: the change must not be made.
  int BeforeWrite(const std::string& file, int fd, std::uint64_t offset,
                  std::span<const std::uint8_t> bytes);
  // Before a file that does not exist is created.
  int BeforeCreate(const std::string& file);
  // Before the first change of a module file (replaced, appended to, created or deleted).
  int BeforeModuleChange(const std::string& file);

  // A normal end: with sync the changed files reach the disk first; then the journal is
  // deleted. 0 or errno (the journal then stays, and the next start rolls the run back).
  int Commit();
  // Closes the journal file, keeping it (a rollback reads it next).
  void Close() { writer_.Close(); }

 private:
  int Append(char kind, const std::string& payload);

  std::string path_;
  bool sync_ = false;
  ModuleFileWriter writer_;
  std::set<std::pair<std::string, std::uint64_t>> saved_;  // regions whose bytes are saved
  std::set<std::string> sized_;                            // files whose length is saved
  std::set<std::string> modules_;                          // module files saved
};

// What a rollback did.
struct RollbackReport {
  bool found = false;                    // there was a journal
  bool torn = false;                     // its last entry was incomplete (and ignored)
  std::map<std::string, int> restored;   // file -> records put back
  std::vector<std::string> moduleFiles;  // module files put back
  std::vector<std::string> truncated;    // files cut back to their former length or removed
  struct Conflict {
    std::string file;
    std::int64_t record = 0;  // -1: records appended after the former end
  };
  std::vector<Conflict> conflicts;  // left as someone else wrote them
  int error = 0;                    // errno of a failure: the journal was kept
  std::string errorFile;
  bool clean() const { return error == 0 && conflicts.empty(); }
  int recordCount() const;
};

// Rolls the journal back, newest entry first, and deletes it unless the rollback failed.
RollbackReport RollBackJournal(const std::string& journalPath);

// 64-bit FNV-1a: the record hashes of the journal.
std::uint64_t HashBytes(std::span<const std::uint8_t> bytes);

}  // namespace kald
