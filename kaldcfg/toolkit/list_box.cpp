/*
 * Runs a list box. RunListBox measures the box, opens a window with a subwindow for the entries,
 * and lets an ncurses menu draw the entries and the highlight bar, while ListSelection decides
 * what each key or click does. The menu is never driven by keys itself: each pass of the loop
 * pushes ListSelection's top and current entry into it, redraws the tag marks and reads one key.
 */
#include "toolkit/list_box.h"

#include <menu.h>

#include <optional>

#include "toolkit/list_selection.h"
#include "toolkit/window.h"

namespace kald::toolkit {
namespace {

constexpr std::string_view kTagMark = "\xFB";  // the check mark of code page 437

// The ncurses menu that draws the entries and the bar, freed with everything it holds.
class CursesList {
 public:
  CursesList(const std::vector<std::string>& entries, int visibleRows, WINDOW* window,
             WINDOW* items, const ListLook& look) {
    // names_ is filled completely before any item is made, because each item keeps a pointer into
    // these strings and a later push_back that moved them would leave the items pointing at freed
    // text.
    for (const std::string& entry : entries)
      names_.push_back(TerminalText(entry));
    for (const std::string& name : names_)
      items_.push_back(new_item(name.c_str(), ""));
    items_.push_back(nullptr);
    menu_ = new_menu(items_.data());
    set_menu_format(menu_, visibleRows, 1);
    set_menu_mark(menu_, "");
    menu_opts_off(menu_, O_SHOWDESC);
    set_menu_win(menu_, window);
    set_menu_sub(menu_, items);
    set_menu_fore(menu_, Attribute(look.highlight));
    set_menu_back(menu_, Attribute(look.normal));
    post_menu(menu_);
  }
  // The menu is unposted and freed before its items, since ncurses will not free an item still
  // connected to a menu.
  ~CursesList() {
    unpost_menu(menu_);
    free_menu(menu_);
    for (ITEM* item : items_) {
      if (item != nullptr) free_item(item);
    }
  }
  CursesList(const CursesList&) = delete;
  CursesList& operator=(const CursesList&) = delete;

  // The top row is set before the current item, so the rows shown are ListSelection's; its current
  // entry always lies within them.
  void Show(int top, int current) {
    if (top_row(menu_) != top) set_top_row(menu_, top);
    set_current_item(menu_, items_[static_cast<std::size_t>(current)]);
  }

 private:
  std::vector<std::string> names_;
  std::vector<ITEM*> items_;
  MENU* menu_ = nullptr;
};

void DrawTags(Window& window, const ListBoxGeometry& box, const ListSelection& selection,
              const ListLook& look) {
  const std::vector<bool>& tags = selection.Tags();
  for (int row = 0; row < box.visibleRows; ++row) {
    const auto entry = static_cast<std::size_t>(selection.Top() + row);
    if (entry >= tags.size()) break;
    window.Write(box.tagColumn, box.firstRow + row, tags[entry] ? kTagMark : " ", look.normal);
  }
}

// The entry row under a click of the first button, if the mouse sent one onto the entries.
std::optional<int> ClickedRow(const ListBoxGeometry& box) {
  MEVENT event{};
  if (getmouse(&event) != OK) return std::nullopt;
  if (!(event.bstate & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED))) return std::nullopt;
  // getmouse gives 0-based terminal cells; taking away the origin of the centred screen and adding
  // 1 gives the geometry's 1-based screen cells. With the origin at column 10, a click at terminal
  // column 14 is screen column 5.
  return box.EntryRowAt(event.x - ScreenOriginColumn() + 1, event.y - ScreenOriginRow() + 1);
}

}  // namespace

int RunListBox(std::string_view title, const std::vector<std::string>& entries,
               const ListLook& look, ListPlace place, int& current, std::vector<bool>* tags) {
  if (entries.empty()) return 0;
  const ListBoxGeometry box = MeasureListBox(title, entries, tags != nullptr, place);
  Window window(box.left, box.top, box.right, box.bottom, look.normal);
  if (!title.empty()) window.WriteCentred(box.top, box.left, box.right, title, look.title);
  WINDOW* items = derwin(window.Handle(), box.visibleRows, box.entryWidth, box.firstRow - box.top,
                         box.entryColumn - box.left);
  if (items == nullptr) return 0;
  ListSelection selection(static_cast<int>(entries.size()), box.visibleRows, current, tags);
  ListAction action = ListAction::None;
  {
    // The inner block ends the menu before delwin below deletes the subwindow it draws in.
    CursesList list(entries, box.visibleRows, window.Handle(), items, look);
    while (action != ListAction::Choose && action != ListAction::Cancel) {
      list.Show(selection.Top(), selection.Current());
      if (selection.Tagging()) DrawTags(window, box, selection, look);
      const Key key = ReadKey();
      if (key.IsMouse()) {
        const std::optional<int> row = ClickedRow(box);
        action = row ? selection.HandleClick(*row) : ListAction::None;
      } else {
        action = selection.HandleKey(key);
      }
    }
  }
  delwin(items);
  // current takes the bar's last position whether the list was chosen or left; the tags are copied
  // back only on Choose.
  current = selection.Current();
  if (action != ListAction::Choose) return 0;
  if (tags != nullptr) *tags = selection.Tags();
  return current + 1;
}

}  // namespace kald::toolkit
