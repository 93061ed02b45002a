#pragma once

// The editor's terminal: one ncurses session drawn as an 80x25 text screen, with the PC's sixteen
// colours, CP437 text and the keyboard (and the mouse where the terminal has one). Every window
// of the toolkit is a panel over the background screen, so removing one shows what lay beneath.
// On a larger terminal the 80x25 screen stands in its middle.

#include <curses.h>
#include <panel.h>

#include <optional>
#include <string>
#include <string_view>

namespace kald::toolkit {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
// How long a lone Escape waits for the rest of a key's sequence when ESCDELAY is not set: long
// enough for a cursor key arriving in pieces over a slow link.
inline constexpr int kDefaultEscapeDelayMs = 300;

// Text colours as on the PC: foreground 0..15, background 0..7 (the numbers of console/colours.h).
struct Colours {
  int foreground = 7;
  int background = 0;
};

// The message shown instead of the editor when the terminal is smaller than 80x25.
std::string TerminalTooSmallMessage(int columns, int rows);

// Why the editor cannot run on this process's terminal (standard input or output not a
// terminal, TERM unset or naming a type the terminal database lacks or that cannot place the
// cursor), as a one-line message; none when it can. Writes nothing to the terminal.
std::optional<std::string> TerminalRefusal();

// The 80x25 screen's top left corner on the terminal, 0-based (0, 0 until a Terminal starts).
int ScreenOriginColumn();
int ScreenOriginRow();

class Terminal {
 public:
  // Starts ncurses unless TerminalRefusal has a reason: raw keys with keypad and mouse, no echo,
  // hidden cursor, colours, the Escape delay of ESCDELAY (else kDefaultEscapeDelayMs), and
  // handlers that give the terminal back when a signal ends the program.
  Terminal();
  // Gives the terminal back as it was (its own screen returns).
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // False when the terminal could not be taken over; Refusal() then says why and nothing was
  // written to it.
  bool Started() const { return screen_ != nullptr; }
  const std::string& Refusal() const { return refusal_; }

  // At least 80 columns and 25 rows.
  bool Fits() const;
  int Columns() const;
  int Rows() const;

  // The 80x25 screen under every window (the editor paints its background and title bar here).
  WINDOW* Background() const { return background_; }

 private:
  SCREEN* screen_ = nullptr;
  std::string refusal_;
  WINDOW* background_ = nullptr;
  PANEL* backgroundPanel_ = nullptr;
};

// The attribute that shows a colour pair (a colour pair is allocated on first use).
attr_t Attribute(Colours colours);

// CP437 text at a window position (0-based within the window), cut at the window's edge. Where
// the locale has no UTF-8, boxes, shades and a few signs are drawn from the terminal's
// line-drawing characters.
void PutText(WINDOW* window, int y, int x, std::string_view cp437, Colours colours);
// The CP437 text in the terminal's encoding (UTF-8, or plain ASCII where the locale has none).
std::string TerminalText(std::string_view cp437);
// The wide character the terminal shows for a CP437 character.
wint_t WideFromCp437(unsigned char c);
// The CP437 character of a typed wide character; 0 when it has none.
unsigned char Cp437FromWide(wint_t wide);
// Field buffer text (terminal encoding) back to CP437; characters without a CP437 form become
// "?".
std::string Cp437FromTerminal(std::string_view text);

// A key pressed: a character (Unicode) or one of the keypad's KEY_ codes.
struct Key {
  enum class Kind { None, Character, Function };
  Kind kind = Kind::None;
  int code = 0;

  bool IsNone() const { return kind == Kind::None; }
  bool IsFunction(int keyCode) const { return kind == Kind::Function && code == keyCode; }
  bool IsCharacter(int character) const { return kind == Kind::Character && code == character; }
  bool IsEscape() const { return IsCharacter(27); }
  bool IsEnter() const { return IsCharacter('\n') || IsCharacter('\r') || IsFunction(KEY_ENTER); }
  bool IsBackspace() const {
    return IsFunction(KEY_BACKSPACE) || IsCharacter(127) || IsCharacter(8);
  }
  bool IsMouse() const { return IsFunction(KEY_MOUSE); }
};

// Draws every window and waits for a key; with a timeout in milliseconds, a None key when none
// came in time.
Key ReadKey(int timeoutMs = -1);

}  // namespace kald::toolkit
