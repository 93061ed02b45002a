#include "toolkit/list_box.h"

#include <menu.h>

#include <algorithm>
#include <memory>

#include "toolkit/window.h"

namespace kald::toolkit {
namespace {

constexpr std::string_view kTagMark = "\xFB";  // the check mark of code page 437

// The ncurses menu over the entries, freed with everything it holds.
class CursesList {
 public:
  CursesList(const std::vector<std::string>& entries, WINDOW* window, WINDOW* items,
             const ListLook& look) {
    for (const std::string& entry : entries)
      names_.push_back(TerminalText(entry));
    for (const std::string& name : names_)
      items_.push_back(new_item(name.c_str(), ""));
    items_.push_back(nullptr);
    menu_ = new_menu(items_.data());
    set_menu_format(menu_, static_cast<int>(entries.size()), 1);
    set_menu_mark(menu_, "");
    menu_opts_off(menu_, O_SHOWDESC | O_NONCYCLIC);  // the bar wraps at both ends
    set_menu_win(menu_, window);
    set_menu_sub(menu_, items);
    set_menu_fore(menu_, Attribute(look.highlight));
    set_menu_back(menu_, Attribute(look.normal));
    post_menu(menu_);
  }
  ~CursesList() {
    unpost_menu(menu_);
    free_menu(menu_);
    for (ITEM* item : items_) {
      if (item != nullptr) free_item(item);
    }
  }
  CursesList(const CursesList&) = delete;
  CursesList& operator=(const CursesList&) = delete;

  int Current() const { return item_index(current_item(menu_)); }
  void SetCurrent(int index) { set_current_item(menu_, items_[static_cast<std::size_t>(index)]); }
  void Drive(int request) { menu_driver(menu_, request); }
  int TopRow() const { return top_row(menu_); }

 private:
  std::vector<std::string> names_;
  std::vector<ITEM*> items_;
  MENU* menu_ = nullptr;
};

int EntryWidth(const std::vector<std::string>& entries) {
  std::size_t width = 0;
  for (const std::string& entry : entries)
    width = std::max(width, entry.size());
  return static_cast<int>(width);
}

void DrawTags(Window& window, const std::vector<bool>& tags, const ListLook& look) {
  for (std::size_t i = 0; i < tags.size(); ++i) {
    window.Write(window.Left() + 1, window.Top() + 1 + static_cast<int>(i),
                 tags[i] ? kTagMark : " ", look.normal);
  }
}

// The entry under a mouse click inside the items, or -1.
int ClickedEntry(WINDOW* items, int topRow, int count) {
  MEVENT event{};
  if (getmouse(&event) != OK) return -1;
  if (!(event.bstate & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED))) return -1;
  int y = event.y, x = event.x;
  if (!wmouse_trafo(items, &y, &x, FALSE)) return -1;
  int entry = topRow + y;
  return entry >= 0 && entry < count ? entry : -1;
}

}  // namespace

int RunListBox(std::string_view title, const std::vector<std::string>& entries,
               const ListLook& look, ListPlace place, int& current, std::vector<bool>* tags) {
  if (entries.empty()) return 0;
  const int count = static_cast<int>(entries.size());
  const int tagWidth = tags != nullptr ? 2 : 0;
  const int width =
      std::max(EntryWidth(entries) + tagWidth, static_cast<int>(title.size()) + 2) + 4;
  const int height = std::min(count, kScreenRows - 2) + 2;
  const int left = place.left > 0 ? place.left : (kScreenColumns - width) / 2 + 1;
  const int top = place.top > 0 ? place.top : (kScreenRows - height) / 2 + 1;

  Window window(left, top, left + width - 1, top + height - 1, look.normal);
  if (!title.empty()) window.WriteCentred(top, left, left + width - 1, title, look.title);
  WINDOW* items = derwin(window.Handle(), height - 2, width - 4 - tagWidth, 1, 2 + tagWidth);
  if (items == nullptr) return 0;
  std::vector<bool> tagged = tags != nullptr ? *tags : std::vector<bool>();
  tagged.resize(entries.size());
  int chosen = 0;
  {
    CursesList list(entries, window.Handle(), items, look);
    list.SetCurrent(std::clamp(current, 0, count - 1));
    for (;;) {
      if (tags != nullptr) DrawTags(window, tagged, look);
      Key key = ReadKey();
      if (key.IsEscape()) break;
      if (key.IsEnter()) {
        chosen = list.Current() + 1;
        break;
      }
      if (key.IsCharacter(' ') && tags != nullptr) {
        tagged[static_cast<std::size_t>(list.Current())] =
            !tagged[static_cast<std::size_t>(list.Current())];
      } else if (key.IsFunction(KEY_UP) || key.IsFunction(KEY_LEFT)) {
        list.Drive(REQ_PREV_ITEM);
      } else if (key.IsFunction(KEY_DOWN) || key.IsFunction(KEY_RIGHT)) {
        list.Drive(REQ_NEXT_ITEM);
      } else if (key.IsFunction(KEY_HOME) || key.IsFunction(KEY_PPAGE)) {
        list.Drive(REQ_FIRST_ITEM);
      } else if (key.IsFunction(KEY_END) || key.IsFunction(KEY_NPAGE)) {
        list.Drive(REQ_LAST_ITEM);
      } else if (key.IsMouse()) {
        int entry = ClickedEntry(items, list.TopRow(), count);
        if (entry < 0) continue;
        list.SetCurrent(entry);
        if (tags != nullptr) {
          tagged[static_cast<std::size_t>(entry)] = !tagged[static_cast<std::size_t>(entry)];
        } else {
          chosen = entry + 1;
          break;
        }
      }
    }
    current = list.Current();
  }
  delwin(items);
  if (chosen != 0 && tags != nullptr) *tags = tagged;
  return chosen;
}

}  // namespace kald::toolkit
