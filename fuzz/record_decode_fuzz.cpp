// Random bytes decoded as every host record kind, and as a whole host directory opened through
// the store: wild counts, truncated files, classes and types outside the tables.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "hoststore/host_store.h"
#include "hoststore/planet_tables.h"
#include "hoststore/real6.h"
#include "hoststore/ship_classes.h"
#include "runtime/fatal_exit.h"

namespace {

using namespace kald;

// Copies at most R::kSize bytes into a fresh record, so short input leaves the rest of the record
// as constructed. For example, 5 bytes fill only the first 5 bytes of each kind.
template <typename R>
R Decode(const std::uint8_t* data, std::size_t size) {
  R record;
  std::copy_n(data, std::min(size, R::kSize), record.bytes.begin());
  return record;
}

void DecodeRecords(const std::uint8_t* data, std::size_t size) {
  auto ship = Decode<ShipRecord>(data, size);
  (void)ShipInUse(ship);
  // A class number outside the table yields no entry, so its odds are asked only of a class that
  // was found.
  if (const ShipClass* entry = FindShipClass(ship.get(ShipRecord::Class))) {
    (void)entry->OffensiveOdds();
  }
  (void)ship.get(ShipRecord::Name).size();

  auto planet = Decode<PlanetRecord>(data, size);
  (void)PlanetInUse(planet);
  (void)FindPlanetLimits(planet.get(PlanetRecord::Type));
  (void)FindCitadelRequirement(planet.get(PlanetRecord::Type),
                               planet.get(PlanetRecord::Citadel) + 1);
  (void)planet.get(PlanetRecord::CitadelCredits);

  auto user = Decode<UserRecord>(data, size);
  (void)UserInUse(user);
  double credits = user.get(UserRecord::Real1420);
  // Converting the value to the 6-byte real and back must give the same number; a NaN is let
  // through, since NaN never equals itself.
  if (Real6ToDouble(DoubleToReal6(credits)) != credits && credits == credits) std::abort();

  auto sector = Decode<SectorRecord>(data, size);
  (void)WarpCount(sector);
  (void)sector.get(SectorRecord::Nebula);
  (void)CorpInUse(Decode<CorpRecord>(data, size));
  (void)PortOpen(Decode<PortRecord>(data, size));
  (void)Decode<MessageRecord>(data, size).get(MessageRecord::Text);
  (void)Decode<JournalRecord>(data, size).get(JournalRecord::Date);
}

// Created once per process with mkdtemp, or the process aborts; every input reuses it, and each
// file in it is rewritten with truncation.
const std::filesystem::path& HostDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kaldfuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// The input, cut into pieces, becomes the nine host files; the store must end every wild case
// with a report and an exit code, never read or write outside a file.
void OpenAsHostDirectory(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  for (const HostFileInfo& info : kHostFiles) {
    // The byte at the cut sets the piece length to seven times its value, limited to the bytes
    // left. That byte is also the piece's first byte: with data[0] = 2 the first file gets bytes 0
    // to 13 and the next piece starts at 15. Once the input runs out the remaining files are
    // empty.
    std::size_t length = at < size ? std::min<std::size_t>(size - at, data[at] * 7u) : 0;
    std::ofstream out(HostDir() / std::string(info.name), std::ios::binary | std::ios::trunc);
    // The configuration file ignores the length byte and takes as much as remains, up to a whole
    // GameConfig record.
    if (info.name == "TWCFIG.DAT") length = std::min(size - std::min(size, at), GameConfig::kSize);
    if (length > 0)
      out.write(reinterpret_cast<const char*>(data + at), static_cast<std::streamsize>(length));
    at += length + 1;
  }
  Console console(Console::Output::None);
  HostStore store(console);
  store.SetHostDirectory(HostDir().string());
  // Without a readable configuration nothing else in the store is exercised.
  if (!store.OpenConfig()) return;
  try {
    store.OpenHostFiles();
    (void)store.CountFreeUsers();
    (void)store.FirstFreeShip();
    (void)store.CountFreePlanets();
    (void)store.FirstFreeCorp();
    (void)store.FindEmptyMessage();
    UserRecord user;
    // Runs from below 1 to above MaxSectors in steps of 97, so out-of-range sector numbers at both
    // ends reach the store.
    for (int s = -2; s <= store.MaxSectors() + 2; s += 97) {
      store.MarkSectorExplored(user, s);
      (void)store.SectorExplored(user, s);
      (void)store.IsFedSpace(s);
    }
    SectorRecord sector;
    for (int s = 0; s <= store.MaxSectors(); s += 13)
      store.ReadSector(s, sector);
    // A FatalExit thrown anywhere in this sequence ends the input quietly, as the store's way of
    // stopping on bad files.
    store.CloseHostFiles();
  } catch (const FatalExit&) {
  }
}

}  // namespace

// Each input goes through both paths: the single-record decoders first, then the whole host
// directory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DecodeRecords(data, size);
  OpenAsHostDirectory(data, size);
  return 0;
}
