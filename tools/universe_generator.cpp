/*
 * Builds a complete host universe from a seed, and can later add extra records to one. Generator
 * runs a fixed sequence of steps, all drawing from one Random, so changing the order of steps or
 * the number of draws in any of them changes every later value for the same seed. Later steps read
 * state left by earlier ones: specials_ feeds IsFedSpace and ReserveLanes, reserved_ keeps the
 * clear nebulae off the lanes, and planetFree_ keeps players and planets out of them. Grower
 * appends records after the generated ones from a separate Random, and raises the matching Max
 * counts in the config.
 */
#include <algorithm>
#include <array>
#include <deque>
#include <numeric>
#include <string>

#include "hoststore/nebula_names.h"
#include "hoststore/planet_tables.h"
#include "hoststore/ship_classes.h"
#include "runtime/random.h"
#include "universe.h"

namespace kald::tools {

namespace {

// Record counts below also become the config's Max values. Each vector gets one extra element
// because record 0 is kept.
constexpr int kMaxUsers = 50;
constexpr int kMaxShips = 100;
constexpr int kMaxPlanets = 100;
constexpr int kCorpRecords = 51;  // records 0 to 50
// Marks a sector the breadth-first search has not reached; it is far above any real jump count for
// at most 5000 sectors.
constexpr int kUnreached = 1 << 30;

constexpr std::array<std::string_view, 8> kPlayers = {
    "Captain Reyes", "Mira Okonkwo", "Dax Holloway", "Sable Quinn",
    "Ivo Marchetti", "Tamsin Vale",  "Jonah Kettle", "Nadia Brandt"};
// Record number of each player's corporation (0 none); corporation 1's CEO is player 1,
// corporation 2's player 4.
constexpr std::array<int, 8> kPlayerCorps = {1, 1, 1, 2, 2, 0, 0, 0};
constexpr std::array<std::string_view, 2> kCorpNames = {"Free Traders Guild",
                                                        "Black Star Syndicate"};
constexpr std::array<std::string_view, 12> kSyllables = {"Al",  "Bre", "Cor", "Dun", "Es", "Far",
                                                         "Gal", "Hy",  "Ix",  "Jor", "Ka", "Lum"};

// Keeps the last two decimal digits and pads with a zero, e.g. 7 gives "07" and 123 gives "23".
std::string TwoDigits(int value) {
  std::string digits = std::to_string(value % 100);
  return digits.size() < 2 ? "0" + digits : digits;
}

class Generator {
 public:
  // Out-of-range sector counts are clamped rather than rejected: 10 becomes 20 and 9000 becomes
  // 5000.
  explicit Generator(const UniverseOptions& options)
      : sectorCount_(std::clamp(options.sectors, kMinUniverseSectors, kMaxUniverseSectors)),
        random_(options.seed) {}

  Universe Run() {
    MakeConfig();
    // One element per sector plus an unused element 0, so a sector number can be used directly as
    // an index.
    u_.sectors.resize(static_cast<std::size_t>(sectorCount_) + 1);
    BuildWarps();
    ChooseSpecialSectors();
    ReserveLanes();
    NameNebulae();
    PlacePorts();
    MakeCorporations();
    MakePlayers();
    PlacePlanets();
    DeployDefences();
    WriteMessages();
    return std::move(u_);
  }

 private:
  // AnySector relies on R(n) staying below n to give sectors 1..sectorCount_.
  int R(int n) { return random_(n); }
  int AnySector() { return 1 + R(sectorCount_); }
  SectorRecord& Sector(int s) { return u_.sectors[static_cast<std::size_t>(s)]; }
  std::int16_t Today() const { return u_.config.get(GameConfig::Today); }
  // Until ChooseSpecialSectors runs, specials_ holds zeros, which no sector number matches, so
  // only 1..10 count.
  bool IsFedSpace(int s) const {
    return s <= 10 || s == specials_[0] || s == specials_[1] || s == specials_[2];
  }

  void MakeConfig() {
    GameConfig& c = u_.config;
    std::int16_t today = static_cast<std::int16_t>(2000 + R(1000));
    c.set(GameConfig::Today, today);
    c.set(GameConfig::StartDay, static_cast<std::int16_t>(today - 30));
    c.set(GameConfig::MaxSectors, static_cast<std::int16_t>(sectorCount_));
    c.set(GameConfig::MaxUsers, kMaxUsers);
    c.set(GameConfig::MaxShips, kMaxShips);
    c.set(GameConfig::MaxPlanets, kMaxPlanets);
    // Ports scale with the universe: 1000 sectors give 400 ports, and 20 sectors give 8.
    c.set(GameConfig::MaxPorts, static_cast<std::int16_t>(std::max(3, sectorCount_ * 2 / 5)));
    c.set(GameConfig::HostTurnsPerDay, 250);
    c.set(GameConfig::MaxPlanetsPerSector, 5);
    c.set(GameConfig::MaxCorpMembers, 5);
    c.set(GameConfig::DeathDelay, 1);
  }

  // Warps are packed from slot 1 by AddWarp, so the first zero slot ends the list and the count is
  // also the last used slot.
  int WarpCountOf(int s) {
    int count = 0;
    while (count < SectorRecord::kWarpSlots && Sector(s).Warp(count + 1) != 0)
      ++count;
    return count;
  }

  bool HasWarp(int from, int to) {
    for (int k = 1; k <= SectorRecord::kWarpSlots; ++k) {
      if (Sector(from).Warp(k) == to) return true;
    }
    return false;
  }

  // Refuses self-warps, full sectors and duplicates. On success the warp takes the next free slot,
  // keeping the slots packed.
  bool AddWarp(int from, int to) {
    int used = WarpCountOf(from);
    if (from == to || used >= SectorRecord::kWarpSlots || HasWarp(from, to)) return false;
    Sector(from).SetWarp(used + 1, static_cast<std::int16_t>(to));
    return true;
  }

  // Capping both ends at 6 warps leaves spare slots for the one-way warps added later. If b
  // already warps to a, the second AddWarp refuses the duplicate, so the call returns false even
  // though both directions then exist.
  bool AddTwoWay(int a, int b) {
    if (a == b || HasWarp(a, b) || WarpCountOf(a) >= 6 || WarpCountOf(b) >= 6) return false;
    return AddWarp(a, b) && AddWarp(b, a);
  }

  // A tree of two-way warps joins every sector (strongly connected whatever is added after);
  // extra two-way and one-way warps make loops. Leaves of the tree that get nothing more stay
  // dead ends with one warp.
  void BuildWarps() {
    for (int s = 2; s <= sectorCount_; ++s) {
      bool joined = false;
      for (int attempt = 0; attempt < 20 && !joined; ++attempt) {
        // Joins s to one of up to 8 sectors just before it. For s = 5, R(4) gives sectors 1..4;
        // for s = 20, R(8) gives 12..19.
        joined = AddTwoWay(s, std::max(1, s - 1 - R(std::min(s - 1, 8))));
      }
      // Fallback scan from s-1 downward. Sector s-1 has gained no warps since its own join, so it
      // normally accepts.
      for (int p = s - 1; p >= 1 && !joined; --p)
        joined = AddTwoWay(s, p);
    }
    // About 4/5 as many extra warps as sectors are tried, e.g. 800 for 1000 sectors. Refused
    // additions are simply dropped.
    for (int extra = 0; extra < sectorCount_ * 4 / 5; ++extra) {
      int a = AnySector();
      // One time in four the far end is anywhere; otherwise it lies within 20 sectors of a,
      // clamped to 1..sectorCount_.
      int b = R(4) == 0 ? AnySector() : std::clamp(a + R(41) - 20, 1, sectorCount_);
      if (WarpCountOf(a) == 1 && R(2) == 0) continue;  // keep some dead ends
      // One extra warp in three is one-way, which makes some courses differ by direction.
      if (R(3) == 0) {
        AddWarp(a, b);
      } else {
        AddTwoWay(a, b);
      }
    }
  }

  void ChooseSpecialSectors() {
    for (int k = 0; k < 3; ++k) {
      int s;
      do {
        // Picks from 11..sectorCount_, so special sectors never fall in 1..10. The zeros still in
        // specials_ never match, and the minimum of 20 sectors always leaves three distinct
        // choices.
        s = 11 + R(sectorCount_ - 10);
      } while (std::find(specials_.begin(), specials_.end(), s) != specials_.end());
      specials_[static_cast<std::size_t>(k)] = s;
    }
    u_.config.set(GameConfig::SpecialSector1, static_cast<std::int16_t>(specials_[0]));
    u_.config.set(GameConfig::SpecialSector2, static_cast<std::int16_t>(specials_[1]));
    u_.config.set(GameConfig::SpecialSector3, static_cast<std::int16_t>(specials_[2]));
  }

  // Breadth-first jump counts from `from`. With reverse set, it walks incoming warps instead, so
  // dist[s] is the number of jumps from s to `from`. Sectors never reached keep kUnreached.
  std::vector<int> Distances(int from, bool reverse) {
    std::vector<std::vector<int>> incoming;
    if (reverse) {
      incoming.resize(u_.sectors.size());
      for (int s = 1; s <= sectorCount_; ++s) {
        for (int k = 1; k <= WarpCountOf(s); ++k) {
          // Builds the reverse adjacency lists that the reverse search walks.
          incoming[static_cast<std::size_t>(Sector(s).Warp(k))].push_back(s);
        }
      }
    }
    std::vector<int> dist(u_.sectors.size(), kUnreached);
    std::deque<int> queue{from};
    dist[static_cast<std::size_t>(from)] = 0;
    while (!queue.empty()) {
      int s = queue.front();
      queue.pop_front();
      auto visit = [&](int next) {
        if (dist[static_cast<std::size_t>(next)] != kUnreached) return;
        dist[static_cast<std::size_t>(next)] = dist[static_cast<std::size_t>(s)] + 1;
        queue.push_back(next);
      };
      if (reverse) {
        for (int next : incoming[static_cast<std::size_t>(s)])
          visit(next);
      } else {
        for (int k = 1; k <= WarpCountOf(s); ++k)
          visit(Sector(s).Warp(k));
      }
    }
    return dist;
  }

  // Every sector on any shortest course between sector 1 and the special sectors: a superset
  // of the space lanes, which the planet-free nebulae keep clear of.
  void ReserveLanes() {
    // Sector 1 plus the three special sectors. The code runs 8 searches, one forward and one
    // reverse for each end.
    std::array<int, 4> ends = {1, specials_[0], specials_[1], specials_[2]};
    std::vector<std::vector<int>> from, to;
    for (int e : ends) {
      from.push_back(Distances(e, false));
      to.push_back(Distances(e, true));
    }
    reserved_.assign(u_.sectors.size(), false);
    for (int s = 1; s <= sectorCount_; ++s) {
      reserved_[static_cast<std::size_t>(s)] = IsFedSpace(s);
      for (std::size_t a = 0; a < ends.size(); ++a) {
        for (std::size_t b = 0; b < ends.size(); ++b) {
          auto at = static_cast<std::size_t>(s);
          // s lies on a shortest course from end a to end b exactly when the jumps from a to s
          // plus the jumps from s to b equal the jumps from a to b. For example, if a reaches b in
          // 5 jumps, and s is 2 jumps from a and 3 from b, then s is reserved. Every ordered pair
          // is checked, so courses in both directions count.
          if (a != b && from[a][at] + to[b][at] == from[a][static_cast<std::size_t>(ends[b])]) {
            reserved_[at] = true;
          }
        }
      }
    }
  }

  // Nebulae grow outward from a seed sector over warps. The first half keep clear of FedSpace
  // and the lanes and get no planets, so the race always finds a home.
  void NameNebulae() {
    std::vector<std::size_t> names(kNebulaNames.size());
    // A Fisher-Yates shuffle of name indices, so each nebula takes a different name.
    std::iota(names.begin(), names.end(), 0);
    for (std::size_t i = names.size() - 1; i > 0; --i) {
      std::swap(names[i], names[static_cast<std::size_t>(R(static_cast<int>(i) + 1))]);
    }
    // 1000 sectors give 12 nebulae, of which the first 6 are clear. The count never drops below 4
    // or rises above 24.
    int count = std::clamp(sectorCount_ / 80, 4, 24);
    int clearWanted = (count + 1) / 2;
    int clearMade = 0;
    for (int k = 0; k < count; ++k) {
      bool clear = clearMade < clearWanted;
      std::string_view name = kNebulaNames[names[static_cast<std::size_t>(k)]];
      int seed = 0;
      // The seed must not already be in a nebula, and a clear nebula must not start on a reserved
      // sector. After 500 failed draws the nebula is skipped.
      for (int attempt = 0; attempt < 500 && seed == 0; ++attempt) {
        int s = AnySector();
        if (Sector(s).get(SectorRecord::Nebula).empty() &&
            !(clear && reserved_[static_cast<std::size_t>(s)])) {
          seed = s;
        }
      }
      if (seed == 0) continue;
      // The target size is 4 plus up to 19, e.g. 4..23 for 1000 sectors; 20 sectors give only
      // 4..5.
      GrowNebula(seed, name, 4 + R(std::min(20, sectorCount_ / 10)), clear);
      // A skipped clear nebula does not count, so the next nebula is still made clear.
      if (clear) ++clearMade;
    }
  }

  // Breadth-first growth. Only sectors that were actually named pass on their warps, so each
  // nebula stays warp-connected to its seed. If the frontier runs out early, the nebula ends
  // smaller than size.
  void GrowNebula(int seed, std::string_view name, int size, bool clear) {
    std::deque<int> queue{seed};
    int grown = 0;
    while (!queue.empty() && grown < size) {
      int s = queue.front();
      queue.pop_front();
      // A sector may be queued more than once or already belong to another nebula; this check
      // skips both cases.
      if (!Sector(s).get(SectorRecord::Nebula).empty()) continue;
      if (clear && reserved_[static_cast<std::size_t>(s)]) continue;
      Sector(s).set(SectorRecord::Nebula, name);
      if (clear) planetFree_.push_back(s);
      ++grown;
      for (int k = 1; k <= WarpCountOf(s); ++k)
        queue.push_back(Sector(s).Warp(k));
    }
  }

  bool IsPlanetFree(int s) const {
    return std::find(planetFree_.begin(), planetFree_.end(), s) != planetFree_.end();
  }

  // Later syllables have their first letter lowered by adding 32. Every entry starts with an ASCII
  // capital, so "Gal" followed by "Ix" gives "Galix".
  std::string MadeUpName(int syllables) {
    std::string name;
    for (int i = 0; i < syllables; ++i) {
      std::string_view part = kSyllables[static_cast<std::size_t>(R(kSyllables.size()))];
      name += i == 0
                  ? std::string(part)
                  : std::string(1, static_cast<char>(part[0] + 32)) + std::string(part.substr(1));
    }
    return name;
  }

  void PlacePorts() {
    int count = u_.config.get(GameConfig::MaxPorts);
    u_.ports.resize(static_cast<std::size_t>(count) + 1);
    for (int p = 1; p <= count; ++p) {
      // Port 1 is always Sol in sector 1, which is still free because it is placed first.
      int s = p == 1 ? 1 : AnySector();
      for (int attempt = 0; attempt < 50 && Sector(s).get(SectorRecord::PortNumber) != 0;
           ++attempt) {
        s = AnySector();
      }
      PortRecord& port = u_.ports[static_cast<std::size_t>(p)];
      port.set(PortRecord::Name, p == 1 ? std::string("Sol") : MadeUpName(2 + R(2)));
      port.set(PortRecord::Status, 1);
      // If all 50 draws hit sectors that already have ports, the record is still filled but no
      // sector points to it.
      if (Sector(s).get(SectorRecord::PortNumber) == 0) {
        Sector(s).set(SectorRecord::PortNumber, static_cast<std::int16_t>(p));
      }
    }
  }

  std::string DateText() {
    // Three two-digit fields, in the ranges 1..12, 1..28 and 90..99.
    return TwoDigits(1 + R(12)) + "/" + TwoDigits(1 + R(28)) + "/" + TwoDigits(90 + R(10));
  }

  void MakeCorporations() {
    // Only records 1 and 2 are filled; record 0 and records 3..50 stay zero.
    u_.corps.resize(kCorpRecords);
    for (std::size_t c = 0; c < kCorpNames.size(); ++c) {
      CorpRecord& corp = u_.corps[c + 1];
      corp.set(CorpRecord::Name, kCorpNames[c]);
      // The CEOs are players 1 and 4, matching kPlayerCorps.
      corp.set(CorpRecord::CeoName, kPlayers[c == 0 ? 0 : 3]);
      corp.set(CorpRecord::Created, DateText());
      corp.set(CorpRecord::Password, "pw" + std::to_string(1000 + R(9000)));
    }
  }

  // A sector outside FedSpace 1..10 and the planet-free nebulae (any sector, in a universe
  // too small to have one).
  int OrdinarySector() {
    for (int attempt = 0; attempt < 1000; ++attempt) {
      int s = AnySector();
      // Special sectors can be returned, since they lie above 10 and are kept out of planet-free
      // nebulae.
      if (!IsPlanetFree(s) && s > 10) return s;
    }
    // Reached only when 1000 draws all fail; the returned sector may then lie in FedSpace or a
    // clear nebula.
    return AnySector();
  }

  void MakePlayers() {
    u_.users.resize(kMaxUsers + 1);
    u_.ships.resize(kMaxShips + 1);
    for (std::size_t i = 0; i < kPlayers.size(); ++i) {
      // Player n owns user record n and ship record n. Records 9 and up stay empty.
      int n = static_cast<int>(i) + 1;
      int sector = i == 0 ? 1 : OrdinarySector();
      UserRecord& user = u_.users[static_cast<std::size_t>(n)];
      std::string login(kPlayers[i]);
      std::transform(login.begin(), login.end(), login.begin(),
                     [](char c) { return c == ' ' ? '_' : static_cast<char>(c | 0x20); });
      user.set(UserRecord::Name, kPlayers[i]);
      user.set(UserRecord::LoginName, login);
      user.set(UserRecord::Active, 1);
      user.set(UserRecord::PlayDay, Today());
      user.set(UserRecord::Turns, static_cast<std::int16_t>(50 + R(200)));
      user.set(UserRecord::Sector, static_cast<std::int16_t>(sector));
      user.set(UserRecord::Corp, static_cast<std::uint8_t>(kPlayerCorps[i]));
      user.set(UserRecord::Alignment, R(2001) - 1000);
      user.set(UserRecord::Experience, R(5000));
      user.set(UserRecord::Ship, static_cast<std::int16_t>(n));
      // Marks the starting sector explored in a bitmap, with sector s at byte (s-1)/8 and most
      // significant bit first. Sector 1 sets 0x80 in byte 0; sector 10 sets 0x40 in byte 1.
      user.bytes[UserRecord::Explored.offset + static_cast<std::size_t>(sector - 1) / 8] |=
          static_cast<std::uint8_t>(0x80 >> ((sector - 1) % 8));
      MakeShip(n, sector);
    }
  }

  void MakeShip(int n, int sector) {
    int shipClass = 1 + R(19);
    // Dereferences the lookup without a check, so every class number from 1 to 19 must be in the
    // ship class table.
    const ShipClass& entry = *FindShipClass(shipClass);
    ShipRecord& ship = u_.ships[static_cast<std::size_t>(n)];
    ship.set(ShipRecord::Name, "ISS " + MadeUpName(2));
    ship.set(ShipRecord::Registered, DateText() + " 10:1" + std::to_string(R(10)) + ":00 AM");
    ship.set(ShipRecord::Status, 1);
    ship.set(ShipRecord::Class, static_cast<std::uint8_t>(shipClass));
    ship.set(ShipRecord::Sector, static_cast<std::int16_t>(sector));
    ship.set(ShipRecord::Owner, static_cast<std::int16_t>(n));
    // Shields and fighters land between half and the full class value. A class with 400 shields
    // gives 200..400.
    ship.set(ShipRecord::Shields, entry.shields / 2 + R(entry.shields / 2 + 1));
    ship.set(ShipRecord::Fighters, entry.fighters / 2 + R(entry.fighters / 2 + 1));
    ship.set(ShipRecord::Holds, entry.holds);
    ship.set(ShipRecord::EmptyHolds, entry.holds);
    ship.set(ShipRecord::Mines, entry.armids);
    ship.set(ShipRecord::Photons, entry.photons);
    ship.set(ShipRecord::Cloaked, R(5) == 0 ? 1 : 0);
  }

  std::int16_t AnyOwner() {
    // Draws 0..9. Values 0..7 map to players 1..8, and 8 and 9 map to the owner codes of
    // corporations 1 and 2.
    int pick = R(static_cast<int>(kPlayers.size()) + 2);
    return pick < static_cast<int>(kPlayers.size()) ? static_cast<std::int16_t>(pick + 1)
                                                    : CorpOwnerCode(pick - 7);
  }

  void PlacePlanets() {
    u_.planets.resize(kMaxPlanets + 1);
    // At most 12 planets, and fewer in small universes: 20 sectors give 2.
    int count = std::min(12, sectorCount_ / 10);
    for (int p = 1; p <= count; ++p) {
      PlanetRecord& planet = u_.planets[static_cast<std::size_t>(p)];
      int type = R(kPlanetTypeCount);
      const PlanetLimits& limits = *FindPlanetLimits(type);
      std::int16_t owner = AnyOwner();
      planet.set(PlanetRecord::Name, MadeUpName(2) + " " + std::to_string(1 + R(9)));
      int corp = CorpOfOwnerCode(owner);
      // When the owner code maps to a corporation, the planet also carries that corporation's name
      // from kCorpNames.
      if (corp != 0)
        planet.set(PlanetRecord::CorpName, kCorpNames[static_cast<std::size_t>(corp - 1)]);
      planet.set(PlanetRecord::Day84, Today());
      planet.set(PlanetRecord::Day86, Today());
      // Each amount is drawn from 0 up to the planet type's limit, inclusive.
      planet.set(PlanetRecord::ColonistsOre, R(limits.colonistsOre + 1));
      planet.set(PlanetRecord::ColonistsOrganics, R(limits.colonistsOrganics + 1));
      planet.set(PlanetRecord::ColonistsEquipment, R(limits.colonistsEquipment + 1));
      planet.set(PlanetRecord::FuelOre, R(limits.fuelOre + 1));
      planet.set(PlanetRecord::Organics, R(limits.organics + 1));
      planet.set(PlanetRecord::Equipment, R(limits.equipment + 1));
      planet.set(PlanetRecord::Type, static_cast<std::uint8_t>(type));
      planet.set(PlanetRecord::Fighters, R(20000));
      planet.set(PlanetRecord::Citadel, static_cast<std::uint8_t>(R(5)));
      planet.set(PlanetRecord::Sector, static_cast<std::int16_t>(OrdinarySector()));
      planet.set(PlanetRecord::InUse, 1);
      planet.set(PlanetRecord::Owner, owner);
      // A whole multiple of 1000, from 0 to 999000.
      planet.set(PlanetRecord::CitadelCredits, 1000.0 * R(1000));
    }
  }

  void DeployDefences() {
    // One deployment per 20 sectors, e.g. 50 for 1000. A sector drawn twice keeps only the last
    // deployment.
    for (int k = 0; k < sectorCount_ / 20; ++k) {
      SectorRecord& sector = Sector(OrdinarySector());
      sector.set(SectorRecord::Fighters, 10 + R(5000));
      sector.set(SectorRecord::FighterOwner, AnyOwner());
      sector.set(SectorRecord::FighterMode, static_cast<std::uint8_t>(R(3)));
      if (R(2) == 0) {
        sector.set(SectorRecord::Armids, static_cast<std::uint8_t>(1 + R(50)));
        sector.set(SectorRecord::Limpets, static_cast<std::uint8_t>(R(20)));
        // The mines, laid half the time, belong to the same owner as the fighters.
        sector.set(SectorRecord::MineOwner, sector.get(SectorRecord::FighterOwner));
      }
    }
  }

  void WriteMessages() {
    u_.messages.resize(7);
    for (std::size_t n = 0; n < u_.messages.size(); ++n) {
      MessageRecord& message = u_.messages[n];
      // Record 0 is the host's own; record 3 is an emptied slot waiting for reuse.
      int to = n == 0 ? 1 : (n == 3 ? 0 : 1 + R(static_cast<int>(kPlayers.size())));
      if (n != 0) message.set(MessageRecord::Text, "~cTrade report from " + MadeUpName(2) + ".");
      message.set(MessageRecord::ToUser, static_cast<std::int16_t>(to));
      message.set(MessageRecord::Time, "08:0" + std::to_string(R(10)) + ":00 AM");
      message.set(MessageRecord::Date, DateText());
    }
    u_.journal.resize(3);
    for (JournalRecord& entry : u_.journal) {
      entry.set(JournalRecord::Text, "~G" + std::string(kPlayers[static_cast<std::size_t>(R(8))]) +
                                         "~c docked at " + MadeUpName(2) + ".");
      entry.set(JournalRecord::Time, "11:30:00 PM");
      entry.set(JournalRecord::Date, DateText());
    }
  }

  int sectorCount_;
  Random random_;
  Universe u_;
  std::array<int, 3> specials_{};
  std::vector<bool> reserved_;
  std::vector<int> planetFree_;
};

// Adds records after the generated ones, drawing from its own generator so the generated part
// stays what the seed gives without growth.
class Grower {
 public:
  // XORing the seed gives a different random stream from Generator's for the same seed, so growth
  // does not disturb the generated records.
  Grower(Universe& universe, std::uint64_t seed) : u_(universe), random_(seed ^ 0x67726f77) {
    // Candidate sectors are 11 and up with no nebula at all, not just those outside clear nebulae.
    // Special sectors are included.
    for (std::size_t s = 11; s < u_.sectors.size(); ++s) {
      if (u_.sectors[s].get(SectorRecord::Nebula).empty()) ordinary_.push_back(static_cast<int>(s));
    }
    // If every candidate is in a nebula, the last sector is used so that OrdinarySector always has
    // a choice.
    if (ordinary_.empty()) ordinary_.push_back(static_cast<int>(u_.sectors.size()) - 1);
  }

  void Run(const GrowthOptions& growth) {
    inUseOneIn_ = growth.inUseOneIn;
    // Record counts are capped at 32767, the highest value the 16-bit config fields hold. Message
    // counts are not capped.
    GrowUsers(std::min(growth.users, kMaxGrownRecords));
    GrowShips(std::min(growth.ships, kMaxGrownRecords));
    GrowPlanets(std::min(growth.planets, kMaxGrownRecords));
    GrowMessages(growth.messages);
  }

 private:
  int R(int n) { return random_(n); }
  int OrdinarySector() {
    return ordinary_[static_cast<std::size_t>(R(static_cast<int>(ordinary_.size())))];
  }
  std::int16_t AnyPlayer() {
    return static_cast<std::int16_t>(1 + R(static_cast<int>(kPlayers.size())));
  }

  void GrowUsers(int count) {
    // A count of 200 means 201 records (0..200). A count at or below the current maximum changes
    // nothing. The added records stay zero.
    if (count + 1 <= static_cast<int>(u_.users.size())) return;
    u_.users.resize(static_cast<std::size_t>(count) + 1);
    u_.config.set(GameConfig::MaxUsers, static_cast<std::int16_t>(count));
  }

  void GrowShips(int count) {
    std::size_t first = u_.ships.size();
    if (count + 1 <= static_cast<int>(first)) return;
    u_.ships.resize(static_cast<std::size_t>(count) + 1);
    u_.config.set(GameConfig::MaxShips, static_cast<std::int16_t>(count));
    for (std::size_t n = first; n < u_.ships.size(); ++n) {
      // Indexes are counted from the first added record, so with the default of 2 the first added
      // record and every second one after it are filled.
      if (!InUse(n - first)) continue;
      int shipClass = 1 + R(19);
      const ShipClass& entry = *FindShipClass(shipClass);
      ShipRecord& ship = u_.ships[n];
      ship.set(ShipRecord::Name, "ISS Drifter " + std::to_string(n));
      ship.set(ShipRecord::Status, 1);
      ship.set(ShipRecord::Class, static_cast<std::uint8_t>(shipClass));
      ship.set(ShipRecord::Sector, static_cast<std::int16_t>(OrdinarySector()));
      // Only the ship records point to their owners; the players' user records are left unchanged.
      ship.set(ShipRecord::Owner, AnyPlayer());
      ship.set(ShipRecord::Shields, R(entry.shields + 1));
      ship.set(ShipRecord::Fighters, R(entry.fighters + 1));
      ship.set(ShipRecord::Holds, entry.holds);
      ship.set(ShipRecord::EmptyHolds, entry.holds);
    }
  }

  void GrowPlanets(int count) {
    std::size_t first = u_.planets.size();
    if (count + 1 <= static_cast<int>(first)) return;
    u_.planets.resize(static_cast<std::size_t>(count) + 1);
    u_.config.set(GameConfig::MaxPlanets, static_cast<std::int16_t>(count));
    const std::int16_t today = u_.config.get(GameConfig::Today);
    for (std::size_t n = first; n < u_.planets.size(); ++n) {
      if (!InUse(n - first)) continue;
      int type = R(kPlanetTypeCount);
      const PlanetLimits& limits = *FindPlanetLimits(type);
      PlanetRecord& planet = u_.planets[n];
      planet.set(PlanetRecord::Name, "Outpost " + std::to_string(n));
      planet.set(PlanetRecord::Day84, today);
      planet.set(PlanetRecord::Day86, today);
      planet.set(PlanetRecord::ColonistsOre, R(limits.colonistsOre + 1));
      planet.set(PlanetRecord::FuelOre, R(limits.fuelOre + 1));
      planet.set(PlanetRecord::Type, static_cast<std::uint8_t>(type));
      planet.set(PlanetRecord::Fighters, R(5000));
      planet.set(PlanetRecord::Citadel, static_cast<std::uint8_t>(R(4)));
      planet.set(PlanetRecord::Sector, static_cast<std::int16_t>(OrdinarySector()));
      planet.set(PlanetRecord::InUse, 1);
      planet.set(PlanetRecord::Owner, AnyPlayer());
    }
  }

  void GrowMessages(int count) {
    std::size_t first = u_.messages.size();
    // Here count is the total number of records (0..count-1), not the highest record number. The
    // date model at record 1 exists because the generator makes 7 messages.
    if (count <= static_cast<int>(first)) return;
    u_.messages.resize(static_cast<std::size_t>(count));
    const MessageRecord& model = u_.messages[1];
    for (std::size_t n = first; n < u_.messages.size(); ++n) {
      MessageRecord& message = u_.messages[n];
      message.set(MessageRecord::Date, model.get(MessageRecord::Date));
      message.set(MessageRecord::Time, "09:00:00 AM");
      // Record numbers divisible by 10 keep only a date and time. With 100 messages, records 10,
      // 20, … 90 are left without recipient or text.
      if (n % 10 == 0) continue;  // an emptied slot
      message.set(MessageRecord::ToUser, AnyPlayer());
      message.set(MessageRecord::Text, "~cConvoy " + std::to_string(n) + " passed by.");
    }
  }

  bool InUse(std::size_t added) const {
    // A value of 1 fills every added record, 3 fills added records 0, 3, 6 and so on, and 0 or
    // less fills none.
    return inUseOneIn_ > 0 && added % static_cast<std::size_t>(inUseOneIn_) == 0;
  }

  Universe& u_;
  Random random_;
  std::vector<int> ordinary_;
  int inUseOneIn_ = 2;
};

}  // namespace

Universe GenerateUniverse(const UniverseOptions& options) {
  return Generator(options).Run();
}

void GrowUniverse(Universe& universe, const GrowthOptions& growth, std::uint64_t seed) {
  Grower(universe, seed).Run(growth);
}

}  // namespace kald::tools
