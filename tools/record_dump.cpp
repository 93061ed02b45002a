#include "record_dump.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "console/cp437.h"
#include "console/text.h"
#include "hoststore/real6.h"

namespace kald::tools {

namespace {

class FieldWriter {
 public:
  template <typename R, typename T, std::size_t O>
  void Add(std::string_view name, const R& record, NumField<T, O> field) {
    Line(name, std::to_string(static_cast<std::int64_t>(record.get(field))));
  }
  template <typename R, std::size_t O>
  void Add(std::string_view name, const R& record, DoubleField<O> field) {
    Line(name, Number(record.get(field)));
  }
  template <typename R, std::size_t O>
  void Add(std::string_view name, const R& record, Real6Field<O> field) {
    Line(name, Number(record.get(field)));
  }
  template <typename R, std::size_t O, std::size_t N>
  void Add(std::string_view name, const R& record, StrField<O, N> field) {
    Line(name, "\"" + Cp437ToUtf8(record.get(field)) + "\"");
  }
  template <typename R, std::size_t O, std::size_t L>
  void Add(std::string_view name, const R& record, BytesField<O, L> field) {
    auto bytes = record.get(field);
    auto nonZero = std::count_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b; });
    if (nonZero == 0) {
      Line(name, std::to_string(L) + " bytes, all 0");
      return;
    }
    std::string hex;
    for (std::size_t i = 0; i < std::min<std::size_t>(L, 16); ++i) {
      char digits[4];
      std::snprintf(digits, sizeof digits, "%02X ", bytes[i]);
      hex += digits;
    }
    Line(name, hex + (L > 16 ? "... " : "") + "(" + std::to_string(nonZero) + " of " +
                   std::to_string(L) + " bytes not 0)");
  }
  void Line(std::string_view name, const std::string& value) {
    out_ << "  " << name << ": " << value << "\n";
  }
  std::string Text() const { return out_.str(); }

 private:
  static std::string Number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
  }
  std::ostringstream out_;
};

template <typename R>
R Copy(std::span<const std::uint8_t> bytes) {
  R record;
  std::copy_n(bytes.begin(), std::min(bytes.size(), R::kSize), record.bytes.begin());
  return record;
}

void Describe(FieldWriter& w, const GameConfig& r) {
  using G = GameConfig;
  w.Add("StartDay", r, G::StartDay);
  w.Add("MaxSectors", r, G::MaxSectors);
  w.Add("MaxUsers", r, G::MaxUsers);
  w.Add("MaxShips", r, G::MaxShips);
  w.Add("MaxPorts", r, G::MaxPorts);
  w.Add("MaxPlanets", r, G::MaxPlanets);
  w.Add("HostTurnsPerDay", r, G::HostTurnsPerDay);
  w.Add("Today", r, G::Today);
  w.Add("MaxPlanetsPerSector", r, G::MaxPlanetsPerSector);
  w.Add("MaxCorpMembers", r, G::MaxCorpMembers);
  w.Add("SpecialSector1", r, G::SpecialSector1);
  w.Add("SpecialSector2", r, G::SpecialSector2);
  w.Add("SpecialSector3", r, G::SpecialSector3);
  w.Add("DeathDelay", r, G::DeathDelay);
}

void Describe(FieldWriter& w, const UserRecord& r) {
  using U = UserRecord;
  w.Add("Name", r, U::Name);
  w.Add("LoginName", r, U::LoginName);
  w.Add("PlayDay", r, U::PlayDay);
  w.Add("DeadFlag", r, U::DeadFlag);
  w.Add("Turns", r, U::Turns);
  w.Add("Bytes90", r, U::Bytes90);
  w.Add("Explored", r, U::Explored);
  w.Add("Bitmap718", r, U::Bitmap718);
  w.Add("Double1343", r, U::Double1343);
  w.Add("Int1351", r, U::Int1351);
  w.Add("Double1353", r, U::Double1353);
  w.Add("Int1361", r, U::Int1361);
  w.Add("Double1363", r, U::Double1363);
  w.Add("Bytes1371", r, U::Bytes1371);
  w.Add("Sector", r, U::Sector);
  w.Add("Deaths", r, U::Deaths);
  w.Add("Corp", r, U::Corp);
  w.Add("Active", r, U::Active);
  w.Add("Int1406", r, U::Int1406);
  w.Add("Int1408", r, U::Int1408);
  w.Add("Alignment", r, U::Alignment);
  w.Add("Experience", r, U::Experience);
  w.Add("Ship", r, U::Ship);
  w.Add("Real1420", r, U::Real1420);
}

void Describe(FieldWriter& w, const ShipRecord& r) {
  using S = ShipRecord;
  w.Add("Name", r, S::Name);
  w.Add("Registered", r, S::Registered);
  w.Add("Password", r, S::Password);
  w.Add("Status", r, S::Status);
  w.Add("Shields", r, S::Shields);
  w.Add("Fighters", r, S::Fighters);
  w.Add("Holds", r, S::Holds);
  w.Add("EmptyHolds", r, S::EmptyHolds);
  w.Add("FuelOre", r, S::FuelOre);
  w.Add("Organics", r, S::Organics);
  w.Add("Equipment", r, S::Equipment);
  w.Add("Sector", r, S::Sector);
  w.Add("Int104", r, S::Int104);
  w.Add("Owner", r, S::Owner);
  w.Add("Int108", r, S::Int108);
  w.Add("Class", r, S::Class);
  w.Add("Byte113", r, S::Byte113);
  w.Add("Byte114", r, S::Byte114);
  w.Add("Byte115", r, S::Byte115);
  w.Add("Cloaked", r, S::Cloaked);
  w.Add("Byte117", r, S::Byte117);
  w.Add("Byte118", r, S::Byte118);
  w.Add("Mines", r, S::Mines);
  w.Add("Byte120", r, S::Byte120);
  w.Add("Bytes121", r, S::Bytes121);
  w.Add("Kills", r, S::Kills);
  w.Add("Int129", r, S::Int129);
  w.Add("Photons", r, S::Photons);
  w.Add("Byte132", r, S::Byte132);
  w.Add("Corbomite", r, S::Corbomite);
  w.Add("Int135", r, S::Int135);
  w.Add("MineDisruptors", r, S::MineDisruptors);
  w.Add("Byte139", r, S::Byte139);
  w.Add("Byte140", r, S::Byte140);
  w.Add("Byte141", r, S::Byte141);
  w.Add("LimpetOwner", r, S::LimpetOwner);
  w.Add("Bytes144", r, S::Bytes144);
  w.Add("Byte152", r, S::Byte152);
  w.Add("Bytes153", r, S::Bytes153);
}

void Describe(FieldWriter& w, const PlanetRecord& r) {
  using P = PlanetRecord;
  w.Add("Name", r, P::Name);
  w.Add("CorpName", r, P::CorpName);
  w.Add("Day84", r, P::Day84);
  w.Add("Day86", r, P::Day86);
  w.Add("ColonistsOre", r, P::ColonistsOre);
  w.Add("ColonistsOrganics", r, P::ColonistsOrganics);
  w.Add("ColonistsEquipment", r, P::ColonistsEquipment);
  w.Add("FuelOre", r, P::FuelOre);
  w.Add("Organics", r, P::Organics);
  w.Add("Equipment", r, P::Equipment);
  w.Add("MilitaryReaction", r, P::MilitaryReaction);
  w.Add("AtmosphereQuasar", r, P::AtmosphereQuasar);
  w.Add("SectorQuasar", r, P::SectorQuasar);
  w.Add("Type", r, P::Type);
  w.Add("Fighters", r, P::Fighters);
  w.Add("Citadel", r, P::Citadel);
  w.Add("Sector", r, P::Sector);
  w.Add("InUse", r, P::InUse);
  w.Add("CitadelDays", r, P::CitadelDays);
  w.Add("Owner", r, P::Owner);
  w.Add("ShieldLevel", r, P::ShieldLevel);
  w.Add("CitadelCredits", r, P::CitadelCredits);
  w.Add("Int138", r, P::Int138);
  w.Add("Byte140", r, P::Byte140);
  w.Add("Bytes141", r, P::Bytes141);
}

void Describe(FieldWriter& w, const SectorRecord& r) {
  using S = SectorRecord;
  w.Add("Nebula", r, S::Nebula);
  w.Add("Beacon", r, S::Beacon);
  std::string warps;
  for (int k = 1; k <= S::kWarpSlots; ++k)
    warps += (k > 1 ? " " : "") + std::to_string(r.Warp(k));
  w.Line("Warps", warps);
  w.Add("PortNumber", r, S::PortNumber);
  w.Add("NavHaz", r, S::NavHaz);
  w.Add("Fighters", r, S::Fighters);
  w.Add("FighterOwner", r, S::FighterOwner);
  w.Add("Armids", r, S::Armids);
  w.Add("Limpets", r, S::Limpets);
  w.Add("MineOwner", r, S::MineOwner);
  w.Add("FighterMode", r, S::FighterMode);
  w.Add("Int116", r, S::Int116);
  w.Add("Int118", r, S::Int118);
  w.Add("Int120", r, S::Int120);
}

void Describe(FieldWriter& w, const PortRecord& r) {
  w.Add("Name", r, PortRecord::Name);
  w.Add("Status", r, PortRecord::Status);
}

void Describe(FieldWriter& w, const CorpRecord& r) {
  using C = CorpRecord;
  w.Add("Name", r, C::Name);
  w.Add("CeoName", r, C::CeoName);
  w.Add("Created", r, C::Created);
  w.Add("Password", r, C::Password);
  w.Add("Int102", r, C::Int102);
  w.Add("Int106", r, C::Int106);
}

void Describe(FieldWriter& w, const MessageRecord& r) {
  using M = MessageRecord;
  w.Add("Text", r, M::Text);
  w.Add("ToUser", r, M::ToUser);
  w.Add("FromCode", r, M::FromCode);
  w.Add("Time", r, M::Time);
  w.Add("Date", r, M::Date);
}

void Describe(FieldWriter& w, const JournalRecord& r) {
  using J = JournalRecord;
  w.Add("Text", r, J::Text);
  w.Add("Time", r, J::Time);
  w.Add("Date", r, J::Date);
}

template <typename R>
std::string DumpAs(std::span<const std::uint8_t> bytes) {
  FieldWriter writer;
  Describe(writer, Copy<R>(bytes));
  return writer.Text();
}

}  // namespace

std::optional<HostFile> HostFileFromName(std::string_view fileName) {
  std::string base = UpperCase(std::filesystem::path(fileName).filename().string());
  for (std::size_t i = 0; i < std::size(kHostFiles); ++i) {
    if (kHostFiles[i].name == base) return static_cast<HostFile>(i);
  }
  return std::nullopt;
}

std::string DumpRecord(HostFile file, std::span<const std::uint8_t> record) {
  switch (file) {
    case HostFile::Config:
      return DumpAs<GameConfig>(record);
    case HostFile::User:
      return DumpAs<UserRecord>(record);
    case HostFile::Ship:
      return DumpAs<ShipRecord>(record);
    case HostFile::Planet:
      return DumpAs<PlanetRecord>(record);
    case HostFile::Sector:
      return DumpAs<SectorRecord>(record);
    case HostFile::Port:
      return DumpAs<PortRecord>(record);
    case HostFile::Corp:
      return DumpAs<CorpRecord>(record);
    case HostFile::Message:
      return DumpAs<MessageRecord>(record);
    case HostFile::Journal:
      return DumpAs<JournalRecord>(record);
  }
  return {};
}

}  // namespace kald::tools
