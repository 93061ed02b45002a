#pragma once

// The bulletin a BBS shows its callers: the race's strength and the most recent of its deeds,
// on one 80x24 screen (at most 24 lines of at most 79 columns, CR LF).

#include <string>

#include "kaldstat/race_status.h"

namespace kald::stat {

inline constexpr int kBulletinWidth = 79;
inline constexpr int kBulletinLines = 24;

enum class BulletinKind {
  Ansi,   // code page 437 with ANSI colour sequences, the journal's colours kept
  Ascii,  // 7-bit text, no sequences
};

std::string Bulletin(const RaceStatus& status, BulletinKind kind);

}  // namespace kald::stat
