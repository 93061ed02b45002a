#include "toolkit/terminal.h"

#include <langinfo.h>

#include <array>
#include <clocale>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <map>
#include <vector>

#include "console/cp437.h"

namespace kald::toolkit {
namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::array<struct sigaction, kEndingSignals.size()> previousActions{};

// A signal that ends the program first gives the terminal back, then ends it as the signal would.
extern "C" void RestoreTerminalAndEnd(int signalNumber) {
  endwin();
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

wint_t WideFromUtf8(std::string_view utf8) {
  std::mbstate_t state{};
  wchar_t wide = 0;
  std::size_t used = std::mbrtowc(&wide, utf8.data(), utf8.size(), &state);
  if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) return WEOF;
  return static_cast<wint_t>(wide);
}

// The upper half of code page 437 by the wide character its glyph has.
const std::map<wint_t, unsigned char>& UpperHalfByWide() {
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

Terminal::Terminal() {
  std::setlocale(LC_ALL, "");
  InstallSignalHandlers();
  initscr();
  cbreak();
  noecho();
  nonl();
  set_escdelay(25);
  curs_set(0);
  if (has_colors()) start_color();
  mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED, nullptr);
  background_ = newwin(kScreenRows, kScreenColumns, 0, 0);
  if (background_ != nullptr) {
    keypad(background_, TRUE);
    backgroundPanel_ = new_panel(background_);
  }
}

Terminal::~Terminal() {
  if (background_ != nullptr) {
    del_panel(backgroundPanel_);
    delwin(background_);
  }
  curs_set(1);
  endwin();
  RestoreSignalHandlers();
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
  if (static_cast<int>(cp437.size()) > room)
    cp437 = cp437.substr(0, static_cast<std::size_t>(room));
  wattrset(window, Attribute(colours));
  mvwaddstr(window, y, x, TerminalText(cp437).c_str());
}

Key ReadKey(int timeoutMs) {
  update_panels();
  doupdate();
  // Keys are read through the bottom panel, the background, which update_panels has just drawn:
  // reading them never paints it over the windows above.
  WINDOW* input = panel_window(panel_above(nullptr));
  wtimeout(input, timeoutMs);
  wint_t character = 0;
  int result = wget_wch(input, &character);
  if (result == ERR) return {};
  if (result == KEY_CODE_YES) return {Key::Kind::Function, static_cast<int>(character)};
  return {Key::Kind::Character, static_cast<int>(character)};
}

}  // namespace kald::toolkit
