#pragma once

// The state of a list box apart from the screen: the entry under the bar, the first entry shown
// and, in tagging mode, the tags; and what each key or click does to them.
//
// Up and Left move the bar up, Down and Right down, both wrapping from one end to the other;
// Home and Page Up take it to the first entry, End and Page Down to the last. The entries shown
// follow the bar. Enter chooses, Escape leaves, and in tagging mode the space bar tags or untags
// the entry under the bar.

#include <vector>

#include "toolkit/terminal.h"

namespace kald::toolkit {

enum class ListAction {
  None,    // the key means nothing to the list
  Move,    // the bar moved (or stayed at the end it was sent to)
  Toggle,  // a tag changed
  Choose,  // the entry under the bar is chosen (in tagging mode: the tags are confirmed)
  Cancel,  // the operator left the list
};

class ListSelection {
 public:
  // `current` (0-based) is the entry under the bar at the start, kept within the entries. With
  // `tags` (one flag per entry) the list is in tagging mode and starts with those tags.
  ListSelection(int count, int visibleRows, int current, const std::vector<bool>* tags = nullptr);

  ListAction HandleKey(const Key& key);
  // A click on an entry row shown (0-based from the first row shown): the bar goes to its entry,
  // which is tagged or untagged in tagging mode and chosen otherwise.
  ListAction HandleClick(int visibleRow);

  int Current() const { return current_; }
  int Top() const { return top_; }  // the first entry shown
  bool Tagging() const { return tagging_; }
  const std::vector<bool>& Tags() const { return tags_; }

 private:
  void MoveTo(int entry);
  void Toggle();

  int count_;
  int visibleRows_;
  int current_ = 0;
  int top_ = 0;
  bool tagging_;
  std::vector<bool> tags_;
};

}  // namespace kald::toolkit
