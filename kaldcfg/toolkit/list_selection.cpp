/*
 * Keeps the bar and the first entry shown consistent as keys and clicks arrive, with the tags held
 * in a copy until the caller takes them.
 */
#include "toolkit/list_selection.h"

#include <algorithm>

namespace kald::toolkit {

ListSelection::ListSelection(int count, int visibleRows, int current, const std::vector<bool>* tags)
    : count_(std::max(count, 0)),
      visibleRows_(std::max(visibleRows, 1)),
      tagging_(tags != nullptr),
      tags_(tags != nullptr ? *tags : std::vector<bool>()) {
  // The copied tags are fitted to the entry count: extra flags are dropped and missing ones start
  // untagged.
  tags_.resize(static_cast<std::size_t>(count_));
  if (count_ > 0) MoveTo(std::clamp(current, 0, count_ - 1));
}

ListAction ListSelection::HandleKey(const Key& key) {
  // Escape is checked before the empty case so an empty list can still be left.
  if (key.IsEscape()) return ListAction::Cancel;
  if (count_ == 0) return ListAction::None;
  if (key.IsEnter()) return ListAction::Choose;
  if (key.IsCharacter(' ') && tagging_) {
    Toggle();
    return ListAction::Toggle;
  }
  if (key.IsFunction(KEY_UP) || key.IsFunction(KEY_LEFT)) {
    MoveTo(current_ > 0 ? current_ - 1 : count_ - 1);
  } else if (key.IsFunction(KEY_DOWN) || key.IsFunction(KEY_RIGHT)) {
    MoveTo(current_ < count_ - 1 ? current_ + 1 : 0);
  } else if (key.IsFunction(KEY_HOME) || key.IsFunction(KEY_PPAGE)) {
    MoveTo(0);
  } else if (key.IsFunction(KEY_END) || key.IsFunction(KEY_NPAGE)) {
    MoveTo(count_ - 1);
  } else {
    return ListAction::None;
  }
  return ListAction::Move;
}

ListAction ListSelection::HandleClick(int visibleRow) {
  const int entry = top_ + visibleRow;
  if (visibleRow < 0 || visibleRow >= visibleRows_ || entry >= count_) return ListAction::None;
  MoveTo(entry);
  if (!tagging_) return ListAction::Choose;
  Toggle();
  return ListAction::Toggle;
}

// Scrolls just enough to keep top_ <= current_ < top_ + visibleRows_: with 10 rows shown from
// entry 0, moving to entry 12 makes top_ 3.
void ListSelection::MoveTo(int entry) {
  current_ = entry;
  if (current_ < top_) top_ = current_;
  if (current_ >= top_ + visibleRows_) top_ = current_ - visibleRows_ + 1;
}

void ListSelection::Toggle() {
  const auto entry = static_cast<std::size_t>(current_);
  tags_[entry] = !tags_[entry];
}

}  // namespace kald::toolkit
