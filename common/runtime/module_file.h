#pragma once

// The module's own files (KALDRIS.INI, .DAT, .UI, .LOG, .LCK, the navigation files, the
// editor's backups): every read, write, append, replace and delete goes through here.
//  - Only regular files are module files: a FIFO, a device or a directory of that name reads as
//    a file that cannot be opened, and nothing ever blocks on one.
//  - No symbolic link is followed for writing; reading through one stays allowed (an operator's
//    linked KALDRIS.INI).
//  - A file written whole is written to a temporary file beside it and renamed over the old
//    one: a crash or a full disk leaves the old file or the new one, never a torn one.
//  - Every write, flush and close is checked; failures come back as errno values.
// Plain POSIX calls throughout, so a preloaded fault shim reaches every one of them.

#include <string>
#include <string_view>
#include <vector>

namespace kald {

enum class ReadOutcome {
  Read,        // the whole file is in `contents`
  Missing,     // no file of that name (ENOENT)
  NotOpened,   // there but not openable as a regular file (permissions, FIFO, folder, ...)
  ReadFailed,  // opened, but could not be read to its end
};

struct ModuleFileRead {
  ReadOutcome outcome = ReadOutcome::Missing;
  int error = 0;  // errno of the failure; 0 after a whole read
  std::string contents;
  bool ok() const { return outcome == ReadOutcome::Read; }
};

// The whole file.
ModuleFileRead ReadModuleFile(const std::string& path);

// The lines of a whole read as the module's text readers take them: LF or CR LF ends, each line
// cut at maxLength characters, at most maxLines lines (a last line without an end counts).
std::vector<std::string> SplitModuleLines(std::string_view contents, std::size_t maxLength,
                                          std::size_t maxLines);

// True when the name is a regular file (a link to one counts).
bool ModuleFileExists(const std::string& path);
// True when anything at all stands under that name (a link to nothing, a FIFO, a folder).
bool ModuleNameTaken(const std::string& path);

// 0 when the name is free or a regular file that ReplaceModuleFile may replace; otherwise the
// errno it would fail with (ELOOP for a link, EISDIR, EINVAL).
int ReplaceableName(const std::string& path);

// ReplaceableName, and a file can be created in its folder (nothing is left behind).
int CheckReplaceable(const std::string& path);

// Writes the file whole: temporary file in the same folder, flushed to the disk, renamed over
// the old one. Refused (ELOOP, EISDIR, EINVAL) when the name is a link or not a regular file.
// Returns 0 or the errno of the failure; the old file is then untouched.
int ReplaceModuleFile(const std::string& path, std::string_view contents);

// Removes what a replacement killed before its rename left beside the named files in the folder:
// "{name}.{8 hex digits}.tmp". Call it only while no other program can be replacing them.
void RemoveLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names);

// Deletes the file: regular files and links only (a link is removed, never its target).
// Returns 0, or the errno (ENOENT for nothing there, EISDIR for a folder).
int DeleteModuleFile(const std::string& path);

// A hard link `to` of `from` that never replaces an existing `to` (the editor's numbered
// backups: the old settings stay in place while the new ones are written). Returns 0 or errno.
int LinkModuleFile(const std::string& from, const std::string& to);
// Renames without replacing an existing `to`. Returns 0 or errno.
int RenameModuleFile(const std::string& from, const std::string& to);

// A module file written line by line: the log, KALDRIS.UI, the lock file. Unbuffered: a
// successful Write has reached the kernel.
class ModuleFileWriter {
 public:
  enum class Mode {
    Append,          // must exist
    AppendOrCreate,  // created when missing
    CreateNew,       // must not exist (O_EXCL)
    Truncate,        // emptied, created when missing
  };

  ModuleFileWriter() = default;
  ~ModuleFileWriter();
  ModuleFileWriter(const ModuleFileWriter&) = delete;
  ModuleFileWriter& operator=(const ModuleFileWriter&) = delete;

  // 0 or errno. A link, FIFO, device or folder of that name is refused (ELOOP, EINVAL, EISDIR)
  // without blocking and without touching it.
  int Open(const std::string& path, Mode mode);
  // Appends start on a new line: when the file is not empty and does not end with "\n", a
  // CR LF is written first (once, before the first line written).
  int OpenForLines(const std::string& path, Mode mode);
  // 0 or errno; all bytes or an error.
  int Write(std::string_view bytes);
  // fsync: 0 or errno.
  int Sync();
  // 0 or errno; safe to call twice.
  int Close();
  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool needsLineEnd_ = false;
};

}  // namespace kald
