#pragma once

// The host game's record layouts, one struct per file, each field at its byte offset. Fields
// without a name in the host game are named after their offset; the module only writes the
// values it is told to write into them.

#include <cstdint>

#include "hoststore/record.h"

namespace kald {

// Owner codes of ships, planets and sector defences: above 0 a user, -(10 + c) corporation c.
constexpr std::int16_t CorpOwnerCode(int corp) {
  return static_cast<std::int16_t>(-(10 + corp));
}
// The corporation an owner code names, or 0 when it names none.
constexpr int CorpOfOwnerCode(std::int16_t code) {
  return code <= -11 ? -code - 10 : 0;
}

struct GameConfig : Record<354> {
  static constexpr Int16Field<61> StartDay{};
  static constexpr Int16Field<124> MaxSectors{};
  static constexpr Int16Field<127> MaxUsers{};
  static constexpr Int16Field<129> MaxShips{};
  static constexpr Int16Field<131> MaxPorts{};
  static constexpr Int16Field<133> MaxPlanets{};
  static constexpr Int16Field<136> HostTurnsPerDay{};
  static constexpr Int16Field<148> Today{};
  static constexpr ByteField<161> MaxPlanetsPerSector{};
  static constexpr ByteField<162> MaxCorpMembers{};
  static constexpr Int16Field<201> SpecialSector1{};
  static constexpr Int16Field<203> SpecialSector2{};
  static constexpr Int16Field<205> SpecialSector3{};
  static constexpr Int16Field<308> DeathDelay{};
};
static_assert(FieldsFit<354>(GameConfig::StartDay, GameConfig::MaxSectors, GameConfig::MaxUsers,
                             GameConfig::MaxShips, GameConfig::MaxPorts, GameConfig::MaxPlanets,
                             GameConfig::HostTurnsPerDay, GameConfig::Today,
                             GameConfig::MaxPlanetsPerSector, GameConfig::MaxCorpMembers,
                             GameConfig::SpecialSector1, GameConfig::SpecialSector2,
                             GameConfig::SpecialSector3, GameConfig::DeathDelay));

struct UserRecord : Record<1426> {
  static constexpr StrField<0, 41> Name{};
  static constexpr StrField<42, 41> LoginName{};
  static constexpr Int16Field<84> PlayDay{};
  static constexpr Int16Field<86> DeadFlag{};
  static constexpr Int16Field<88> Turns{};
  static constexpr BytesField<90, 3> Bytes90{};
  static constexpr BytesField<93, 625> Explored{};
  static constexpr BytesField<718, 625> Bitmap718{};
  static constexpr DoubleField<1343> Double1343{};
  static constexpr Int16Field<1351> Int1351{};
  static constexpr DoubleField<1353> Double1353{};
  static constexpr Int16Field<1361> Int1361{};
  static constexpr DoubleField<1363> Double1363{};
  static constexpr BytesField<1371, 30> Bytes1371{};
  static constexpr Int16Field<1401> Sector{};
  static constexpr ByteField<1403> Deaths{};
  static constexpr ByteField<1404> Corp{};
  static constexpr ByteField<1405> Active{};
  static constexpr Int16Field<1406> Int1406{};
  static constexpr Int16Field<1408> Int1408{};
  static constexpr Int32Field<1410> Alignment{};
  static constexpr Int32Field<1414> Experience{};
  static constexpr Int16Field<1418> Ship{};
  static constexpr Real6Field<1420> Real1420{};
  // From Sector to the end of the record: cleared when the user is deleted.
  static constexpr BytesField<1401, 25> Tail1401{};
};
static_assert(FieldsFit<1426>(UserRecord::Name, UserRecord::LoginName, UserRecord::Explored,
                              UserRecord::Bitmap718, UserRecord::Double1343, UserRecord::Bytes1371,
                              UserRecord::Sector, UserRecord::Ship, UserRecord::Real1420,
                              UserRecord::Tail1401));

struct ShipRecord : Record<156> {
  static constexpr StrField<0, 45> Name{};
  static constexpr StrField<46, 30> Registered{};
  static constexpr StrField<77, 10> Password{};
  static constexpr ByteField<88> Status{};
  static constexpr Int32Field<89> Shields{};
  static constexpr Int32Field<93> Fighters{};
  static constexpr ByteField<97> Holds{};
  static constexpr ByteField<98> EmptyHolds{};
  static constexpr ByteField<99> FuelOre{};
  static constexpr ByteField<100> Organics{};
  static constexpr ByteField<101> Equipment{};
  static constexpr Int16Field<102> Sector{};
  static constexpr Int16Field<104> Int104{};  // a ship is attacked only when this is 0
  static constexpr Int16Field<106> Owner{};
  static constexpr Int32Field<108> Int108{};
  static constexpr ByteField<112> Class{};
  static constexpr ByteField<113> Byte113{};
  static constexpr ByteField<114> Byte114{};
  static constexpr ByteField<115> Byte115{};
  static constexpr ByteField<116> Cloaked{};
  static constexpr ByteField<117> Byte117{};
  static constexpr ByteField<118> Byte118{};
  static constexpr ByteField<119> Mines{};
  static constexpr ByteField<120> Byte120{};
  static constexpr BytesField<121, 6> Bytes121{};
  static constexpr Int16Field<127> Kills{};
  static constexpr Int16Field<129> Int129{};
  static constexpr ByteField<131> Photons{};
  static constexpr ByteField<132> Byte132{};
  static constexpr Int16Field<133> Corbomite{};
  static constexpr Int16Field<135> Int135{};
  static constexpr Int16Field<137> MineDisruptors{};
  static constexpr ByteField<139> Byte139{};
  static constexpr ByteField<140> Byte140{};
  static constexpr ByteField<141> Byte141{};
  static constexpr Int16Field<142> LimpetOwner{};
  static constexpr BytesField<144, 8> Bytes144{};
  static constexpr ByteField<152> Byte152{};
  static constexpr BytesField<153, 3> Bytes153{};
  // Every field behind the three strings: cleared when the ship is deleted.
  static constexpr BytesField<88, 68> Fields88{};
};
static_assert(FieldsFit<156>(ShipRecord::Name, ShipRecord::Registered, ShipRecord::Password,
                             ShipRecord::Bytes121, ShipRecord::LimpetOwner, ShipRecord::Bytes144,
                             ShipRecord::Bytes153, ShipRecord::Fields88));

struct PlanetRecord : Record<172> {
  static constexpr StrField<0, 41> Name{};
  static constexpr StrField<42, 41> CorpName{};
  static constexpr Int16Field<84> Day84{};
  static constexpr Int16Field<86> Day86{};
  static constexpr Int32Field<88> ColonistsOre{};
  static constexpr Int32Field<92> ColonistsOrganics{};
  static constexpr Int32Field<96> ColonistsEquipment{};
  static constexpr Int32Field<100> FuelOre{};
  static constexpr Int32Field<104> Organics{};
  static constexpr Int32Field<108> Equipment{};
  static constexpr ByteField<112> MilitaryReaction{};
  static constexpr ByteField<113> AtmosphereQuasar{};
  static constexpr ByteField<114> SectorQuasar{};
  static constexpr ByteField<115> Type{};
  static constexpr Int32Field<116> Fighters{};
  static constexpr ByteField<120> Citadel{};
  static constexpr Int16Field<121> Sector{};
  static constexpr ByteField<123> InUse{};
  static constexpr Int16Field<124> CitadelDays{};
  static constexpr Int16Field<126> Owner{};
  static constexpr WordField<128> ShieldLevel{};
  static constexpr DoubleField<130> CitadelCredits{};
  static constexpr Int16Field<138> Int138{};
  static constexpr ByteField<140> Byte140{};
  static constexpr BytesField<141, 31> Bytes141{};
  // Every field from the first day number to the end: cleared when the planet is deleted.
  static constexpr BytesField<84, 88> Fields84{};
};
static_assert(FieldsFit<172>(PlanetRecord::Name, PlanetRecord::CorpName,
                             PlanetRecord::CitadelCredits, PlanetRecord::Bytes141,
                             PlanetRecord::Fields84));

struct SectorRecord : Record<128> {
  static constexpr StrField<0, 41> Nebula{};
  static constexpr StrField<42, 41> Beacon{};
  static constexpr std::size_t kWarpsOffset = 84;  // six Int16 warps, entries 1..6
  static constexpr int kWarpSlots = 6;
  static constexpr Int16Field<96> PortNumber{};
  static constexpr ByteField<98> NavHaz{};
  static constexpr Int32Field<99> Fighters{};
  static constexpr Int16Field<103> FighterOwner{};
  static constexpr ByteField<105> Armids{};
  static constexpr ByteField<106> Limpets{};
  static constexpr Int16Field<113> MineOwner{};
  static constexpr ByteField<115> FighterMode{};
  static constexpr Int16Field<116> Int116{};
  static constexpr Int16Field<118> Int118{};
  static constexpr Int16Field<120> Int120{};

  // Warp slot k (1..6); 0 for any other k.
  std::int16_t Warp(int k) const {
    if (k < 1 || k > kWarpSlots) return 0;
    std::size_t at = kWarpsOffset + 2 * static_cast<std::size_t>(k - 1);
    return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
  }
  void SetWarp(int k, std::int16_t sector) {
    if (k < 1 || k > kWarpSlots) return;
    std::size_t at = kWarpsOffset + 2 * static_cast<std::size_t>(k - 1);
    auto raw = static_cast<std::uint16_t>(sector);
    bytes[at] = static_cast<std::uint8_t>(raw);
    bytes[at + 1] = static_cast<std::uint8_t>(raw >> 8);
  }
};
static_assert(FieldsFit<128>(SectorRecord::Nebula, SectorRecord::Beacon, SectorRecord::PortNumber,
                             SectorRecord::MineOwner, SectorRecord::Int120));

struct PortRecord : Record<120> {
  // The width of the name is the host's; reading stops before the status byte.
  static constexpr StrField<0, 104> Name{};
  static constexpr ByteField<105> Status{};
};
static_assert(FieldsFit<120>(PortRecord::Name, PortRecord::Status));

struct CorpRecord : Record<110> {
  static constexpr StrField<0, 41> Name{};
  static constexpr StrField<42, 41> CeoName{};
  static constexpr StrField<84, 8> Created{};
  static constexpr StrField<93, 8> Password{};
  static constexpr Int32Field<102> Int102{};
  static constexpr Int32Field<106> Int106{};
};
static_assert(FieldsFit<110>(CorpRecord::Name, CorpRecord::CeoName, CorpRecord::Created,
                             CorpRecord::Password, CorpRecord::Int106));

struct MessageRecord : Record<186> {
  static constexpr StrField<0, 160> Text{};
  static constexpr Int16Field<161> ToUser{};
  static constexpr Int16Field<163> FromCode{};
  static constexpr StrField<165, 11> Time{};
  static constexpr StrField<177, 8> Date{};
};
static_assert(FieldsFit<186>(MessageRecord::Text, MessageRecord::ToUser, MessageRecord::FromCode,
                             MessageRecord::Time, MessageRecord::Date));

struct JournalRecord : Record<182> {
  static constexpr StrField<0, 160> Text{};
  static constexpr StrField<161, 11> Time{};
  static constexpr StrField<173, 8> Date{};
};
static_assert(FieldsFit<182>(JournalRecord::Text, JournalRecord::Time, JournalRecord::Date));

}  // namespace kald
