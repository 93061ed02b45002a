#include "runtime/module_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace kald {

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, like any file the programs create

// EINVAL for a FIFO, device or socket, EISDIR for a folder.
int NotARegularFile(const struct stat& status) {
  return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
}

// The file's open descriptor, or -1 with errno set. O_NONBLOCK keeps a FIFO from blocking the
// open; the fstat check then refuses it.
int OpenRegular(const std::string& path, int flags, mode_t mode = kNewFileMode) {
  // A device or FIFO is refused before it is opened at all; the fstat below closes the gap of
  // a name swapped in between.
  struct stat status {};
  const bool follow = (flags & O_NOFOLLOW) == 0;
  if ((follow ? ::stat(path.c_str(), &status) : lstat(path.c_str(), &status)) == 0 &&
      !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
    errno = NotARegularFile(status);
    return -1;
  }
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) return -1;
  const bool known = fstat(fd, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    const int error = known ? NotARegularFile(status) : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  // Regular files never block; blocking mode keeps short writes out of the picture.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    if (put == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

int CloseChecked(int fd) {
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// A name in the file's folder that nothing else uses: "KALDRIS.DAT.tmp" and a random suffix.
std::string TemporaryNameFor(const std::string& path) {
  static std::mt19937_64 draw{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                static_cast<unsigned long long>(draw() & 0xFFFFFFFFu));
  return path + suffix;
}

// The folder of a path, for the directory sync after a rename.
std::string FolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

void SyncFolder(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename is already done
  ::close(fd);
}

}  // namespace

ModuleFileRead ReadModuleFile(const std::string& path) {
  ModuleFileRead result;
  const int fd = OpenRegular(path, O_RDONLY);
  if (fd < 0) {
    result.error = errno;
    result.outcome = errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::NotOpened;
    return result;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error = errno;
      result.outcome = ReadOutcome::ReadFailed;
      result.contents.clear();
      ::close(fd);
      return result;
    }
    if (got == 0) break;
    result.contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);  // a read-only close loses nothing
  result.outcome = ReadOutcome::Read;
  return result;
}

std::vector<std::string> SplitModuleLines(std::string_view contents, std::size_t maxLength,
                                          std::size_t maxLines) {
  std::vector<std::string> lines;
  while (!contents.empty() && lines.size() < maxLines) {
    const std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line.substr(0, maxLength));
    if (end == std::string_view::npos) break;
    contents.remove_prefix(end + 1);
  }
  return lines;
}

bool ModuleFileExists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool ModuleNameTaken(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

int ReplaceableName(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISLNK(status.st_mode)) return ELOOP;
  if (!S_ISREG(status.st_mode)) return NotARegularFile(status);
  return 0;
}

int CheckReplaceable(const std::string& path) {
  if (const int refused = ReplaceableName(path); refused != 0) return refused;
  const std::string temporary = TemporaryNameFor(path);
  const int fd = OpenRegular(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(temporary.c_str());
  return 0;
}

int ReplaceModuleFile(const std::string& path, std::string_view contents) {
  if (const int refused = ReplaceableName(path); refused != 0) return refused;
  const std::string temporary = TemporaryNameFor(path);
  const int fd = OpenRegular(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) return errno;
  int error = WriteAll(fd, contents);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  const int closeError = CloseChecked(fd);
  if (error == 0) error = closeError;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  SyncFolder(path);
  return 0;
}

void RemoveLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names) {
  std::error_code error;
  const std::filesystem::path where =
      folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
  for (const auto& entry : std::filesystem::directory_iterator(where, error)) {
    const std::string file = entry.path().filename().string();
    for (const std::string& name : names) {
      // The suffix TemporaryNameFor gives: a dot, eight hex digits, ".tmp".
      constexpr std::size_t kSuffix = 1 + 8 + 4;
      if (file.size() != name.size() + kSuffix || !file.starts_with(name + ".") ||
          !file.ends_with(".tmp"))
        continue;
      const std::string digits = file.substr(name.size() + 1, 8);
      if (digits.find_first_not_of("0123456789abcdef") == std::string::npos)
        DeleteModuleFile(entry.path().string());
    }
  }
}

int DeleteModuleFile(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return errno;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int LinkModuleFile(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RenameModuleFile(const std::string& from, const std::string& to) {
  // A hard link then an unlink never replaces an existing `to`, unlike rename.
  if (const int error = LinkModuleFile(from, to); error != 0) return error;
  return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

ModuleFileWriter::~ModuleFileWriter() {
  Close();
}

int ModuleFileWriter::Open(const std::string& path, Mode mode) {
  Close();
  needsLineEnd_ = false;
  int flags = O_WRONLY | O_NOFOLLOW;
  switch (mode) {
    case Mode::Append:
      flags |= O_APPEND;
      break;
    case Mode::AppendOrCreate:
      flags |= O_APPEND | O_CREAT;
      break;
    case Mode::CreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
    case Mode::Truncate:
      flags |= O_CREAT;  // emptied below, once it is known to be a regular file
      break;
  }
  const int fd = OpenRegular(path, flags);
  if (fd < 0) return errno;
  if (mode == Mode::Truncate && ::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

int ModuleFileWriter::OpenForLines(const std::string& path, Mode mode) {
  if (const int error = Open(path, mode); error != 0) return error;
  // The last byte decides whether the next line would glue onto an unfinished one.
  const int reader = OpenRegular(path, O_RDONLY);
  if (reader < 0) return 0;
  const off_t size = ::lseek(reader, 0, SEEK_END);
  char last = '\n';
  if (size > 0 && ::pread(reader, &last, 1, size - 1) != 1) last = '\n';
  ::close(reader);
  needsLineEnd_ = last != '\n';
  return 0;
}

int ModuleFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) return EBADF;
  if (needsLineEnd_) {
    if (const int error = WriteAll(fd_, "\r\n"); error != 0) return error;
    needsLineEnd_ = false;
  }
  return WriteAll(fd_, bytes);
}

int ModuleFileWriter::Sync() {
  if (fd_ < 0) return EBADF;
  return ::fsync(fd_) == 0 ? 0 : errno;
}

int ModuleFileWriter::Close() {
  if (fd_ < 0) return 0;
  const int error = CloseChecked(fd_);
  fd_ = -1;
  return error;
}

}  // namespace kald
