/*
 * A full-screen editor for the module's settings file. RunEditor draws the background and title
 * bar, reads the file into one EditorValues, then loops on the CONFIGURATION MENU: each of the
 * first nine entries opens the form with that number, and every edit stays in the shared
 * EditorValues until the menu closes. The form's F2 key opens a pick list through PickForField for
 * the field under the cursor. ScreenNotices shows the busy and timed messages from the reading and
 * saving code as toolkit message boxes.
 */
#include "editor.h"

#include <memory>
#include <string_view>
#include <vector>

#include "console/colours.h"
#include "editor_values.h"
#include "field_pick_lists.h"
#include "forms.h"
#include "runtime/text.h"
#include "settings_file.h"
#include "toolkit/menu.h"
#include "toolkit/window.h"

namespace kald {
namespace {

using toolkit::Colours;

constexpr std::string_view kTitle = "THE KALDRIS CONFIGURATION UTILITY";
// Every screen row is filled with this shade first; the top and bottom bars are drawn over it
// afterwards.
constexpr char kBackgroundFill = '\xB2';  // the dense shade of code page 437
const Colours kBackgroundColours{colour::Cyan, colour::Blue};
const Colours kBarColours{colour::White, colour::Cyan};
const Colours kTitleColours{colour::Black, colour::Cyan};

const Colours kHintColours{colour::Black, colour::LightGrey};
constexpr int kHintColumn = 8;
constexpr int kHintFirstRow = 18;
// Written one per row from kHintFirstRow down at kHintColumn, so these four lines take rows 18 to
// 21 of the screen.
constexpr std::string_view kHints[] = {
    "We've attempted to make this NEXARIS as user-configurable as",
    "possible.  If there's a particular setting which you feel would",
    "enhance the performance of the NEXARIS, then please feel free",
    "to let us know.  We will be more than happy to add more options!",
};

constexpr std::string_view kMenuTitle = "CONFIGURATION MENU";
// Each entry is padded on the right to this width, so the highlight bar has the same length on
// every entry.
constexpr int kMenuEntryWidth = 23;
constexpr std::string_view kMenuEntries[] = {
    "Global Settings",      "Planetary Settings", "Home Sector Settings",
    "Territorial Settings", "Attack Settings",    "Advancement Settings",
    "Ship Class Settings",  "Log File Settings",  "Miscellaneous Settings",
    "Save Settings & Exit", "Abort & Exit",
};
// Menu entries 1 to 9 are the forms, numbered as in FormLayouts; entry 10 saves; entry 11 and any
// other result leave without saving.
constexpr int kFormCount = 9;
constexpr int kSaveEntry = 10;
constexpr int kMenuTop = 3;
const toolkit::ListLook kMenuLook{
    {colour::Black, colour::Cyan}, {colour::White, colour::Blue}, {colour::Yellow, colour::Cyan}};

const Colours kFormColours{colour::Black, colour::Cyan};
const Colours kFormTitleColours{colour::Yellow, colour::Cyan};
const Colours kFieldColours{colour::White, colour::Blue};
constexpr std::string_view kPickListHint = "[F2 - PickList]";
constexpr int kFormTitleFirstColumn = 1;
constexpr int kFormTitleLastColumn = 78;

// Message boxes of the settings file handling, on the screen.
class ScreenNotices : public SettingsNotices {
 public:
  // Assigning a new box destroys any box still shown by an earlier ShowBusy, so at most one busy
  // box is on screen; it stays until HideBusy, the next ShowBusy, or the end of the notices
  // object.
  void ShowBusy(const SettingsNotice& notice) override {
    busy_ = std::make_unique<toolkit::MessageBox>(notice.column, notice.row, notice.text,
                                                  notice.textColours, notice.boxColours);
  }
  void HideBusy() override { busy_.reset(); }
  void ShowTimed(const SettingsNotice& notice) override {
    toolkit::ShowTimedMessage(notice.column, notice.row, notice.text, notice.textColours,
                              notice.boxColours);
  }

 private:
  std::unique_ptr<toolkit::MessageBox> busy_;
};

// The order matters: the fill covers all rows, the blank bars then overwrite the first and last
// rows, and the title goes on the top bar last. With 80 columns the 33-character title starts at
// (80 - 33) / 2 = 23.
void DrawBackground(WINDOW* screen) {
  const std::string fill(toolkit::kScreenColumns, kBackgroundFill);
  const std::string bar(toolkit::kScreenColumns, ' ');
  for (int y = 0; y < toolkit::kScreenRows; ++y)
    toolkit::PutText(screen, y, 0, fill, kBackgroundColours);
  toolkit::PutText(screen, 0, 0, bar, kBarColours);
  toolkit::PutText(screen, toolkit::kScreenRows - 1, 0, bar, kBarColours);
  const int titleX = (toolkit::kScreenColumns - static_cast<int>(kTitle.size())) / 2;
  toolkit::PutText(screen, 0, titleX, kTitle, kTitleColours);
}

toolkit::Menu MakeMenu() {
  std::vector<std::string> entries;
  for (std::string_view entry : kMenuEntries)
    entries.push_back(Pad(entry, kMenuEntryWidth, true));
  return toolkit::Menu(std::string(kMenuTitle), std::move(entries), kMenuLook, {0, kMenuTop});
}

// The hints window is local, so it is on screen only while Choose runs and goes when this function
// returns.
int ChooseFromMenu(toolkit::Menu& menu) {
  toolkit::Window hints(5, 17, 75, 22, kHintColours);
  int row = kHintFirstRow;
  for (std::string_view line : kHints)
    hints.Write(kHintColumn, row++, line, kHintColours);
  return menu.Choose();
}

// number is the menu entry, 1 to 9, and picks layout number - 1; a number outside that range would
// index past FormLayouts.
void EditForm(int number, EditorValues& values) {
  const FormLayout& layout = FormLayouts()[static_cast<std::size_t>(number - 1)];
  toolkit::Window window(layout.left, layout.top, layout.right, layout.bottom, kFormColours);
  // The form title goes on the window's top row and the F2 hint on its bottom row, each centred
  // between columns 1 and 78.
  window.WriteCentred(layout.top, kFormTitleFirstColumn, kFormTitleLastColumn, layout.title,
                      kFormTitleColours);
  window.WriteCentred(layout.bottom, kFormTitleFirstColumn, kFormTitleLastColumn, kPickListHint,
                      kFormTitleColours);
  for (const FormField& field : layout.fields) {
    window.Write(layout.labelColumn, field.row, field.label, kFormColours);
  }
  const toolkit::FieldTable table = BuildFieldTable(layout, number, values);
  // The toolkit passes 1-based form and field numbers; a field whose key has no editor value gets
  // no pick list and the call reports false.
  auto pickList = [&](int tableNumber, int fieldNumber) {
    const FormLayout& form = FormLayouts()[static_cast<std::size_t>(tableNumber - 1)];
    const FormField& field = form.fields[static_cast<std::size_t>(fieldNumber - 1)];
    EditorValue* value = values.Find(field.key);
    return value != nullptr && PickForField(field, *value);
  };
  toolkit::EditFieldTable(table, window, kFieldColours, KEY_F(2), pickList);
}

}  // namespace

// Settings are read once before the loop; only the Save entry writes them back, so Abort and
// Escape drop every edit made in the forms.
void RunEditor(toolkit::Terminal& terminal, const std::string& fileName) {
  DrawBackground(terminal.Background());
  toolkit::Menu menu = MakeMenu();
  ScreenNotices notices;
  EditorValues values;
  ReadSettings(values, notices, fileName);
  for (;;) {
    const int chosen = ChooseFromMenu(menu);
    if (chosen >= 1 && chosen <= kFormCount) {
      EditForm(chosen, values);
      continue;
    }
    if (chosen == kSaveEntry) SaveSettings(values, notices, fileName);
    return;  // Save, Abort & Exit, or Escape
  }
}

}  // namespace kald
