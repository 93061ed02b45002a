#pragma once

// A titled vertical menu that remembers the entry last chosen.

#include <string>
#include <vector>

#include "toolkit/list_box.h"

namespace kald::toolkit {

class Menu {
 public:
  Menu(std::string title, std::vector<std::string> entries, ListLook look, ListPlace place = {});

  // The number of the entry chosen (1-based), or 0 when left with Escape. The bar starts on the
  // first entry, and afterwards on the entry last chosen.
  int Choose();

 private:
  std::string title_;
  std::vector<std::string> entries_;
  ListLook look_;
  ListPlace place_;
  int current_ = 0;
};

}  // namespace kald::toolkit
