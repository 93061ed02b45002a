#pragma once

// Pick lists: a list of fixed-width entries, optionally titled, centred on the screen.

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/list_box.h"

namespace kald::toolkit {

// The look every pick list of the toolkit has.
const ListLook& PickListLook();

// The number of the entry chosen (1-based), or 0 when left with Escape.
int PickOne(const std::vector<std::string>& entries, std::string_view title = {});

// Tagging mode: the operator tags entries with the space bar and confirms with Enter. The tags
// (one flag per entry) change only on confirmation; the result tells whether it came.
bool PickTagged(const std::vector<std::string>& entries, std::vector<bool>& tags,
                std::string_view title = {});

}  // namespace kald::toolkit
