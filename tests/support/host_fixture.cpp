/*
 * Builds a host folder in the fixture's temporary directory and edits its records in place. The
 * constructor writes the configuration as record 0, sizes each data file to hold zeroed records 0
 * through the configured count, and optionally lays ring warps. Each sector setter reads one
 * record, changes fields and writes it back. Read fills a buffer from offset n times the record
 * size. Write first grows a file that is too short. The Make helpers fill record buffers that the
 * Put methods and the tests then write.
 */
#include "support/host_fixture.h"

#include <fstream>
#include <stdexcept>

namespace kald::test {

// Active 1 and 100 turns make the record read as a playing user. Sector and ship are cast to
// 16-bit and corp to 8-bit values before they are set.
UserRecord MakeUser(std::string_view name, std::string_view login, int sector, int ship, int corp) {
  UserRecord user;
  user.set(UserRecord::Name, name);
  user.set(UserRecord::LoginName, login);
  user.set(UserRecord::Active, 1);
  user.set(UserRecord::Sector, static_cast<std::int16_t>(sector));
  user.set(UserRecord::Ship, static_cast<std::int16_t>(ship));
  user.set(UserRecord::Corp, static_cast<std::uint8_t>(corp));
  user.set(UserRecord::Turns, 100);
  return user;
}

// Status 1 marks the ship as present. Its holds start all empty, 50 of 50, with fixed shields and
// fighters.
ShipRecord MakeShip(std::string_view name, std::int16_t owner, int sector, int shipClass) {
  ShipRecord ship;
  ship.set(ShipRecord::Name, name);
  ship.set(ShipRecord::Status, 1);
  ship.set(ShipRecord::Owner, owner);
  ship.set(ShipRecord::Sector, static_cast<std::int16_t>(sector));
  ship.set(ShipRecord::Class, static_cast<std::uint8_t>(shipClass));
  ship.set(ShipRecord::Shields, 400);
  ship.set(ShipRecord::Fighters, 1000);
  ship.set(ShipRecord::Holds, 50);
  ship.set(ShipRecord::EmptyHolds, 50);
  return ship;
}

// InUse 1 marks the planet slot as taken. Colonists and fighters get fixed nonzero amounts.
PlanetRecord MakePlanet(std::string_view name, std::int16_t owner, int sector, int type,
                        int citadel) {
  PlanetRecord planet;
  planet.set(PlanetRecord::Name, name);
  planet.set(PlanetRecord::InUse, 1);
  planet.set(PlanetRecord::Owner, owner);
  planet.set(PlanetRecord::Sector, static_cast<std::int16_t>(sector));
  planet.set(PlanetRecord::Type, static_cast<std::uint8_t>(type));
  planet.set(PlanetRecord::Citadel, static_cast<std::uint8_t>(citadel));
  planet.set(PlanetRecord::ColonistsOre, 1000);
  planet.set(PlanetRecord::Fighters, 500);
  return planet;
}

// Creation date and password are fixed texts, so every corporation made here differs only in name
// and CEO.
CorpRecord MakeCorp(std::string_view name, std::string_view ceo) {
  CorpRecord corp;
  corp.set(CorpRecord::Name, name);
  corp.set(CorpRecord::CeoName, ceo);
  corp.set(CorpRecord::Created, "01/01/96");
  corp.set(CorpRecord::Password, "secret");
  return corp;
}

// Time and date are fixed, so two messages made from the same arguments are identical byte for
// byte.
MessageRecord MakeMessage(int toUser, std::string_view text, int fromCode) {
  MessageRecord message;
  message.set(MessageRecord::Text, text);
  message.set(MessageRecord::ToUser, static_cast<std::int16_t>(toUser));
  message.set(MessageRecord::FromCode, static_cast<std::int16_t>(fromCode));
  message.set(MessageRecord::Time, "12:00:00 PM");
  message.set(MessageRecord::Date, "01/01/96");
  return message;
}

HostFixture::HostFixture(HostSetup setup) : setup_(setup) {
  CreateFiles();
}

// The file name comes from the host store's table of files, with the fixture's temporary folder as
// its parent.
std::filesystem::path HostFixture::File(HostFile file) const {
  return dir_.path() / std::string(InfoOf(file).name);
}

// The configuration is written first as record 0 of its own file. Only the other data files are
// sized afterwards.
void HostFixture::CreateFiles() {
  GameConfig config;
  config.set(GameConfig::StartDay, setup_.startDay);
  config.set(GameConfig::Today, setup_.today);
  config.set(GameConfig::MaxSectors, static_cast<std::int16_t>(setup_.sectors));
  config.set(GameConfig::MaxUsers, static_cast<std::int16_t>(setup_.users));
  config.set(GameConfig::MaxShips, static_cast<std::int16_t>(setup_.ships));
  config.set(GameConfig::MaxPlanets, static_cast<std::int16_t>(setup_.planets));
  config.set(GameConfig::MaxPorts, static_cast<std::int16_t>(setup_.ports));
  config.set(GameConfig::HostTurnsPerDay, setup_.hostTurnsPerDay);
  config.set(GameConfig::MaxPlanetsPerSector, setup_.maxPlanetsPerSector);
  config.set(GameConfig::MaxCorpMembers, setup_.maxCorpMembers);
  config.set(GameConfig::SpecialSector1, setup_.specialSector1);
  config.set(GameConfig::SpecialSector2, setup_.specialSector2);
  config.set(GameConfig::SpecialSector3, setup_.specialSector3);
  config.set(GameConfig::DeathDelay, setup_.deathDelay);
  WriteConfig(config);

  // Records 0 to the count, all empty.
  Resize(HostFile::User, (setup_.users + 1) * UserRecord::kSize);
  Resize(HostFile::Ship, (setup_.ships + 1) * ShipRecord::kSize);
  Resize(HostFile::Planet, (setup_.planets + 1) * PlanetRecord::kSize);
  Resize(HostFile::Sector, (setup_.sectors + 1) * SectorRecord::kSize);
  Resize(HostFile::Port, (setup_.ports + 1) * PortRecord::kSize);
  // The corporation file gets 51 records (0 to 50) whatever the setup says.
  Resize(HostFile::Corp, 51 * CorpRecord::kSize);
  // The message file gets one zeroed record 0 and the journal file is left at zero bytes.
  if (setup_.messageFiles) {
    Resize(HostFile::Message, MessageRecord::kSize);
    Resize(HostFile::Journal, 0);
  }
  // A single sector has no other sector to warp to, so no warps are laid for it.
  if (setup_.ringWarps && setup_.sectors > 1) {
    for (int s = 1; s <= setup_.sectors; ++s) {
      int next = s == setup_.sectors ? 1 : s + 1;
      int previous = s == 1 ? setup_.sectors : s - 1;
      // Next equals previous only with two sectors: each sector then gets one warp to the other
      // rather than the same warp twice. With three sectors, sector 1 gets warps 2 and 3, and
      // sector 3 gets 1 and 2.
      if (next == previous) {
        SetWarps(s, {next});
      } else {
        SetWarps(s, {next, previous});
      }
    }
  }
}

// Integer division drops a trailing partial record: a 250-byte file of 100-byte records counts 2.
// A missing file counts 0 instead of throwing.
int HostFixture::RecordCount(HostFile file) const {
  std::error_code error;
  auto bytes = std::filesystem::file_size(File(file), error);
  return error ? 0 : static_cast<int>(bytes / InfoOf(file).recordSize);
}

// resize_file needs an existing file, so a missing one is created empty first. Growing pads the
// file with zero bytes.
void HostFixture::Resize(HostFile file, std::uintmax_t bytes) {
  auto path = File(file);
  if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary).flush();
  std::filesystem::resize_file(path, bytes);
}

// Zeroing the buffer first makes a record past the end read as zeros. A partial record keeps the
// bytes that were read and zeros after them.
void HostFixture::ReadRaw(HostFile file, int n, std::uint8_t* out, std::size_t size) const {
  std::fill_n(out, size, std::uint8_t{0});
  std::ifstream in(File(file), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(n) * static_cast<std::streamoff>(size));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
}

// The file is grown to end at record n before it is opened, since an in/out fstream does not
// create a missing file. For n = 3 and size 100 the file must reach 400 bytes. A failed write
// throws with the path.
void HostFixture::WriteRaw(HostFile file, int n, const std::uint8_t* in, std::size_t size) {
  auto path = File(file);
  auto end = static_cast<std::uintmax_t>(n + 1) * size;
  if (!std::filesystem::exists(path) || std::filesystem::file_size(path) < end) Resize(file, end);
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(n) * static_cast<std::streamoff>(size));
  out.write(reinterpret_cast<const char*>(in), static_cast<std::streamsize>(size));
  if (!out) throw std::runtime_error("fixture write failed: " + path.string());
}

void HostFixture::PutUser(int n, std::string_view name, std::string_view login, int sector,
                          int ship, int corp) {
  Write(n, MakeUser(name, login, sector, ship, corp));
}

void HostFixture::PutShip(int n, std::string_view name, std::int16_t owner, int sector,
                          int shipClass) {
  Write(n, MakeShip(name, owner, sector, shipClass));
}

void HostFixture::PutPlanet(int n, std::string_view name, std::int16_t owner, int sector, int type,
                            int citadel) {
  Write(n, MakePlanet(name, owner, sector, type, citadel));
}

void HostFixture::PutCorp(int n, std::string_view name, std::string_view ceo) {
  Write(n, MakeCorp(name, ceo));
}

// Slots are numbered from 1. The given warps fill the first slots in order, and each remaining
// slot up to kWarpSlots is zeroed, so the sector's earlier warps are replaced.
void HostFixture::SetWarps(int sector, std::initializer_list<int> warps) {
  auto record = Read<SectorRecord>(sector);
  int slot = 1;
  for (int warp : warps)
    record.SetWarp(slot++, static_cast<std::int16_t>(warp));
  for (; slot <= SectorRecord::kWarpSlots; ++slot)
    record.SetWarp(slot, 0);
  Write(sector, record);
}

// This runs once for each direction. A slot already holding the target ends the search, so no
// duplicate is added. Otherwise the first slot holding 0 takes it. If every slot holds other
// warps, nothing is added, but the record is still written back.
void HostFixture::Link(int a, int b) {
  for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
    auto record = Read<SectorRecord>(from);
    for (int slot = 1; slot <= SectorRecord::kWarpSlots; ++slot) {
      if (record.Warp(slot) == to) break;
      if (record.Warp(slot) == 0) {
        record.SetWarp(slot, static_cast<std::int16_t>(to));
        break;
      }
    }
    Write(from, record);
  }
}

void HostFixture::SetNebula(int sector, std::string_view nebula) {
  auto record = Read<SectorRecord>(sector);
  record.set(SectorRecord::Nebula, nebula);
  Write(sector, record);
}

void HostFixture::SetFighters(int sector, std::int32_t fighters, std::int16_t owner, int mode) {
  auto record = Read<SectorRecord>(sector);
  record.set(SectorRecord::Fighters, fighters);
  record.set(SectorRecord::FighterOwner, owner);
  record.set(SectorRecord::FighterMode, static_cast<std::uint8_t>(mode));
  Write(sector, record);
}

// Armid and limpet counts are cast to 8 bits before they are stored.
void HostFixture::SetMines(int sector, int armids, int limpets, std::int16_t owner) {
  auto record = Read<SectorRecord>(sector);
  record.set(SectorRecord::Armids, static_cast<std::uint8_t>(armids));
  record.set(SectorRecord::Limpets, static_cast<std::uint8_t>(limpets));
  record.set(SectorRecord::MineOwner, owner);
  Write(sector, record);
}

// The port record is built fresh rather than read, so all its other fields are zero. The sector
// record is then pointed at the port by number.
void HostFixture::PutPort(int sector, int port, std::string_view name) {
  PortRecord record;
  record.set(PortRecord::Name, name);
  record.set(PortRecord::Status, 1);
  Write(port, record);
  auto sectorRecord = Read<SectorRecord>(sector);
  sectorRecord.set(SectorRecord::PortNumber, static_cast<std::int16_t>(port));
  Write(sector, sectorRecord);
}

// The new record's number is the current whole-record count. With only record 0 present, the first
// append becomes record 1.
int HostFixture::AppendMessage(const MessageRecord& message) {
  int n = RecordCount(HostFile::Message);
  Write(n, message);
  return n;
}

// Reads every whole record by number, and each Read opens the file again.
template <typename R>
std::vector<R> HostFixture::ReadAll() const {
  std::vector<R> records;
  int count = RecordCount(FileOfRecord<R>::file);
  for (int n = 0; n < count; ++n)
    records.push_back(Read<R>(n));
  return records;
}

std::vector<MessageRecord> HostFixture::Messages() const {
  return ReadAll<MessageRecord>();
}

std::vector<JournalRecord> HostFixture::JournalEntries() const {
  return ReadAll<JournalRecord>();
}

}  // namespace kald::test
