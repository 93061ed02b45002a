/*
 * Sets up the shared report fixture and reads its results back. The constructor writes the race
 * player and Ann Human into the host directory, opens the store on a fixed clock, and loads
 * currentPlayer from disk. The helpers return posted messages, journal texts and console lines,
 * and expand the notation of expected texts.
 */
#include "report_fixture.h"

#include <sstream>

namespace kald::test {

ReportTest::ReportTest() {
  // The name is stored padded; report texts show it trimmed as "Tovrel".
  host.PutUser(kRacePlayer, "Tovrel   ", "KALDRI1", 5, 1, kRaceCorp);
  host.PutUser(2, "Ann Human", "ann", 7, 2);
  store.SetHostDirectory(host.Dir());
  // The clock stands at 21:05:07, which is why Expand turns {time} into "09:05:07 PM".
  store.SetClock([] { return LocalTime{1996, 3, 14, 21, 5, 7, 0}; });
  EXPECT_TRUE(store.OpenConfig());
  store.OpenHostFiles();
  store.ReadUser(kRacePlayer, currentPlayer);
  planet = MakePlanet("Arcadia  ", 2, 7);
}

std::string ReportTest::Expand(std::string_view pattern) const {
  std::string text(pattern);
  auto replaceAll = [&text](const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  };
  for (const auto& [code, literal] : ExpectedCodes())
    replaceAll(code, literal);
  replaceAll("{time}", "09:05:07 PM");
  replaceAll("{date}", store.DateText());
  return text;
}

std::vector<MessageRecord> ReportTest::PostedMessages() const {
  std::vector<MessageRecord> all = host.Messages();
  // Record 0 is dropped because it is no message slot.
  if (!all.empty()) all.erase(all.begin());
  return all;
}

std::vector<std::string> ReportTest::JournalTexts() const {
  std::vector<std::string> texts;
  for (const JournalRecord& entry : host.JournalEntries()) {
    texts.push_back(entry.get(JournalRecord::Text));
  }
  return texts;
}

std::vector<std::string> ReportTest::ShownLines() const {
  std::vector<std::string> lines;
  std::istringstream in(console.Transcript());
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

}  // namespace kald::test
