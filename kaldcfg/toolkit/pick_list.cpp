/*
 * Runs centred list boxes in one shared look, with the bar starting on the first entry each time.
 */
#include "toolkit/pick_list.h"

#include "console/colours.h"

namespace kald::toolkit {

const ListLook& PickListLook() {
  // Built once, on the first call; every pick list shares it.
  static const ListLook look{{colour::Black, colour::LightGrey},
                             {colour::White, colour::Blue},
                             {colour::Blue, colour::LightGrey}};
  return look;
}

int PickOne(const std::vector<std::string>& entries, std::string_view title) {
  int current = 0;
  return RunListBox(title, entries, PickListLook(), {}, current);
}

bool PickTagged(const std::vector<std::string>& entries, std::vector<bool>& tags,
                std::string_view title) {
  int current = 0;
  // Nonzero only after Enter, the only case in which RunListBox writes the tags back.
  return RunListBox(title, entries, PickListLook(), {}, current, &tags) != 0;
}

}  // namespace kald::toolkit
