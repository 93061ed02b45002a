// kalddump: prints the records of a host file as readable text.
//
//   kalddump FILE            every record
//   kalddump FILE RECORD     one record

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "record_dump.h"
#include "runtime/program_info.h"
#include "runtime/text.h"

namespace {

constexpr std::string_view kHelp = R"(Usage: kalddump FILE [RECORD]

Prints the records of a host game file (TWUSER.DAT, TWSHIP.DAT, ...) as
readable text: every record, or only record number RECORD. FILE is only read.
Each field shows on a line under its name, and each run of bytes no field
names as raw bytes ("bytes 141..171"), so every byte of a record shows once.

Arguments:
  FILE                a host file; its name tells its kind
  RECORD              a record number, 0 to the last record of the file
  --help, -h, -?, /?  show this help
  --version           show the version

Exit codes:
  0   printed
  1   FILE cannot be opened, or RECORD is not in it
  2   wrong arguments, or FILE is not a host data file

See the README for the full guide.
)";

constexpr kald::ProgramInfo kInfo{"kalddump", kHelp};

}  // namespace

int main(int argc, char** argv) {
  // The help and version switches are answered first, and their exit code is returned.
  if (auto code = kald::HandleInfoSwitches(argc, argv, kInfo, std::cout)) return *code;
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: kalddump FILE [RECORD]\n";
    return 2;
  }
  // The kind of file comes from its name alone, before the file is opened.
  auto file = kald::tools::HostFileFromName(argv[1]);
  if (!file) {
    std::cerr << "kalddump: " << argv[1] << " is not a host data file (TWUSER.DAT, ...)\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "kalddump: cannot open " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  std::size_t size = kald::InfoOf(*file).recordSize;
  // Counts whole records only; any leftover bytes are reported after the records.
  std::size_t count = bytes.size() / size;
  std::size_t first = 0;
  // last is exclusive: with no RECORD, records 0..count-1 are printed.
  std::size_t last = count;
  if (argc == 3) {
    std::string number = argv[2];
    first = static_cast<std::size_t>(kald::StrToInt(number));
    // Signs and other non-digits are rejected, as is any number past the end: with 3 records, only
    // 0, 1 and 2 are accepted.
    if (number.find_first_not_of("0123456789") != std::string::npos || first >= count) {
      std::cerr << "kalddump: record " << number << " is not in the file (records 0 to "
                << (count == 0 ? 0 : count - 1) << ")\n";
      return 1;
    }
    last = first + 1;
  }
  for (std::size_t n = first; n < last; ++n) {
    std::cout << "Record " << n << ":\n"
              << kald::tools::DumpRecord(*file, {bytes.data() + n * size, size});
  }
  // Leftover bytes are reported only when the whole file is printed.
  if (argc == 2 && bytes.size() % size != 0) {
    std::cout << "(" << bytes.size() % size << " bytes after the last whole record)\n";
  }
  return 0;
}
