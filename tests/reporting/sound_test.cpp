/*
 * Drives PlaySoundEffect against a tone generator that only logs calls, then checks the log, where
 * each frequency is a positive number and each Off is 0. Sweeps cuts that log into one list per
 * sweep, so the tests can count steps, find the peak and compare repeats. SweepFrequency is also
 * checked on its own, including where its 16-bit result goes negative. SoundEnabled is checked
 * against ModuleSettings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "config/module_settings.h"
#include "console/sound.h"

namespace kald {
namespace {

// Records what a speaker would be told: a frequency, or 0 for off.
class RecordingTone : public ToneGenerator {
 public:
  void SetFrequency(int hertz) override { events.push_back(hertz); }
  void Off() override { events.push_back(0); }

  std::vector<int> events;
};

// The frequency events of each sweep, split at the offs.
std::vector<std::vector<int>> Sweeps(const std::vector<int>& events) {
  // Starts with one open group, so frequencies before the first off land in it, and each off
  // closes a group: events {5, 7, 0} give {{5, 7}, {}}.
  std::vector<std::vector<int>> sweeps(1);
  for (int e : events) {
    if (e == 0) {
      sweeps.emplace_back();
    } else {
      sweeps.back().push_back(e);
    }
  }
  EXPECT_TRUE(sweeps.back().empty()) << "the effect must end with the tone off";
  // Drops the empty group that the final off opened, leaving {{5, 7}}; an empty log gives no
  // sweeps at all.
  sweeps.pop_back();
  return sweeps;
}

TEST(Sound, SweepStepsAtPitchOneAndZero) {
  const struct {
    std::int8_t pitch;
    int silentSteps;  // steps below 19 Hz at each end
    int top;
  } cases[] = {{1, 18, 7000}, {0, 37, 3500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pitch));
    RecordingTone tone;
    PlaySoundEffect(tone, kSweepEffect, c.pitch, 1);
    auto sweeps = Sweeps(tone.events);
    ASSERT_EQ(sweeps.size(), 1u);
    const std::vector<int>& steps = sweeps[0];
    // Each audible step is played once going up and once coming down, so pitch 1 gives 2 × (7000 −
    // 18) = 13964 events.
    EXPECT_EQ(steps.size(), static_cast<std::size_t>(2 * (7000 - c.silentSteps)));
    EXPECT_EQ(steps.front(), SweepFrequency(c.silentSteps + 1, c.pitch));
    EXPECT_GE(steps.front(), 19);
    // At pitch 1, step 18 gives 18, which is below 19 and stays silent; step 19 gives 19 and is
    // the first one heard.
    EXPECT_LT(SweepFrequency(c.silentSteps, c.pitch), 19);
    EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), c.top);
    EXPECT_EQ(steps[steps.size() / 2 - 1], c.top);  // up ...
    EXPECT_EQ(steps[steps.size() / 2], c.top);      // ... and down again
    EXPECT_EQ(steps.back(), steps.front());
  }
}

TEST(Sound, FrequencyWrapsIn16Bits) {
  EXPECT_EQ(SweepFrequency(1, 1), 1);
  EXPECT_EQ(SweepFrequency(37, 0), 18);
  EXPECT_EQ(SweepFrequency(38, 0), 19);
  // The expected values fit step × (pitch + 1), cut to 16 bits and halved toward zero; here 7000 ×
  // 5 = 35000 wraps to a negative number.
  EXPECT_EQ(SweepFrequency(7000, 4), static_cast<std::int16_t>(35000) / 2);  // negative
  EXPECT_EQ(SweepFrequency(3, -3), -3);                                      // -6 / 2
  EXPECT_EQ(SweepFrequency(3, -4), -4);  // -9 / 2 cut toward zero

  RecordingTone tone;
  PlaySoundEffect(tone, kSweepEffect, 4, 1);
  for (int hertz : tone.events)
    EXPECT_TRUE(hertz == 0 || hertz >= 19);
}

TEST(Sound, RepeatCountPlaysWholeSweeps) {
  const struct {
    std::int16_t repeats;
    std::size_t sweeps;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {2, 2}, {4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.repeats);
    RecordingTone tone;
    PlaySoundEffect(tone, kSweepEffect, 1, c.repeats);
    auto sweeps = Sweeps(tone.events);
    ASSERT_EQ(sweeps.size(), c.sweeps);
    for (const auto& sweep : sweeps)
      EXPECT_EQ(sweep, sweeps[0]);
  }
}

TEST(Sound, OtherEffectsOnlyLeaveTheToneOff) {
  RecordingTone tone;
  PlaySoundEffect(tone, 3, 1, 4);
  EXPECT_EQ(tone.events, std::vector<int>{0});
}

TEST(Sound, EnabledFollowsTheSetting) {
  ModuleSettings settings;
  EXPECT_TRUE(SoundEnabled(settings));
  settings.EnableSound = false;
  EXPECT_FALSE(SoundEnabled(settings));
}

}  // namespace
}  // namespace kald
