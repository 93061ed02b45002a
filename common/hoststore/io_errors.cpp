/*
 * Turns I/O failures into report text: IoErrorMessage finds a numeric code's message in a fixed
 * table, and IoErrorCode maps a system errno onto those codes, folding several related errno
 * values into one code. A caller can pass IoErrorCode's result straight to IoErrorMessage, since
 * each code it can return has a table entry.
 */
#include <cerrno>
#include <string_view>

#include "hoststore/host_store.h"

namespace kald {

namespace {

// One table entry; each code appears once in the table, so the first match found is the only one.
struct IoError {
  int code;
  std::string_view message;
};

// Order does not matter for lookup. The codes IoErrorCode returns (2, 3, 4, 5, 6, 12, 100, 101,
// 150, 152, 156) all appear here.
constexpr IoError kIoErrors[] = {
    {1, "Invalid function number."},
    {2, "File not found."},
    {3, "Path not found."},
    {4, "Too many open files."},
    {5, "File access denied."},
    {6, "Invalid file handle."},
    {12, "Invalid file access code."},
    {15, "Invalid drive number."},
    {16, "Cannot remove current directory."},
    {17, "Cannot rename across drives."},
    {18, "No more files."},
    {100, "Disk read error."},
    {101, "Disk write error."},
    {102, "File not assigned."},
    {103, "File not open."},
    {104, "File not open for input."},
    {105, "File not open for output."},
    {106, "Invalid numeric format."},
    {150, "Disk is write-protected."},
    {151, "Bad drive request struct length."},
    {152, "Drive not ready."},
    {154, "CRC error in data."},
    {156, "Disk seek error."},
    {157, "Unknown media type."},
    {158, "Sector Not Found."},
    {159, "Printer out of paper."},
    {160, "Device write fault."},
    {161, "Device read fault."},
    {162, "Hardware failure."},
    {200, "Division by zero."},
    {201, "Range check error."},
    {202, "Stack overflow error."},
    {203, "Heap overflow error."},
    {204, "Invalid pointer operation."},
    {205, "Floating point overflow."},
    {206, "Floating point underflow."},
    {207, "Invalid floating point operation."},
    {208, "Overlay manager not installed."},
    {209, "Overlay file read error."},
    {210, "Object not initialized."},
    {211, "Call to abstract method."},
    {212, "Stream registration error."},
    {213, "Collection index out of range."},
    {214, "Collection overflow error."},
    {215, "Arithmetic overflow error."},
    {216, "General Protection fault."},
};

}  // namespace

// Linear scan of the table. A code with no entry, 0 among them, gives "Unknown.".
std::string_view IoErrorMessage(int code) {
  for (const IoError& error : kIoErrors) {
    if (error.code == code) return error.message;
  }
  return "Unknown.";
}

int IoErrorCode(int errnoValue, IoDirection direction) {
  switch (errnoValue) {
    // Success stays 0, so a caller can hand any errno to IoCheck-style checks that treat 0 as no
    // error.
    case 0:
      return 0;
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return 5;
    case EBADF:
      return 6;
    case EINVAL:
      return 12;
    case EROFS:
      return 150;
    case ESPIPE:
    case EOVERFLOW:
      return 156;
    case ENXIO:
    case ENODEV:
      return 152;
    default:
      // Any unlisted errno falls back on the direction: EIO on a write gives 101 ("Disk write
      // error."), on a read 100.
      return direction == IoDirection::Write ? 101 : 100;
  }
}

}  // namespace kald
