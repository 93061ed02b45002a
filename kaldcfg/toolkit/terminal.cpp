#include "toolkit/terminal.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <utility>
#include <vector>

#include "console/cp437.h"

namespace kald::toolkit {
namespace {

// Each handler replaced is saved at the same index in previousActions, so RestoreSignalHandlers
// puts every one back.
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::array<struct sigaction, kEndingSignals.size()> previousActions{};

int originColumn = 0;
int originRow = 0;

// A signal that ends the program first gives the terminal back, then ends it as the signal would.
extern "C" void RestoreTerminalAndEnd(int signalNumber) {
  endwin();
  // The default action is put back before raising, so the raised signal ends the program instead
  // of running this handler again.
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = RestoreTerminalAndEnd;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], &action, &previousActions[i]);
  }
}

void RestoreSignalHandlers() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], &previousActions[i], nullptr);
  }
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// The PC colours 0..7 in curses' numbering.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

// Block and shade characters drawn as "#" where the terminal has no UTF-8.
char AsciiStandIn(unsigned char c) {
  if (c >= 32 && c < 127) return static_cast<char>(c);
  if ((c >= 0xB0 && c <= 0xB2) || c == 0xDB) return '#';
  return '?';
}

// The terminal's line-drawing character for a CP437 box, shade or sign; 0 for none. Double
// lines become single ones, every shade the checker board (the one VT100 terminals all have),
// and the check mark of tagged entries the diamond.
chtype LineDrawingStandIn(unsigned char c) {
  // waddch draws the ACS values from the terminal's alternate character set; 0 makes PutText fall
  // back to AsciiStandIn.
  switch (c) {
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return ACS_CKBOARD;
    case 0xDB:
    case 0xFE:
      return ACS_BLOCK;
    case 0xB3:
    case 0xBA:
      return ACS_VLINE;
    case 0xC4:
    case 0xCD:
      return ACS_HLINE;
    case 0xDA:
    case 0xC9:
    case 0xD5:
    case 0xD6:
      return ACS_ULCORNER;
    case 0xBF:
    case 0xBB:
    case 0xB8:
    case 0xB7:
      return ACS_URCORNER;
    case 0xC0:
    case 0xC8:
    case 0xD4:
    case 0xD3:
      return ACS_LLCORNER;
    case 0xD9:
    case 0xBC:
    case 0xBE:
    case 0xBD:
      return ACS_LRCORNER;
    case 0xC3:
    case 0xCC:
    case 0xC6:
    case 0xC7:
      return ACS_LTEE;
    case 0xB4:
    case 0xB9:
    case 0xB5:
    case 0xB6:
      return ACS_RTEE;
    case 0xC2:
    case 0xCB:
    case 0xD1:
    case 0xD2:
      return ACS_TTEE;
    case 0xC1:
    case 0xCA:
    case 0xCF:
    case 0xD0:
      return ACS_BTEE;
    case 0xC5:
    case 0xCE:
    case 0xD8:
    case 0xD7:
      return ACS_PLUS;
    case 0xF8:
      return ACS_DEGREE;
    case 0xF1:
      return ACS_PLMINUS;
    case 0xF2:
      return ACS_GEQUAL;
    case 0xF3:
      return ACS_LEQUAL;
    case 0xE3:
      return ACS_PI;
    case 0x9C:
      return ACS_STERLING;
    case 0xF9:
    case 0xFA:
      return ACS_BULLET;
    case 0xFB:
      return ACS_DIAMOND;
    default:
      return 0;
  }
}

// ESCDELAY as ncurses takes it from the environment: a whole number of milliseconds.
bool EscapeDelaySet() {
  const char* value = std::getenv("ESCDELAY");
  if (value == nullptr || *value == '\0') return false;
  char* end = nullptr;
  // Base 0 also takes hex and octal forms; trailing characters or a negative value make it count
  // as unset, so the toolkit's own delay is used instead.
  const long milliseconds = std::strtol(value, &end, 0);
  return *end == '\0' && milliseconds >= 0 && milliseconds < INT_MAX;
}

wint_t WideFromUtf8(std::string_view utf8) {
  std::mbstate_t state{};
  // A fresh state each call; an invalid or incomplete sequence gives WEOF, which both callers
  // treat as no character.
  wchar_t wide = 0;
  std::size_t used = std::mbrtowc(&wide, utf8.data(), utf8.size(), &state);
  if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) return WEOF;
  return static_cast<wint_t>(wide);
}

// The upper half of code page 437 by the wide character its glyph has.
const std::map<wint_t, unsigned char>& UpperHalfByWide() {
  // Built once; where two codes share a wide character, emplace keeps the lower code.
  static const std::map<wint_t, unsigned char> table = [] {
    std::map<wint_t, unsigned char> byWide;
    for (int c = 128; c < 256; ++c) {
      wint_t wide = WideFromUtf8(Cp437Glyph(static_cast<unsigned char>(c)));
      if (wide != WEOF) byWide.emplace(wide, static_cast<unsigned char>(c));
    }
    return byWide;
  }();
  return table;
}

}  // namespace

std::string TerminalTooSmallMessage(int columns, int rows) {
  return "kaldcfg needs a terminal of at least 80 columns and 25 rows; this one has " +
         std::to_string(columns) + " columns and " + std::to_string(rows) +
         " rows. Enlarge the window and start kaldcfg again.";
}

int ScreenOriginColumn() {
  return originColumn;
}
int ScreenOriginRow() {
  return originRow;
}

Terminal::Terminal() {
  // The locale is set first so nl_langinfo and wget_wch follow the operator's locale. When
  // TerminalRefusal gives a reason, the constructor returns before any handler or curses set-up.
  std::setlocale(LC_ALL, "");
  if (auto refusal = TerminalRefusal()) {
    refusal_ = std::move(*refusal);
    return;
  }
  // Handlers go in before newterm so a signal during set-up still ends curses; they are taken out
  // again if newterm fails.
  InstallSignalHandlers();
  // Unlike initscr, newterm comes back on failure instead of ending the program with a bare
  // message of its own.
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    RestoreSignalHandlers();
    refusal_ =
        "kaldcfg: this terminal cannot be driven; set TERM to its type and start kaldcfg again.";
    return;
  }
  cbreak();
  noecho();
  nonl();
  // newterm has already taken the operator's ESCDELAY.
  if (!EscapeDelaySet()) set_escdelay(kDefaultEscapeDelayMs);
  curs_set(0);
  if (has_colors()) start_color();
  // Only first-button clicks are reported, the events ClickedRow accepts.
  mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED, nullptr);
  // Centres the fixed screen: with 100 terminal columns and a screen 80 wide the origin column is
  // 10; a smaller terminal gives 0, and Fits reports it as too small.
  originColumn = std::max(0, (COLS - kScreenColumns) / 2);
  originRow = std::max(0, (LINES - kScreenRows) / 2);
  // keypad is set on this window because ReadKey reads through the bottom panel, which is this
  // one; if newwin fails, Fits is false.
  background_ = newwin(kScreenRows, kScreenColumns, originRow, originColumn);
  if (background_ != nullptr) {
    keypad(background_, TRUE);
    backgroundPanel_ = new_panel(background_);
  }
}

Terminal::~Terminal() {
  if (screen_ == nullptr) return;
  if (background_ != nullptr) {
    del_panel(backgroundPanel_);
    delwin(background_);
  }
  curs_set(1);
  endwin();
  RestoreSignalHandlers();
  // No delscreen: the panel library keeps its stdscr panel under the screen, and freeing the
  // screen would only orphan it.
  originColumn = originRow = 0;
}

bool Terminal::Fits() const {
  return background_ != nullptr && COLS >= kScreenColumns && LINES >= kScreenRows;
}
int Terminal::Columns() const {
  return COLS;
}
int Terminal::Rows() const {
  return LINES;
}

attr_t Attribute(Colours colours) {
  if (!has_colors()) return A_NORMAL;
  struct Pair {
    int foreground, background;
    short number;
  };
  static std::vector<Pair> pairs;
  // Pairs are made on first use, numbered from 1, and found again by a linear search. A bright
  // foreground (8 to 15) uses curses colours 8 to 15 when the terminal has 16 colours, otherwise
  // the base colour with A_BOLD: foreground 15 on background 1 gives white on blue, bold on an
  // 8-colour terminal. When pairs run out, only the bold flag is returned.
  const int foreground = colours.foreground & 15;
  const int background = colours.background & 7;
  const bool bright = foreground >= 8;
  const bool brightByColour = bright && COLORS >= 16;
  attr_t extra = bright && !brightByColour ? A_BOLD : A_NORMAL;
  for (const Pair& pair : pairs) {
    if (pair.foreground == foreground && pair.background == background) {
      return COLOR_PAIR(pair.number) | extra;
    }
  }
  short number = static_cast<short>(pairs.size() + 1);
  if (number >= COLOR_PAIRS) return extra;
  short cursesForeground =
      static_cast<short>(kCursesColour[foreground & 7] + (brightByColour ? 8 : 0));
  init_pair(number, cursesForeground, kCursesColour[background]);
  pairs.push_back({foreground, background, number});
  return COLOR_PAIR(number) | extra;
}

std::string TerminalText(std::string_view cp437) {
  if (LocaleIsUtf8()) return Cp437ToUtf8(cp437);
  std::string ascii;
  for (unsigned char c : cp437)
    ascii += AsciiStandIn(c);
  return ascii;
}

wint_t WideFromCp437(unsigned char c) {
  if (c < 128 || !LocaleIsUtf8()) return c;
  wint_t wide = WideFromUtf8(Cp437Glyph(c));
  return wide == WEOF ? '?' : wide;
}

unsigned char Cp437FromWide(wint_t wide) {
  if (wide >= 32 && wide < 127) return static_cast<unsigned char>(wide);
  // Outside UTF-8 the upper half passes through as its own byte; control characters give 0, which
  // Cp437FromTerminal turns into '?'.
  if (!LocaleIsUtf8()) return wide >= 128 && wide < 256 ? static_cast<unsigned char>(wide) : 0;
  const auto& table = UpperHalfByWide();
  auto found = table.find(wide);
  return found == table.end() ? 0 : found->second;
}

std::string Cp437FromTerminal(std::string_view text) {
  if (!LocaleIsUtf8()) return std::string(text);
  std::string cp437;
  std::mbstate_t state{};
  while (!text.empty()) {
    wchar_t wide = 0;
    std::size_t used = std::mbrtowc(&wide, text.data(), text.size(), &state);
    // An embedded NUL ends the text. An invalid or incomplete sequence costs one '?' for one byte
    // and resets the state, so decoding resumes at the next byte.
    if (used == 0) break;
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      cp437 += '?';
      state = {};
      used = 1;
    } else {
      unsigned char c = Cp437FromWide(static_cast<wint_t>(wide));
      cp437 += c != 0 ? static_cast<char>(c) : '?';
    }
    text.remove_prefix(used);
  }
  return cp437;
}

void PutText(WINDOW* window, int y, int x, std::string_view cp437, Colours colours) {
  const int room = getmaxx(window) - x;
  if (room <= 0 || y < 0 || y >= getmaxy(window) || x < 0) return;
  // Clipped by CP437 characters before conversion, so a multi-byte UTF-8 glyph is never cut in
  // half.
  if (static_cast<int>(cp437.size()) > room)
    cp437 = cp437.substr(0, static_cast<std::size_t>(room));
  wattrset(window, Attribute(colours));
  if (LocaleIsUtf8()) {
    mvwaddstr(window, y, x, TerminalText(cp437).c_str());
    return;
  }
  wmove(window, y, x);
  for (unsigned char c : cp437) {
    const chtype lineDrawing = LineDrawingStandIn(c);
    waddch(window, lineDrawing != 0 ? lineDrawing : static_cast<unsigned char>(AsciiStandIn(c)));
  }
}

Key ReadKey(int timeoutMs) {
  update_panels();
  doupdate();
  // Keys are read through the bottom panel, the background, which update_panels has just drawn:
  // reading them never paints it over the windows above.
  WINDOW* input = panel_window(panel_above(nullptr));
  // A negative time waits for a key, 0 does not wait, and a positive one waits that many
  // milliseconds; a read that times out returns an empty Key.
  wtimeout(input, timeoutMs);
  wint_t character = 0;
  int result = wget_wch(input, &character);
  if (result == ERR) return {};
  if (result == KEY_CODE_YES) return {Key::Kind::Function, static_cast<int>(character)};
  return {Key::Kind::Character, static_cast<int>(character)};
}

}  // namespace kald::toolkit
