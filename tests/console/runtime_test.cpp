/*
 * Tests the runtime helpers behind the console. It covers interval timer readings and how tick
 * differences become milliseconds, releasing a time slice, parsing command-line switches, raising
 * the open-file soft limit, and translating code page 437 bytes to UTF-8. Each test stands alone.
 * The file-limit test lowers RLIMIT_NOFILE, restores it at the end, and skips when the hard limit
 * leaves no room. The code page test compares every upper-half byte with the C library's IBM437
 * converter and skips when there is none.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <iconv.h>

#include <array>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "runtime/idle.h"
#include "runtime/switches.h"
#include "runtime/timer.h"

namespace kald {
namespace {

TEST(Timer, ElapsedIsNeverNegative) {
  const IntervalTimer timer;
  // The overhead must fit in a signed 16-bit count.
  EXPECT_LE(timer.Overhead(), 32767u);
  for (int i = 0; i < 1000; ++i) {
    const TimerReading first = timer.ReadTimer();
    const TimerReading second = timer.ReadTimer();
    // Back-to-back readings must never go backwards, so the elapsed time between them is never
    // negative.
    ASSERT_GE(second, first);
    ASSERT_GE(timer.ElapsedMs(first, second), 0.0);
  }
}

TEST(Timer, ElapsedMsUnitsAndEdges) {
  // ElapsedMs takes start, end and overhead ticks and scales the remainder by 1000 / kTimerHz.
  EXPECT_DOUBLE_EQ(ElapsedMs(1000, 1000 + 1193182, 0), 1193182 * 1000.0 / kTimerHz);
  EXPECT_DOUBLE_EQ(ElapsedMs(0, 1193181667, 0), 1'000'000.0);  // 1000 seconds
  // 110 - 100 = 10 ticks, less an overhead of 5, leaves 5 ticks.
  EXPECT_DOUBLE_EQ(ElapsedMs(100, 110, 5), 5 * 1000.0 / kTimerHz);
  // Shorter than the overhead, or backwards: no time, never a wrapped hour.
  EXPECT_EQ(ElapsedMs(100, 103, 5), 0.0);
  // A difference that only equals the overhead also gives exactly zero.
  EXPECT_EQ(ElapsedMs(100, 105, 5), 0.0);
  // An end before the start gives zero rather than a huge wrapped difference.
  EXPECT_EQ(ElapsedMs(200, 100, 0), 0.0);
}

TEST(Idle, ReleasingATimeSliceReturns) {
  // Only checks that both forms of the call come back.
  ReleaseTimeSlice(true);
  ReleaseTimeSlice(false);
}

// NOIDLE and K are accepted and change nothing; the last SEED:n wins.
TEST(Idle, CommandLineSwitches) {
  // One row gives the arguments, the seed expected from them and whether SYNC should be set.
  struct Case {
    std::vector<std::string_view> arguments;
    std::optional<std::uint64_t> seed;
    bool sync = false;
  };
  const Case cases[] = {
      {{}, {}},
      {{"/NOIDLE"}, {}},
      {{"-noidle", "/k", "/sync"}, {}, true},
      {{"NOIDLE", "K", "/", "-", "", "SYNC"}, {}},  // no switch character: ignored
      {{"/SEED:42"}, 42},
      {{"-seed:7", "/K"}, 7},
      {{"/SEED:9", "/SEED:5", "/NOIDLE"}, 5},
      {{"/SEED:18446744073709551615"}, 18446744073709551615ull},
      {{"/SEED:"}, {}},
      {{"/SEED:12x"}, {}},
      {{"/SEED:-1"}, {}},
      {{"/SEED:18446744073709551616"}, {}},
  };
  // The switch character may be '/' or '-' and the name is not case-sensitive. A seed must be
  // plain decimal digits that fit in 64 bits, so an empty value, trailing junk, a sign or an
  // overflow all leave it unset.
  for (const Case& c : cases) {
    const CommandLineSwitches switches = ReadCommandLineSwitches(c.arguments);
    // The first argument labels a failing row; an empty list is labelled with an empty string.
    const std::string shown = c.arguments.empty() ? "" : std::string(c.arguments[0]);
    EXPECT_EQ(switches.seed, c.seed) << shown;
    EXPECT_EQ(switches.sync, c.sync) << shown;
    EXPECT_FALSE(switches.rollbackOnly) << shown;
  }
}

TEST(Idle, ExtendFileHandlesRaisesTheSoftLimit) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // The soft limit cannot be raised above the hard limit, so there is nothing to test below 255.
  if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 255) GTEST_SKIP() << "hard limit low";
  rlimit lowered = saved;
  // Lowering the soft limit to 64 forces ExtendFileHandles to raise it.
  lowered.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  EXPECT_TRUE(ExtendFileHandles(255));
  rlimit now{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
  EXPECT_EQ(now.rlim_cur, 255u);
  // A request below the current soft limit succeeds without lowering it.
  EXPECT_TRUE(ExtendFileHandles(100));  // already enough: left alone
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &now), 0);
  EXPECT_EQ(now.rlim_cur, 255u);
  setrlimit(RLIMIT_NOFILE, &saved);
}

TEST(Cp437, TranslatesToUtf8) {
  EXPECT_EQ(Cp437ToUtf8("A \xAF"
                        "B\r\n"),
            "A \u00BB"
            "B\r\n");
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xFE\xE1"), "\u2554\u2550\u2557\u25A0\u00DF");
  EXPECT_EQ(Cp437Glyph(0x01), "\u263A");
  EXPECT_EQ(Cp437Glyph(0x7F), "\u2302");
  EXPECT_EQ(Cp437Glyph(0x00), " ");
  EXPECT_EQ(Cp437Glyph('z'), "z");
}

// The upper half agrees with the C library's own code page 437 converter, where it has one.
TEST(Cp437, UpperHalfMatchesTheSystemConverter) {
  iconv_t converter = iconv_open("UTF-8", "IBM437");
  // iconv_open reports a missing converter by returning (iconv_t)-1.
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 converter";
  for (int c = 128; c < 256; ++c) {
    char in = static_cast<char>(c);
    std::array<char, 8> out{};
    char* inPointer = &in;
    char* outPointer = out.data();
    // One input byte per call; eight output bytes hold any single UTF-8 character.
    std::size_t inLeft = 1, outLeft = out.size();
    ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft),
              static_cast<std::size_t>(-1));
    // out.size() - outLeft is the number of bytes the converter wrote.
    EXPECT_EQ(Cp437Glyph(static_cast<unsigned char>(c)),
              std::string(out.data(), out.size() - outLeft))
        << c;
  }
  iconv_close(converter);
}

}  // namespace
}  // namespace kald
