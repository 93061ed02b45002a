#pragma once

// A host directory with a race player and a few human players, an open host store on a fixed
// clock, and the report context the daily run would pass.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "hoststore/host_store.h"
#include "reporting/delivery.h"
#include "support/host_fixture.h"

namespace kald::test {

// Host colour codes written out by hand, so the expected texts do not lean on the code under
// test.
inline const std::map<std::string, std::string>& ExpectedCodes() {
  static const std::map<std::string, std::string> codes = {
      {"{C2}", "~c~i"},   {"{C5}", "~f~i"},   {"{C11}", "~G~i"}, {"{C12}", "~B~i"},
      {"{C14}", "~D~i"},  {"{C140}", "~B~8"}, {"{CL0}", "~E~8"},  // class 0: blinking light blue
      {"{CL1}", "~c~i"},                                          // class 1: green on black
      {"{CL13}", "~B~i"}, {"{CL16}", "~a~j"}, {"{CL9}", "~G~m"}};
  return codes;
}

class ReportTest : public ::testing::Test {
 protected:
  static constexpr std::int16_t kRacePlayer = 1;
  static constexpr int kRaceCorp = 9;

  ReportTest();

  // The notation of the texts above, {time} and {date} taken from the store's fixed clock.
  std::string Expand(std::string_view pattern) const;

  // Every message record after record 0.
  std::vector<MessageRecord> PostedMessages() const;
  std::vector<std::string> JournalTexts() const;
  // The console transcript split into lines.
  std::vector<std::string> ShownLines() const;

  HostFixture host;
  Console console{Console::Output::None};
  HostStore store{console};
  UserRecord currentPlayer;
  ReportContext context{store, console, currentPlayer, kRacePlayer};
  PlanetRecord planet;
};

}  // namespace kald::test
