/*
 * Runs each report function once on a fresh fixture and compares what it shows, posts and journals
 * with a table of expected texts. EveryReport checks the console lines in order, then the single
 * message to kOwner with its sender code, time and date, then the single journal entry, or the
 * absence of either. Expected texts use the {C..}, {CL..}, {time} and {date} notation that
 * ReportTest::Expand resolves, so they do not depend on the colour helpers. The closing tests pin
 * down lengths: a worked example of 155 characters, and the cut at 160 for messages and journal
 * entries.
 */
#include <functional>
#include <optional>

#include "report_fixture.h"
#include "reporting/reports.h"

namespace kald::test {
namespace {

// User 2, Ann Human in the fixture; a positive owner code sends to that user alone.
constexpr std::int16_t kOwner = 2;
constexpr std::int16_t kSector = 123;

// A progress line: indent, the guillemet, the text and the closing space.
std::string Progress(std::string_view text, int indent = 6) {
  return std::string(static_cast<std::size_t>(indent), ' ') + "\xAF " + std::string(text) + " ";
}

// Shared by the reports that journal a destroyed ship.
const std::string kShipDestroyedJournal =
    Progress("Writing Ship Destroyed Message to Daily Journal...");

struct ReportCase {
  const char* name;
  // Receives the fixture's context, current player and planet; each lambda uses only what its
  // report needs.
  std::function<void(ReportContext&, const UserRecord&, const PlanetRecord&)> report;
  // Compared in full and in order; empty for a report that shows nothing.
  std::vector<std::string> lines;
  std::optional<std::string> message;  // in the notation of report_fixture.h
  // The expected FromCode, checked only when a message is expected.
  std::int16_t senderCode = 0;
  // nullopt means no journal entry may be written.
  std::optional<std::string> journal;
};

const std::vector<ReportCase>& ReportCases() {
  // Damage and shield amounts carry thousands commas (1,234, 50,000), while counts of destroyed
  // mines and fighters do not (1500, 12345). The padded name "Tovrel   " appears trimmed in every
  // text. Ship-class names keep their padding in some texts and are trimmed in others, as the case
  // names say.
  static const std::vector<ReportCase> cases = {
      {"SelfDestruct",
       [](auto& c, auto& p, auto&) { ReportSelfDestruct(c, p); },
       {Progress("Writing Self Destruct Message to Daily Journal...")},
       std::nullopt,
       0,
       "{C11}Tovrel{C2} self-destructed at {C14}{time}{C2} on {C14}{date}"},
      {"PlanetDestroyed",
       [](auto& c, auto& p, auto& pl) { ReportPlanetDestroyed(c, kOwner, pl, p); },
       {Progress("Sending Message to PREVIOUS Planet Owner..."),
        Progress("Writing Planet Destroyed Message to Daily Journal...")},
       "{C11}Tovrel{C140} DESTROYED {C2} the planet {C5}Arcadia{C2} with an {C12}atomic "
       "detonator {C2}at {C14}{time}{C2} on {C14}{date}",
       0,
       "{C11}Tovrel{C140} DESTROYED {C2} the planet {C5}Arcadia"},
      {"PlanetCaptured",
       [](auto& c, auto& p, auto& pl) { ReportPlanetCaptured(c, kOwner, pl, p); },
       {Progress("Sending Message to PREVIOUS Planet Owner..."),
        Progress("Writing Message to Daily Journal...")},
       "{C11}Tovrel{C140} CAPTURED {C2} the planet {C5}Arcadia{C2} at {C14}{time}{C2} on "
       "{C14}{date}",
       0,
       "{C11}Tovrel{C140} CAPTURED {C2} the planet {C5}Arcadia{C2} at {C14}{time}{C2} on "
       "{C14}{date}"},
      {"PortDestroyed",
       [](auto& c, auto& p, auto&) { ReportPortDestroyed(c, kSector, p); },
       {Progress("Writing Port Destroyed Message to Daily Journal...")},
       std::nullopt,
       0,
       "{C11}Tovrel{C140} DESTROYED{C2} the Star Port in sector {C14}123{C2} at {C14}{time}{C2} "
       "on {C14}{date}"},
      {"PhotonLaunchedShowsNoLine",
       [](auto& c, auto& p, auto&) { ReportPhotonLaunched(c, p); },
       {},
       std::nullopt,
       0,
       "{C11}Tovrel{C2} launched a Photon Missle somewhere at {C14}{time}{C2} on {C14}{date}"},
      {"HazardDestructionKeepsClassSpaces",
       [](auto& c, auto& p, auto&) { ReportHazardDestruction(c, p, 13); },
       {kShipDestroyedJournal},
       std::nullopt,
       0,
       "{C11}Tovrel{C2}'s {CL13}T'Khasi Orion     {C2} was {C140}destroyed{C2} by collision with "
       "a Navigational Hazzard!"},
      {"LimpetActivated",
       [](auto& c, auto&, auto&) { ReportLimpetActivated(c, kOwner, kSector); },
       {Progress("Sending Message to Limpet Owner...", 8)},
       "{C2}Limpet mine activated in {C14}123{C2} at {C14}{time}{C2} on {C14}{date}",
       -3,
       std::nullopt},
      {"MinesDisruptedCountWithoutCommas",
       [](auto& c, auto& p, auto&) { ReportMinesDisrupted(c, kOwner, 1500, kSector, p); },
       {Progress("Sending Mines Disrupted Message to Mine Owner...")},
       "{C11}Tovrel{C12} disrupted {C14}1500{C2} of your mines in sector {C14}123",
       0,
       std::nullopt},
      {"MineDamage",
       [](auto& c, auto& p, auto&) { ReportMineDamage(c, kOwner, kSector, 1234, p, 1); },
       {Progress("Sending Damage Message to Mine Owner...")},
       "{C2}Your mines in sector {C14}123{C2} did {C12}1,234{C2} points damage to "
       "{C11}Tovrel{C2}'s {CL1}Merchant Cruiser   {C2} at {C14}{time}{C2} on {C14}{date}",
       0,
       std::nullopt},
      {"ShipDestroyedByMinesInEscapePod",
       [](auto& c, auto& p, auto&) { ReportShipDestroyedByMines(c, kOwner, kSector, p, 0); },
       {Progress("Sending Ship Destroyed Message to Mine Owner..."), kShipDestroyedJournal},
       "{C2}Your mines in sector {C14}123{C140} DESTROYED {C11}Tovrel{C2}'s {CL0}*** Escape Pod "
       "*** {C2} at {C14}{time}{C2} on {C14}{date}",
       0,
       "{C11}Tovrel{C2}'s {CL0}*** Escape Pod *** {C2} was {C140}DESTROYED{C2} by some mines at "
       "{C14}{time}{C2} on {C14}{date}"},
      {"QuasarBlastAtSectorLevel",
       [](auto& c, auto& p, auto& pl) {
         // At sector level the message reads "points(sect)"; the journal text is the same at both
         // levels.
         ReportQuasarBlast(c, kOwner, pl, p, 12500, QuasarLevel::Sector);
       },
       {Progress("Sending Quasar Message to Planet Owner..."),
        Progress("Writing Quasar Message to Daily Journal...")},
       "{C2}Quasar Cannon on planet {C5}Arcadia{C12} blasted {C11}Tovrel{C2} for {C12}12,500{C2} "
       "points(sect) at {C14}{time}{C2} on {C14}{date}",
       0,
       "{C11}Tovrel{C2} was blasted by a Quasar Cannon!"},
      {"QuasarBlastInAtmosphere",
       [](auto& c, auto& p, auto& pl) {
         // In the atmosphere the message reads "points(atmos)" instead.
         ReportQuasarBlast(c, kOwner, pl, p, 999, QuasarLevel::Atmosphere);
       },
       {Progress("Sending Quasar Message to Planet Owner..."),
        Progress("Writing Quasar Message to Daily Journal...")},
       "{C2}Quasar Cannon on planet {C5}Arcadia{C12} blasted {C11}Tovrel{C2} for {C12}999{C2} "
       "points(atmos) at {C14}{time}{C2} on {C14}{date}",
       0,
       "{C11}Tovrel{C2} was blasted by a Quasar Cannon!"},
      {"ShipDestroyedByQuasar",
       [](auto& c, auto& p, auto& pl) { ReportShipDestroyedByQuasar(c, kOwner, pl, p, 9); },
       {Progress("Sending Ship Destroyed Message to Planet Owner..."), kShipDestroyedJournal},
       "{C2}Quasar Cannon on planet {C5}Arcadia{C140} DESTROYED {C11}Tovrel{C2}'s "
       "{CL9}Imperial StarShip  {C2} at {C14}{time}{C2} on {C14}{date}",
       0,
       "{C11}Tovrel{C2}'s {CL9}Imperial StarShip  {C2} was {C140}DESTROYED{C2} by a Quasar "
       "Cannon!"},
      {"FighterDamage",
       [](auto& c, auto& p, auto&) { ReportFighterDamage(c, kOwner, kSector, 1000, p, 1); },
       {Progress("Sending Fighter Attack Message to Fighter Owner...")},
       "{C2}Your fighters in sector {C14}123{C2} did {C12}1,000{C2} points damage to "
       "{C11}Tovrel{C2}'s {CL1}Merchant Cruiser   {C2} at {C14}{time}{C2} on {C14}{date}",
       -2,
       std::nullopt},
      {"ShipDestroyedByFightersCarriesNoTime",
       [](auto& c, auto& p, auto&) { ReportShipDestroyedByFighters(c, kOwner, kSector, p, 1); },
       {Progress("Sending Ship Destroyed Message to Fighter Owner...")},
       "{C2}Your fighters in sector {C14}123{C140} DESTROYED {C11}Tovrel{C2}'s {CL1}Merchant "
       "Cruiser   ",
       -3,
       std::nullopt},
      {"FightersDestroyedCountWithoutCommas",
       [](auto& c, auto& p, auto&) { ReportFightersDestroyed(c, kOwner, p, 12345); },
       {Progress("Sending Fighters Destroyed Message to Fighter Owner...")},
       "{C11}Tovrel{C140} DESTROYED {C14}12345{C2} of your fighters at {C14}{time}{C2} on "
       "{C14}{date}",
       -2,
       std::nullopt},
      {"FedSpaceAttack",
       [](auto& c, auto& p, auto&) { ReportFedSpaceAttack(c, p); },
       {Progress("Writing Ship Attack Message to Daily Journal...")},
       std::nullopt,
       0,
       "{C11}Tovrel{C2} attacked someone in the Federation at {C14}{time}{C2} on {C14}{date}"},
      {"RadiationDamage",
       [](auto& c, auto& p, auto&) { ReportRadiationDamage(c, p, "Ann Human   "); },
       {Progress("Writing Radiation Damage Message to Daily Journal...")},
       std::nullopt,
       0,
       "{C11}Tovrel{C2} took radiation damage attacking {C11}Ann Human"},
      {"ShipDestroyedTrimsClass",
       [](auto& c, auto& p, auto&) { ReportShipDestroyed(c, kOwner, p, "Ann Human  ", 1); },
       {Progress("Sending Destroyed Ship Message to Ship Owner..."),
        Progress("Writing Destroyed Ship Message to Daily Journal...")},
       "{C11}Tovrel{C140} DESTROYED{C2} your {CL1}Merchant Cruiser{C2} at {C14}{time}{C2} on "
       "{C14}{date}",
       0,
       "{C11}Tovrel{C140} DESTROYED {C11}Ann Human{C2}'s {CL1}Merchant Cruiser{C2} at "
       "{C14}{time}{C2} on {C14}{date}"},
      {"AttackerDestroyedNamesBothClasses",
       [](auto& c, auto& p, auto&) { ReportAttackerDestroyed(c, kOwner, p, "Ann Human", 13, 1); },
       {Progress("Sending Ship Destroyed Message to Ship Owner..."), kShipDestroyedJournal},
       "{C11}Tovrel{C2}'s {CL13}T'Khasi Orion{C2} was {C140}DESTROYED{C2} while attacking your "
       "{CL1}Merchant Cruiser{C2} at {C14}{time}{C2} on {C14}{date}",
       0,
       "{C11}Tovrel{C2}'s {CL13}T'Khasi Orion{C2} was {C140}DESTROYED{C2} while attacking "
       "{C11}Ann Human{C2}'s {CL1}Merchant Cruiser"},
      {"PlanetInvaded",
       [](auto& c, auto& p, auto& pl) { ReportPlanetInvaded(c, kOwner, p, pl); },
       {Progress("Sending Planet Attack Message to Planet Owner..."),
        Progress("Writing Planet Attack Message to Daily Journal...")},
       "{C11}Tovrel{C140} invaded {C5}Arcadia{C2} at {C14}{time}{C2} on {C14}{date}",
       0,
       "{C11}Tovrel{C140} invaded {C5}Arcadia"},
      {"InvasionRepelled",
       [](auto& c, auto& p, auto& pl) { ReportInvasionRepelled(c, p, pl); },
       {Progress("Writing Retreat Message to Daily Journal...")},
       std::nullopt,
       0,
       "{C11}Tovrel{C2} was defeated invading {C5}Arcadia"},
      {"ShieldsDestroyedWritesNoJournal",
       [](auto& c, auto& p, auto& pl) { ReportShieldsDestroyed(c, kOwner, p, pl, 50000); },
       {Progress("Sending Planetary Shields Destroyed Message to Planet Owner...")},
       "{C11}Tovrel{C140} DESTROYED {C14}50,000{C2} shields on {C5}Arcadia{C2} at "
       "{C14}{time}{C2} on {C14}{date}",
       0,
       std::nullopt},
      {"PlanetFightersDestroyedWritesNoJournal",
       [](auto& c, auto& p, auto& pl) { ReportPlanetFightersDestroyed(c, kOwner, p, pl, 1000); },
       {Progress("Sending Fighters Destroyed Message to Planet Owner...")},
       "{C11}Tovrel{C140} DESTROYED {C14}1,000{C2} of your fighters on planet {C5}Arcadia{C2} at "
       "{C14}{time}{C2} on {C14}{date}",
       0,
       std::nullopt},
      {"ShipDestroyedByPlanetFightersTrimsClass",
       [](auto& c, auto& p, auto& pl) {
         // Class 13 comes out trimmed here, unlike in the hazard report, which keeps its padding.
         ReportShipDestroyedByPlanetFighters(c, kOwner, p, pl, 13);
       },
       {Progress("Sending Ship Destroyed Message to Planet Owner..."), kShipDestroyedJournal},
       "{C2}Your fighters on {C5}Arcadia{C140} DESTROYED {C11}Tovrel{C2}'s {CL13}T'Khasi "
       "Orion{C2} at {C14}{time}{C2} on {C14}{date}",
       0,
       "{C11}Tovrel{C2}'s {CL13}T'Khasi Orion{C2} was {C140}DESTROYED{C2} by some fighters!"},
  };
  return cases;
}

// googletest constructs the fixture anew for each case, so every report starts from the same host
// files and an unchanged currentPlayer.
class EveryReport : public ReportTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(EveryReport, ShowsSendsAndJournalsTheDescribedTexts) {
  const ReportCase& c = GetParam();
  c.report(context, currentPlayer, planet);

  EXPECT_EQ(ShownLines(), c.lines);

  std::vector<MessageRecord> messages = PostedMessages();
  if (c.message) {
    // A report posts at most one message; the ASSERT stops before an empty list is indexed.
    ASSERT_EQ(messages.size(), 1u);
    const MessageRecord& message = messages[0];
    EXPECT_EQ(message.get(MessageRecord::Text), Expand(*c.message));
    EXPECT_EQ(message.get(MessageRecord::ToUser), kOwner);
    EXPECT_EQ(message.get(MessageRecord::FromCode), c.senderCode);
    // The time and date come from the store's fixed clock.
    EXPECT_EQ(message.get(MessageRecord::Time), "09:05:07 PM");
    EXPECT_EQ(message.get(MessageRecord::Date), store.DateText());
  } else {
    EXPECT_TRUE(messages.empty());
  }

  std::vector<std::string> journal = JournalTexts();
  if (c.journal) {
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], Expand(*c.journal));
  } else {
    EXPECT_TRUE(journal.empty());
  }
}

// Each case name becomes the test name, so it must be unique and usable as an identifier.
INSTANTIATE_TEST_SUITE_P(Reports, EveryReport, ::testing::ValuesIn(ReportCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using ReportTexts = ReportTest;

TEST_F(ReportTexts, WorkedExampleIs155Characters) {
  ReportMineDamage(context, kOwner, kSector, 1234, currentPlayer, 1);
  std::string text = PostedMessages().at(0).get(MessageRecord::Text);
  EXPECT_EQ(text,
            "~c~iYour mines in sector ~D~i123~c~i did ~B~i1,234~c~i points damage to "
            "~G~iTovrel~c~i's ~c~iMerchant Cruiser   ~c~i at ~D~i09:05:07 PM~c~i on ~D~i" +
                store.DateText());
  // 155 characters including the colour codes, five under the 160 that are kept.
  EXPECT_EQ(text.size(), 155u);
}

TEST_F(ReportTexts, LongNameCutsTheDateAt160) {
  // Six characters more than the worked example: the last character of the date is lost.
  currentPlayer.set(UserRecord::Name, "TovrelXXXXXX");
  ReportMineDamage(context, kOwner, kSector, 1234, currentPlayer, 1);
  const std::string composed = Expand(
      "{C2}Your mines in sector {C14}123{C2} did {C12}1,234{C2} points damage to "
      "{C11}TovrelXXXXXX{C2}'s {CL1}Merchant Cruiser   {C2} at {C14}{time}{C2} on {C14}{date}");
  // Confirms the arithmetic: 155 plus six gives 161, one over the limit.
  ASSERT_EQ(composed.size(), 161u);
  EXPECT_EQ(PostedMessages().at(0).get(MessageRecord::Text), composed.substr(0, 160));
}

TEST_F(ReportTexts, JournalTextsAreCutAt160) {
  // A copy, so the fixture's currentPlayer stays as it was read.
  UserRecord longNamed = currentPlayer;
  longNamed.set(UserRecord::Name, std::string(41, 'N'));
  // Two 41-character names push the journal text past 160 characters.
  ReportShipDestroyed(context, kOwner, longNamed, std::string(41, 'V'), 1);
  std::vector<std::string> journal = JournalTexts();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].size(), 160u);
  // The first 45 characters are the four-character colour code and all 41 N's, so the name goes in
  // whole and only the tail of the text is cut.
  EXPECT_EQ(journal[0].substr(0, 45), "~G~i" + std::string(41, 'N'));
}

}  // namespace
}  // namespace kald::test
