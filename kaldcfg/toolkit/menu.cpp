/*
 * Runs RunListBox for a fixed title, entries and look, starting the bar where the last choice left
 * it.
 */
#include "toolkit/menu.h"

#include <utility>

namespace kald::toolkit {

Menu::Menu(std::string title, std::vector<std::string> entries, ListLook look, ListPlace place)
    : title_(std::move(title)), entries_(std::move(entries)), look_(look), place_(place) {}

int Menu::Choose() {
  // Working on a copy keeps Escape from moving the remembered entry.
  int current = current_;
  int chosen = RunListBox(title_, entries_, look_, place_, current);
  if (chosen != 0) current_ = current;
  return chosen;
}

}  // namespace kald::toolkit
