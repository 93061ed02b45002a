/*
 * Runs an on-screen edit of a field table with the ncurses form library and writes accepted input
 * straight into the variables the table's entries point at. EditFieldTable builds a FormSession,
 * which makes one ncurses field per entry at its place inside the window, posts the form and reads
 * keys until Escape. The hook key is tried first, then keys that move, then editing keys, and last
 * typed characters. Leaving a field commits it: numbers outside their range are refused with a
 * message, text is stored and upper-cased where its kind asks, and every shown value is refilled
 * from its variable.
 */
#include "toolkit/input_form.h"

#include <form.h>

#include "console/colours.h"
#include "runtime/text.h"

namespace kald::toolkit {
namespace {

const Colours kRangeErrorText{colour::Yellow, colour::Red};
const Colours kRangeErrorBox{colour::White, colour::Red};

std::string ValueText(const InputField& entry) {
  // An entry with no bound variable shows as an empty field.
  if (entry.kind == FieldKind::Number) return entry.number ? std::to_string(*entry.number) : "";
  return entry.text ? *entry.text : "";
}

// The neighbour field (0-based) for a key, by the field's table entry or by its position.
int Neighbour(int wanted, int index, int count, int step) {
  // With 5 fields at index 4, step +1 wraps to 0; an entry of 2 in the table wins and gives index
  // 1, while 0 or a number beyond the count falls back to the position.
  if (wanted >= 1 && wanted <= count) return wanted - 1;
  return (index + step + count) % count;
}

// One form on the screen: the ncurses form over the table's fields while the operator edits.
class FormSession {
 public:
  FormSession(const FieldTable& table, Window& window, Colours fieldColours)
      : table_(table), window_(window) {
    for (const InputField& entry : table.fields) {
      FIELD* field =
          new_field(1, entry.width, entry.row - window.Top(), entry.column - window.Left(), 0, 0);
      set_field_back(field, Attribute(fieldColours));
      set_field_fore(field, Attribute(fieldColours));
      // Without autoskip, filling the last cell does not jump to the next field; moving between
      // fields goes only through Move, which commits first.
      field_opts_off(field, O_AUTOSKIP);
      // A field allowed more characters than its width becomes dynamic and grows up to maxLength,
      // scrolling within its cells.
      if (entry.maxLength > entry.width) {
        field_opts_off(field, O_STATIC);
        set_max_field(field, entry.maxLength);
      }
      fields_.push_back(field);
    }
    // new_form takes a null-terminated array of fields.
    fields_.push_back(nullptr);
    // Buffers are filled before new_form, so the form holds the values from the start.
    for (std::size_t i = 0; i + 1 < fields_.size(); ++i)
      Show(static_cast<int>(i));
    form_ = new_form(fields_.data());
    set_form_win(form_, window.Handle());
    set_form_sub(form_, window.Handle());
    post_form(form_);
    // Posting cleared the window: frame and labels again, then the fields over them.
    window.Redraw();
    for (int i = 0; i < Count(); ++i)
      Show(i);
    // The cursor shows only while a form is up; the destructor hides it again.
    curs_set(1);
  }
  // The form is unposted before free_form, and its fields are freed only after the form that holds
  // them.
  ~FormSession() {
    curs_set(0);
    unpost_form(form_);
    free_form(form_);
    for (FIELD* field : fields_) {
      if (field != nullptr) free_field(field);
    }
  }
  // Copying is barred because the session owns the ncurses form and fields that the destructor
  // frees.
  FormSession(const FormSession&) = delete;
  FormSession& operator=(const FormSession&) = delete;

  void Edit(int hookKey, const KeyHook& hook) {
    for (;;) {
      pos_form_cursor(form_);
      Key key = ReadKey();
      // Escape drops typing not yet committed in the current field by refilling it from its
      // variable; fields already left were committed then.
      if (key.IsEscape()) {
        Show(Current());
        return;
      }
      if (key.IsFunction(hookKey)) {
        // The hook runs only after the current field's typing has been committed and found valid,
        // so it sees the value in the variable. Fields are passed to it 1-based. When the hook
        // returns true, the field is refilled to show what it stored.
        if (Commit(Current()) && hook && hook(table_.number, Current() + 1)) Show(Current());
      } else if (!Move(key) && !EditKey(key)) {
        Type(key);
      }
    }
  }

 private:
  int Count() const { return static_cast<int>(table_.fields.size()); }
  int Current() const { return field_index(current_field(form_)); }
  const InputField& Entry(int index) const {
    return table_.fields[static_cast<std::size_t>(index)];
  }

  // The field shown again from its variable, untouched by the operator.
  void Show(int index) {
    // Clearing the status marks the buffer as unchanged, so Commit skips this field until the
    // operator types in it again.
    FIELD* field = fields_[static_cast<std::size_t>(index)];
    set_field_buffer(field, 0, TerminalText(ValueText(Entry(index))).c_str());
    set_field_status(field, false);
  }

  // Takes the operator's typing into the field's variable; false (after the range message)
  // when a number is outside its range.
  bool Commit(int index) {
    // REQ_VALIDATION makes the driver sync pending edits into the field buffer before the buffer
    // is read below.
    form_driver(form_, REQ_VALIDATION);
    FIELD* field = fields_[static_cast<std::size_t>(index)];
    // An untouched field is not parsed, so a number read from the file outside its range is kept
    // until the operator edits it.
    if (!field_status(field)) return true;
    const InputField& entry = Entry(index);
    std::string typed = TrimRight(Cp437FromTerminal(field_buffer(field, 0)));
    if (entry.kind == FieldKind::Number) {
      std::int64_t value = StrToInt(typed);
      // With a range of 1 to 100, typing 150 shows "Error: Value must be in the range 1 to 100 -
      // Press Any Key", and the variable keeps its old value.
      if (value < entry.minimum || value > entry.maximum) {
        ShowMessageUntilKey(" " + RangeErrorText(entry.minimum, entry.maximum) + " ",
                            kRangeErrorText, kRangeErrorBox);
        return false;
      }
      if (entry.number) *entry.number = value;
    } else if (entry.text) {
      *entry.text = entry.kind == FieldKind::UpperText ? UpperCase(typed) : typed;
    }
    // Refilling from the variable shows the stored form of the value, such as upper-cased text.
    Show(index);
    return true;
  }

  // Leaves the current field (its typing taken, when valid) for another, or for itself again
  // in a form of one field.
  void GoTo(int index) {
    // A refused value keeps the cursor in the current field.
    if (!Commit(Current())) return;
    if (index != Current()) set_current_field(form_, fields_[static_cast<std::size_t>(index)]);
    // Every arrival puts the cursor at the field's start and sets fresh_, so the first character
    // typed clears the old value.
    form_driver(form_, REQ_BEG_FIELD);
    fresh_ = true;
  }

  // Keys that move between fields (and Left/Right within one).
  bool Move(const Key& key) {
    const InputField& entry = Entry(Current());
    const int index = Current();
    if (key.IsFunction(KEY_UP) || key.IsFunction(KEY_BTAB)) {
      GoTo(Neighbour(entry.up, index, Count(), -1));
    } else if (key.IsFunction(KEY_DOWN) || key.IsCharacter('\t') || key.IsEnter()) {
      GoTo(Neighbour(entry.down, index, Count(), +1));
    } else if (key.IsFunction(KEY_LEFT)) {
      fresh_ = false;
      // Left and Right move within the text and cross to a neighbour field only when the driver
      // reports that the edge has been reached.
      if (form_driver(form_, REQ_LEFT_CHAR) != E_OK)
        GoTo(Neighbour(entry.left, index, Count(), -1));
    } else if (key.IsFunction(KEY_RIGHT)) {
      fresh_ = false;
      if (form_driver(form_, REQ_RIGHT_CHAR) != E_OK) {
        GoTo(Neighbour(entry.right, index, Count(), +1));
      }
    } else if (key.IsMouse()) {
      // A click outside every field is ignored.
      int clicked = ClickedField();
      if (clicked >= 0) GoTo(clicked);
    } else {
      return false;
    }
    return true;
  }

  bool EditKey(const Key& key) {
    int request = 0;
    if (key.IsFunction(KEY_HOME)) {
      request = REQ_BEG_FIELD;
    } else if (key.IsFunction(KEY_END)) {
      request = REQ_END_FIELD;
    } else if (key.IsBackspace()) {
      request = REQ_DEL_PREV;
    } else if (key.IsFunction(KEY_DC)) {
      request = REQ_DEL_CHAR;
    } else if (key.IsFunction(KEY_IC)) {
      // Insert switches between insert and overlay mode, and insert_ tracks which mode the driver
      // is in.
      insert_ = !insert_;
      request = insert_ ? REQ_INS_MODE : REQ_OVL_MODE;
    } else {
      return false;
    }
    // Any editing key clears fresh_, so typing after Home or Backspace changes the value instead
    // of replacing it.
    fresh_ = false;
    form_driver(form_, request);
    return true;
  }

  void Type(const Key& key) {
    // Function keys that reach this point are ignored.
    if (key.kind != Key::Kind::Character) return;
    const InputField& entry = Entry(Current());
    unsigned char c = Cp437FromWide(static_cast<wint_t>(key.code));
    // A character whose conversion gives 0 is dropped.
    if (c == 0) return;
    // Number fields take digits only, so a minus sign cannot be typed.
    if (entry.kind == FieldKind::Number && (c < '0' || c > '9')) return;
    if (entry.kind == FieldKind::UpperText)
      c = static_cast<unsigned char>(UpperCase(static_cast<char>(c)));
    if (fresh_) form_driver(form_, REQ_CLR_FIELD);
    fresh_ = false;
    form_driver_w(form_, OK, static_cast<wchar_t>(WideFromCp437(c)));
  }

  int ClickedField() const {
    MEVENT event{};
    // Only a button-1 click counts. Its screen position is turned into window cells and matched
    // against each field's row and width.
    if (getmouse(&event) != OK || !(event.bstate & BUTTON1_CLICKED)) return -1;
    int y = event.y, x = event.x;
    if (!wmouse_trafo(window_.Handle(), &y, &x, FALSE)) return -1;
    for (int i = 0; i < Count(); ++i) {
      const InputField& entry = Entry(i);
      int top = entry.row - window_.Top(), left = entry.column - window_.Left();
      if (y == top && x >= left && x < left + entry.width) return i;
    }
    return -1;
  }

  const FieldTable& table_;
  Window& window_;
  std::vector<FIELD*> fields_;
  FORM* form_ = nullptr;
  bool fresh_ = true;   // the next character typed replaces the field's text
  bool insert_ = true;  // the form driver starts in insert mode
};

}  // namespace

std::string RangeErrorText(std::int64_t minimum, std::int64_t maximum) {
  return "Error: Value must be in the range " + std::to_string(minimum) + " to " +
         std::to_string(maximum) + " - Press Any Key";
}

void EditFieldTable(const FieldTable& table, Window& window, Colours fieldColours, int hookKey,
                    const KeyHook& hook) {
  // With no fields, no form is built and the window is left as it is.
  if (table.fields.empty()) return;
  FormSession session(table, window, fieldColours);
  session.Edit(hookKey, hook);
}

}  // namespace kald::toolkit
