#pragma once

// The siren that marks dramatic moments of the daily run: a frequency sweep up and down on
// whatever tone generator the machine offers.

#include <cstdint>
#include <memory>

namespace kald {

// Where the sweep's frequencies go.
class ToneGenerator {
 public:
  virtual ~ToneGenerator() = default;
  virtual void SetFrequency(int hertz) = 0;  // sounds the tone, turning it on when off
  virtual void Off() = 0;
};

// The console speaker when this terminal is a virtual console that accepts it, else the
// terminal bell (once per sweep) when standard output is a terminal, else silence.
std::unique_ptr<ToneGenerator> OpenToneGenerator();

// The only effect the programs play.
inline constexpr int kSweepEffect = 8;

// The frequency of sweep step value v at the given pitch: (v * (pitch + 1)) div 2, computed in
// signed 16 bits.
int SweepFrequency(int stepValue, std::int8_t pitch);

// Plays the effect repeats times (once when 0 or less), leaving the tone off. Frequencies below
// 19 Hz leave the tone as it was.
void PlaySoundEffect(ToneGenerator& tone, int effect, std::int8_t pitch, std::int16_t repeats);

// The caller's test before each sound: true when EnableSound is set.

}  // namespace kald
