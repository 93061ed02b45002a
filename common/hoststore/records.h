/*
 * Each record is a Record<N> of N bytes, with typed field descriptors at fixed offsets that are
 * read and written through get and set. Each kFields tuple pairs names with fields in ascending
 * offset, and a static_assert checks it with FieldTableIsSound at compile time. Byte spans that
 * cover several named fields, which the Delete methods clear, sit in kSpans instead. Ships,
 * planets and sector defences share the owner codes that the two constexpr helpers convert.
 */
#pragma once

// The host game's record layouts, one struct per file, each field at its byte offset. Fields
// without a name in the host game are named after their offset; the module only writes the
// values it is told to write into them. Each struct's kFields table names its fields for the
// dump; FieldTableIsSound (record.h) holds the rules of the table.

#include <cstdint>

#include "hoststore/record.h"

namespace kald {

// Owner codes of ships, planets and sector defences: above 0 a user, -(10 + c) corporation c.
constexpr std::int16_t CorpOwnerCode(int corp) {
  // Corporation 3 gives -13; the cast fits the code into the 16-bit Owner fields.
  return static_cast<std::int16_t>(-(10 + corp));
}
// The corporation an owner code names, or 0 when it names none.
constexpr int CorpOfOwnerCode(std::int16_t code) {
  // -13 gives 3; codes -1 to -10 and every user number give 0, and CorpOwnerCode(0), which is -10,
  // also maps back to 0.
  return code <= -11 ? -code - 10 : 0;
}

// 354 bytes; only the listed offsets have names, and bytes between them, such as 126 and 135,
// belong to no field.
struct GameConfig : Record<354> {
  // DeleteUser copies this into a deleted user's PlayDay.
  static constexpr Int16Field<61> StartDay{};
  static constexpr Int16Field<124> MaxSectors{};
  static constexpr Int16Field<127> MaxUsers{};
  static constexpr Int16Field<129> MaxShips{};
  static constexpr Int16Field<131> MaxPorts{};
  static constexpr Int16Field<133> MaxPlanets{};
  static constexpr Int16Field<136> HostTurnsPerDay{};
  static constexpr Int16Field<148> Today{};
  // One-byte limits, unlike the 16-bit maxima above.
  static constexpr ByteField<161> MaxPlanetsPerSector{};
  static constexpr ByteField<162> MaxCorpMembers{};
  // IsFedSpace counts each of these three sectors as Federation space, in addition to sectors
  // 1..10.
  static constexpr Int16Field<201> SpecialSector1{};
  static constexpr Int16Field<203> SpecialSector2{};
  static constexpr Int16Field<205> SpecialSector3{};
  static constexpr Int16Field<308> DeathDelay{};

  // In ascending offset, with one entry per named field; the dump takes its names from here.
  static constexpr auto kFields = std::tuple{Named{"StartDay", StartDay},
                                             Named{"MaxSectors", MaxSectors},
                                             Named{"MaxUsers", MaxUsers},
                                             Named{"MaxShips", MaxShips},
                                             Named{"MaxPorts", MaxPorts},
                                             Named{"MaxPlanets", MaxPlanets},
                                             Named{"HostTurnsPerDay", HostTurnsPerDay},
                                             Named{"Today", Today},
                                             Named{"MaxPlanetsPerSector", MaxPlanetsPerSector},
                                             Named{"MaxCorpMembers", MaxCorpMembers},
                                             Named{"SpecialSector1", SpecialSector1},
                                             Named{"SpecialSector2", SpecialSector2},
                                             Named{"SpecialSector3", SpecialSector3},
                                             Named{"DeathDelay", DeathDelay}};
};
// Fails the build when the table breaks FieldTableIsSound's rules.
static_assert(FieldTableIsSound<GameConfig>());

// 1426 bytes, with the last field ending at byte 1425; UserInUse reads Active and both names.
struct UserRecord : Record<1426> {
  // Name takes bytes 0..40 and LoginName takes 42..82.
  static constexpr StrField<0, 41> Name{};
  static constexpr StrField<42, 41> LoginName{};
  // DeleteUser resets PlayDay to StartDay and zeroes DeadFlag and Turns.
  static constexpr Int16Field<84> PlayDay{};
  static constexpr Int16Field<86> DeadFlag{};
  static constexpr Int16Field<88> Turns{};
  static constexpr BytesField<90, 3> Bytes90{};
  // One bit per sector, 625 × 8 = 5000, in the layout that SectorExplored describes.
  static constexpr BytesField<93, 625> Explored{};
  // The same size as Explored, at 718..1342; DeleteUser clears both.
  static constexpr BytesField<718, 625> Bitmap718{};
  // Three 8-byte doubles sit at 1343, 1353 and 1363, each followed by a 16-bit field, and then
  // come 30 bytes up to 1400.
  static constexpr DoubleField<1343> Double1343{};
  static constexpr Int16Field<1351> Int1351{};
  static constexpr DoubleField<1353> Double1353{};
  static constexpr Int16Field<1361> Int1361{};
  static constexpr DoubleField<1363> Double1363{};
  static constexpr BytesField<1371, 30> Bytes1371{};
  // Sector is the first field of Tail1401.
  static constexpr Int16Field<1401> Sector{};
  static constexpr ByteField<1403> Deaths{};
  static constexpr ByteField<1404> Corp{};
  static constexpr ByteField<1405> Active{};
  static constexpr Int16Field<1406> Int1406{};
  static constexpr Int16Field<1408> Int1408{};
  static constexpr Int32Field<1410> Alignment{};
  static constexpr Int32Field<1414> Experience{};
  static constexpr Int16Field<1418> Ship{};
  // Six bytes, 1420..1425, the end of the record.
  static constexpr Real6Field<1420> Real1420{};
  // From Sector to the end of the record: cleared when the user is deleted.
  static constexpr BytesField<1401, 25> Tail1401{};

  static constexpr auto kFields = std::tuple{Named{"Name", Name},
                                             Named{"LoginName", LoginName},
                                             Named{"PlayDay", PlayDay},
                                             Named{"DeadFlag", DeadFlag},
                                             Named{"Turns", Turns},
                                             Named{"Bytes90", Bytes90},
                                             Named{"Explored", Explored},
                                             Named{"Bitmap718", Bitmap718},
                                             Named{"Double1343", Double1343},
                                             Named{"Int1351", Int1351},
                                             Named{"Double1353", Double1353},
                                             Named{"Int1361", Int1361},
                                             Named{"Double1363", Double1363},
                                             Named{"Bytes1371", Bytes1371},
                                             Named{"Sector", Sector},
                                             Named{"Deaths", Deaths},
                                             Named{"Corp", Corp},
                                             Named{"Active", Active},
                                             Named{"Int1406", Int1406},
                                             Named{"Int1408", Int1408},
                                             Named{"Alignment", Alignment},
                                             Named{"Experience", Experience},
                                             Named{"Ship", Ship},
                                             Named{"Real1420", Real1420}};
  // Tail1401 overlaps Sector through Real1420, so it stays out of kFields and is listed here.
  static constexpr auto kSpans = std::tuple{Tail1401};
};
static_assert(FieldTableIsSound<UserRecord>());

// 156 bytes; the three strings end at 86, and Fields88 covers 88..155.
struct ShipRecord : Record<156> {
  static constexpr StrField<0, 45> Name{};
  static constexpr StrField<46, 30> Registered{};
  static constexpr StrField<77, 10> Password{};
  // ShipInUse treats a ship as occupied only when Status is 1 and Sector is nonzero.
  static constexpr ByteField<88> Status{};
  static constexpr Int32Field<89> Shields{};
  static constexpr Int32Field<93> Fighters{};
  static constexpr ByteField<97> Holds{};
  static constexpr ByteField<98> EmptyHolds{};
  static constexpr ByteField<99> FuelOre{};
  static constexpr ByteField<100> Organics{};
  static constexpr ByteField<101> Equipment{};
  // A Sector of 0 makes ShipInUse treat the ship as unused even when Status is 1.
  static constexpr Int16Field<102> Sector{};
  static constexpr Int16Field<104> Int104{};  // a ship is attacked only when this is 0
  // An owner code: a user number above 0, or CorpOwnerCode for a corporation.
  static constexpr Int16Field<106> Owner{};
  static constexpr Int32Field<108> Int108{};
  // A single byte, so any byte value may appear, while kShipClasses has 20 entries; FindShipClass
  // returns nullptr for anything outside 0..19.
  static constexpr ByteField<112> Class{};
  static constexpr ByteField<113> Byte113{};
  static constexpr ByteField<114> Byte114{};
  static constexpr ByteField<115> Byte115{};
  static constexpr ByteField<116> Cloaked{};
  static constexpr ByteField<117> Byte117{};
  static constexpr ByteField<118> Byte118{};
  static constexpr ByteField<119> Mines{};
  static constexpr ByteField<120> Byte120{};
  // Six bytes, 121..126, ahead of Kills at 127.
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
  // Three bytes, 153..155, end the record.
  static constexpr BytesField<153, 3> Bytes153{};
  // Every field behind the three strings: cleared when the ship is deleted.
  static constexpr BytesField<88, 68> Fields88{};

  static constexpr auto kFields =
      std::tuple{Named{"Name", Name},           Named{"Registered", Registered},
                 Named{"Password", Password},   Named{"Status", Status},
                 Named{"Shields", Shields},     Named{"Fighters", Fighters},
                 Named{"Holds", Holds},         Named{"EmptyHolds", EmptyHolds},
                 Named{"FuelOre", FuelOre},     Named{"Organics", Organics},
                 Named{"Equipment", Equipment}, Named{"Sector", Sector},
                 Named{"Int104", Int104},       Named{"Owner", Owner},
                 Named{"Int108", Int108},       Named{"Class", Class},
                 Named{"Byte113", Byte113},     Named{"Byte114", Byte114},
                 Named{"Byte115", Byte115},     Named{"Cloaked", Cloaked},
                 Named{"Byte117", Byte117},     Named{"Byte118", Byte118},
                 Named{"Mines", Mines},         Named{"Byte120", Byte120},
                 Named{"Bytes121", Bytes121},   Named{"Kills", Kills},
                 Named{"Int129", Int129},       Named{"Photons", Photons},
                 Named{"Byte132", Byte132},     Named{"Corbomite", Corbomite},
                 Named{"Int135", Int135},       Named{"MineDisruptors", MineDisruptors},
                 Named{"Byte139", Byte139},     Named{"Byte140", Byte140},
                 Named{"Byte141", Byte141},     Named{"LimpetOwner", LimpetOwner},
                 Named{"Bytes144", Bytes144},   Named{"Byte152", Byte152},
                 Named{"Bytes153", Bytes153}};
  // Fields88 overlaps every field from Status on, so it is kept apart from kFields.
  static constexpr auto kSpans = std::tuple{Fields88};
};
static_assert(FieldTableIsSound<ShipRecord>());

// 172 bytes: two 41-byte strings, then Fields84 over the rest, 84..171.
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
  // InUse (123) and Sector (121..122) together decide PlanetInUse.
  static constexpr ByteField<123> InUse{};
  static constexpr Int16Field<124> CitadelDays{};
  // An owner code, as for ships.
  static constexpr Int16Field<126> Owner{};
  static constexpr WordField<128> ShieldLevel{};
  // Eight bytes, 130..137.
  static constexpr DoubleField<130> CitadelCredits{};
  static constexpr Int16Field<138> Int138{};
  static constexpr ByteField<140> Byte140{};
  // 31 bytes, 141..171, end the record.
  static constexpr BytesField<141, 31> Bytes141{};
  // Every field from the first day number to the end: cleared when the planet is deleted.
  static constexpr BytesField<84, 88> Fields84{};

  static constexpr auto kFields = std::tuple{Named{"Name", Name},
                                             Named{"CorpName", CorpName},
                                             Named{"Day84", Day84},
                                             Named{"Day86", Day86},
                                             Named{"ColonistsOre", ColonistsOre},
                                             Named{"ColonistsOrganics", ColonistsOrganics},
                                             Named{"ColonistsEquipment", ColonistsEquipment},
                                             Named{"FuelOre", FuelOre},
                                             Named{"Organics", Organics},
                                             Named{"Equipment", Equipment},
                                             Named{"MilitaryReaction", MilitaryReaction},
                                             Named{"AtmosphereQuasar", AtmosphereQuasar},
                                             Named{"SectorQuasar", SectorQuasar},
                                             Named{"Type", Type},
                                             Named{"Fighters", Fighters},
                                             Named{"Citadel", Citadel},
                                             Named{"Sector", Sector},
                                             Named{"InUse", InUse},
                                             Named{"CitadelDays", CitadelDays},
                                             Named{"Owner", Owner},
                                             Named{"ShieldLevel", ShieldLevel},
                                             Named{"CitadelCredits", CitadelCredits},
                                             Named{"Int138", Int138},
                                             Named{"Byte140", Byte140},
                                             Named{"Bytes141", Bytes141}};
  // Fields84 overlaps every field from Day84 on, so it is kept apart from kFields.
  static constexpr auto kSpans = std::tuple{Fields84};
};
static_assert(FieldTableIsSound<PlanetRecord>());

// 128 bytes; Int120 ends at 121, leaving 122..127 unnamed, and bytes 107..112 between Limpets and
// MineOwner also have no name.
struct SectorRecord : Record<128> {
  static constexpr StrField<0, 41> Nebula{};
  static constexpr StrField<42, 41> Beacon{};
  // Six 16-bit entries at 84..95; PortNumber follows at 96.
  static constexpr NumArrayField<std::int16_t, 84, 6> Warps{};  // slots 1..6 are entries 0..5
  // Taken from the array, so Warp, SetWarp and WarpCount follow its length.
  static constexpr int kWarpSlots = static_cast<int>(Warps.count);
  static constexpr Int16Field<96> PortNumber{};
  static constexpr ByteField<98> NavHaz{};
  static constexpr Int32Field<99> Fighters{};
  // Sector defence owners such as this one and MineOwner take the owner codes defined above.
  static constexpr Int16Field<103> FighterOwner{};
  static constexpr ByteField<105> Armids{};
  static constexpr ByteField<106> Limpets{};
  static constexpr Int16Field<113> MineOwner{};
  static constexpr ByteField<115> FighterMode{};
  static constexpr Int16Field<116> Int116{};
  static constexpr Int16Field<118> Int118{};
  static constexpr Int16Field<120> Int120{};

  static constexpr auto kFields = std::tuple{Named{"Nebula", Nebula},
                                             Named{"Beacon", Beacon},
                                             Named{"Warps", Warps},
                                             Named{"PortNumber", PortNumber},
                                             Named{"NavHaz", NavHaz},
                                             Named{"Fighters", Fighters},
                                             Named{"FighterOwner", FighterOwner},
                                             Named{"Armids", Armids},
                                             Named{"Limpets", Limpets},
                                             Named{"MineOwner", MineOwner},
                                             Named{"FighterMode", FighterMode},
                                             Named{"Int116", Int116},
                                             Named{"Int118", Int118},
                                             Named{"Int120", Int120}};

  // Warp slot k (1..6); 0 for any other k.
  std::int16_t Warp(int k) const {
    // Warp(0) or Warp(7) reads 0, the same as an empty slot.
    if (k < 1 || k > kWarpSlots) return 0;
    return get(Warps, static_cast<std::size_t>(k - 1));
  }
  void SetWarp(int k, std::int16_t sector) {
    // An out-of-range slot is ignored, with no sign to the caller.
    if (k < 1 || k > kWarpSlots) return;
    set(Warps, static_cast<std::size_t>(k - 1), sector);
  }
};
static_assert(FieldTableIsSound<SectorRecord>());

// 120 bytes; only the name and the status byte have names.
struct PortRecord : Record<120> {
  // The width of the name is the host's; reading stops before the status byte.
  static constexpr StrField<0, 104> Name{};
  // PortOpen treats exactly the value 1 as open.
  static constexpr ByteField<105> Status{};

  static constexpr auto kFields = std::tuple{Named{"Name", Name}, Named{"Status", Status}};
};
static_assert(FieldTableIsSound<PortRecord>());

// 110 bytes, with Int106 ending at 109.
struct CorpRecord : Record<110> {
  // CorpInUse needs both Name and CeoName to be non-empty.
  static constexpr StrField<0, 41> Name{};
  static constexpr StrField<42, 41> CeoName{};
  // Eight characters at 84..91; DeleteCorp fills them with spaces.
  static constexpr StrField<84, 8> Created{};
  static constexpr StrField<93, 8> Password{};
  static constexpr Int32Field<102> Int102{};
  static constexpr Int32Field<106> Int106{};

  static constexpr auto kFields =
      std::tuple{Named{"Name", Name},         Named{"CeoName", CeoName}, Named{"Created", Created},
                 Named{"Password", Password}, Named{"Int102", Int102},   Named{"Int106", Int106}};
};
static_assert(FieldTableIsSound<CorpRecord>());

// 186 bytes: a 160-byte text, two 16-bit fields, then the time and date strings.
struct MessageRecord : Record<186> {
  static constexpr StrField<0, 160> Text{};
  // A little-endian 16-bit field, the width-2 kind of key that RecordIndex reads.
  static constexpr Int16Field<161> ToUser{};
  static constexpr Int16Field<163> FromCode{};
  static constexpr StrField<165, 11> Time{};
  static constexpr StrField<177, 8> Date{};

  static constexpr auto kFields =
      std::tuple{Named{"Text", Text}, Named{"ToUser", ToUser}, Named{"FromCode", FromCode},
                 Named{"Time", Time}, Named{"Date", Date}};
};
static_assert(FieldTableIsSound<MessageRecord>());

// 182 bytes; this is the MessageRecord layout without ToUser and FromCode, so Time and Date start
// 4 bytes earlier, at 161 and 173.
struct JournalRecord : Record<182> {
  static constexpr StrField<0, 160> Text{};
  static constexpr StrField<161, 11> Time{};
  static constexpr StrField<173, 8> Date{};

  static constexpr auto kFields =
      std::tuple{Named{"Text", Text}, Named{"Time", Time}, Named{"Date", Date}};
};
static_assert(FieldTableIsSound<JournalRecord>());

}  // namespace kald
