#include "console/sound.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace kald {

namespace {

constexpr int kLowestFrequency = 19;  // the timer divisor would not fit below this
constexpr int kSweepTop = 7000;
constexpr long kTimerClock = 1193181;

// The sweep has no timing of its own; a real speaker gets a fixed time per step so that one sweep
// lasts about a third of a second.
constexpr auto kStepDuration = std::chrono::microseconds(25);

// The Linux console's speaker, programmed through the terminal it is attached to.
class ConsoleSpeaker final : public ToneGenerator {
 public:
  explicit ConsoleSpeaker(int fd) : fd_(fd), next_(std::chrono::steady_clock::now()) {}
  ~ConsoleSpeaker() override {
    Off();
    ::close(fd_);
  }
  ConsoleSpeaker(const ConsoleSpeaker&) = delete;
  ConsoleSpeaker& operator=(const ConsoleSpeaker&) = delete;

  void SetFrequency(int hertz) override {
    Pace();
    ::ioctl(fd_, KIOCSOUND, static_cast<unsigned long>(kTimerClock / hertz));
  }
  void Off() override { ::ioctl(fd_, KIOCSOUND, 0UL); }

 private:
  // Waits for the step's slot; a late step does not wait, so the sweep keeps its length.
  void Pace() {
    auto now = std::chrono::steady_clock::now();
    if (next_ < now) next_ = now;
    std::this_thread::sleep_until(next_);
    next_ += kStepDuration;
  }

  int fd_;
  std::chrono::steady_clock::time_point next_;
};

// The terminal bell, rung once when a sweep starts.
class TerminalBell final : public ToneGenerator {
 public:
  void SetFrequency(int) override {
    if (sounding_) return;
    sounding_ = true;
    std::fputc('\a', stdout);
    std::fflush(stdout);
  }
  void Off() override { sounding_ = false; }

 private:
  bool sounding_ = false;
};

class Silence final : public ToneGenerator {
 public:
  void SetFrequency(int) override {}
  void Off() override {}
};

// A descriptor of our controlling terminal when it is a virtual console that takes the speaker
// request (switching the speaker off is the harmless probe); -1 otherwise.
int OpenConsoleSpeaker() {
  int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::ioctl(fd, KIOCSOUND, 0UL) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void SetTone(ToneGenerator& tone, int stepValue, std::int8_t pitch) {
  int hertz = SweepFrequency(stepValue, pitch);
  if (hertz >= kLowestFrequency) tone.SetFrequency(hertz);
}

void PlaySweep(ToneGenerator& tone, std::int8_t pitch) {
  for (int v = 1; v <= kSweepTop; ++v)
    SetTone(tone, v, pitch);
  for (int v = kSweepTop; v >= 1; --v)
    SetTone(tone, v, pitch);
  tone.Off();
}

}  // namespace

std::unique_ptr<ToneGenerator> OpenToneGenerator() {
  if (int fd = OpenConsoleSpeaker(); fd >= 0) return std::make_unique<ConsoleSpeaker>(fd);
  if (::isatty(STDOUT_FILENO)) return std::make_unique<TerminalBell>();
  return std::make_unique<Silence>();
}

int SweepFrequency(int stepValue, std::int8_t pitch) {
  // The product wraps as a signed 16-bit number; the division cuts toward zero.
  auto product = static_cast<std::int16_t>(stepValue * (pitch + 1));
  return product / 2;
}

void PlaySoundEffect(ToneGenerator& tone, int effect, std::int8_t pitch, std::int16_t repeats) {
  if (effect != kSweepEffect) {
    tone.Off();
    return;
  }
  const int plays = repeats < 1 ? 1 : repeats;
  for (int i = 0; i < plays; ++i)
    PlaySweep(tone, pitch);
}

}  // namespace kald
