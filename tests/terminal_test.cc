// What callers and the operator really see: the ANS files and the live
// preview fed to a real terminal emulator.
#include <gtest/gtest.h>

#include "support/menu.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include "ansi/ansi.h"
#include "cells/cells.h"
#include "charset/cp437.h"
#include "driver/driver.h"
#include "grid/present.h"
#include "narrow/narrow.h"
#include "screen/places.h"
#include "sequences/sequences.h"
#include "support/doubles.h"
#include "support/golden.h"
#include "support/run.h"
#include "support/screen.h"
#include "support/vterm.h"

namespace glymora {
namespace {

namespace fs = std::filesystem;
using support::read_file;
using support::Vterm;

constexpr int kBgrToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
int fg_of(const Cell& cell) { return kBgrToAnsi[cell.fg() & 7] + (cell.fg() & 8); }
int bg_of(const Cell& cell) { return kBgrToAnsi[cell.bg()]; }

char32_t shown(uint8_t ch) { return ch == 0 ? U' ' : cp437_code_point(ch); }
char32_t shown(char32_t ch) { return ch == 0 ? U' ' : ch; }

// Every golden case and committed example: its ANS file, in a real
// terminal, shows the screen the painters make of its datafile, cell for
// cell. The menus that are refused have no screen; they are named here, and
// every other case must have its ANS file.
TEST(RealTerminal, AnsFilesShowThePaintedScreen) {
  const std::set<std::string> refused = {"refused-too-many", "refused-too-wide", "WIDE"};
  struct Case {
    std::string name;
    fs::path datafile, ans;
    const Layout* layout = &kClassicLayout;
    Charset charset = Charset::ascii;
  };
  std::vector<Case> cases;
  const fs::path source = GLYMORA_SOURCE_DIR;
  for (const auto& entry : fs::directory_iterator(source / "tests/golden"))
    if (entry.is_directory()) {
      const std::vector<std::string> args = support::golden_args(entry.path());
      if (support::golden_board(args)) continue;
      cases.push_back({entry.path().filename().string(), entry.path() / "input.dat",
                       entry.path() / "MENU.ANS", &support::golden_layout(args),
                       support::golden_charset(args)});
    }
  for (const auto& entry : fs::directory_iterator(source / "examples"))
    if (entry.path().extension() == ".DAT")
      cases.push_back({entry.path().stem().string(), entry.path(),
                       fs::path(entry.path()).replace_extension(".ANS"), &kClassicLayout,
                       support::golden_charset(support::example_args(entry.path()))});
  for (const std::string& name : refused)
    EXPECT_TRUE(
        std::any_of(cases.begin(), cases.end(), [&](const Case& c) { return c.name == name; }))
        << name << " is not a case";
  for (const Case& c : cases) {
    if (refused.count(c.name)) {
      EXPECT_FALSE(fs::exists(c.ans)) << c.name;
      continue;
    }
    ASSERT_TRUE(fs::exists(c.ans)) << c.name << ": no ANS file, and not named as refused";
    Menu menu = support::menu_from(read_file(c.datafile), c.layout->rows_read, c.charset);
    Grid grid;
    ans_menu(menu, grid, *c.layout);
    Vterm term(25, 80);
    term.feed(cp437_to_utf8(read_file(c.ans)));
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const Cell& painted = grid.at(row, column);
        const auto seen = term.cell(row, column);
        ASSERT_EQ(shown(seen.ch), shown(painted.ch))
            << c.name << " row " << row << " column " << column;
        ASSERT_EQ(seen.bg, bg_of(painted)) << c.name << " row " << row << " column " << column;
        if (shown(painted.ch) != U' ') {
          ASSERT_EQ(seen.fg, fg_of(painted)) << c.name << " row " << row << " column " << column;
        }
      }
    }
  }
}

// Every golden case and example: each item's place is where its ANS file
// draws the label cell, so the text there is the item's label; and the
// highlight drawn there over the ANS screen reverses that cell's colours and
// changes nothing else.
TEST(RealTerminal, ItemPlacesAreWhereTheAnsFileDrawsTheLabels) {
  std::vector<std::pair<fs::path, fs::path>> cases;  // the datafile, the ANS file
  const fs::path source = GLYMORA_SOURCE_DIR;
  for (const auto& entry : fs::directory_iterator(source / "tests/golden"))
    if (fs::exists(entry.path() / "MENU.ANS"))
      cases.emplace_back(entry.path() / "input.dat", entry.path() / "MENU.ANS");
  for (const auto& entry : fs::directory_iterator(source / "examples"))
    if (entry.path().extension() == ".ANS")
      cases.emplace_back(fs::path(entry.path()).replace_extension(".DAT"), entry.path());
  const std::string highlight = "\x1b[0;3" + std::to_string(kBgrToAnsi[kHighlightAttr & 7]) + ";4" +
                                std::to_string(kBgrToAnsi[kHighlightAttr >> 4 & 7]) + "m";
  int checked = 0;
  for (const auto& [datafile, ans_file] : cases) {
    const std::string name = ans_file.parent_path().filename().string();
    const std::vector<std::string> args = datafile.extension() == ".DAT"
                                              ? support::example_args(datafile)
                                              : support::golden_args(ans_file.parent_path());
    const Layout& layout = support::golden_layout(args);
    const Menu menu =
        support::menu_from(read_file(datafile), layout.rows_read, support::golden_charset(args));
    const std::string ans = cp437_to_utf8(read_file(ans_file));
    Vterm plain(25, 80);
    plain.feed(ans);
    for (const ItemPlace& place : item_places(menu, layout)) {
      const std::string where = name + " item " + std::to_string(place.item.number);
      const int width = static_cast<int>(place.cell.size());
      std::string seen;
      for (int k = 0; k < width; ++k) append_utf8(seen, plain.cell(place.row, place.column + k).ch);
      EXPECT_EQ(seen, cp437_to_utf8(place.cell)) << where;
      std::string_view label = place.item.label;
      if (!label.empty() && label.front() == place.item.hotkey) label.remove_prefix(1);
      std::string text = place.cell;
      trim_right(text);
      EXPECT_EQ(text.substr(std::min(text.find_first_not_of(' '), text.size())), label) << where;

      std::string bar;
      append_cursor_position(bar, place.row, place.column);
      Vterm lit(25, 80);
      lit.feed(ans + bar + highlight + cp437_to_utf8(place.cell));
      for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
          const auto before = plain.cell(row, column), after = lit.cell(row, column);
          const std::string at =
              where + " row " + std::to_string(row) + " column " + std::to_string(column);
          ASSERT_EQ(shown(after.ch), shown(before.ch)) << at;
          if (row == place.row && column >= place.column && column < place.column + width)
            ASSERT_TRUE(after.fg == before.bg && after.bg == before.fg) << at;
          else
            ASSERT_TRUE(after.fg == before.fg && after.bg == before.bg) << at;
        }
    }
    ++checked;
  }
  EXPECT_GE(checked, 20);
}

// The UTF-8 copy of every golden ANS screen shows, in a UTF-8 terminal, the
// screen the code page 437 file shows, cell for cell.
TEST(RealTerminal, Utf8ScreenIsTheCp437Screen) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(GLYMORA_SOURCE_DIR) / "tests/golden")) {
    if (!fs::exists(entry.path() / "MENU.ANS")) continue;
    support::ScratchDir dir;
    support::write_file(dir / "MENU.DAT", read_file(entry.path() / "input.dat"));
    std::vector<std::string> args = support::golden_args(entry.path());
    args.insert(args.end(), {"-q", "--utf8", "MENU.DAT"});
    ASSERT_EQ(support::run_glymora(args, dir.path()).status, 0);
    Vterm utf8(25, 80), cp437(25, 80);
    utf8.feed(read_file(dir / "MENU.UTF8.ANS"));
    cp437.feed(cp437_to_utf8(read_file(dir / "MENU.ANS")));
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        const auto a = utf8.cell(row, column), b = cp437.cell(row, column);
        ASSERT_TRUE(a.ch == b.ch && a.fg == b.fg && a.bg == b.bg)
            << entry.path().filename() << " row " << row << " column " << column;
      }
    EXPECT_NE(utf8.text(2).find("┌──"), std::string::npos);
    ++checked;
  }
  EXPECT_GE(checked, 12);
}

// Menus whose pairs would not fit side by side: each item has a row of its
// own, nothing lands right of column 80, and every text is seen whole.
TEST(RealTerminal, ItemsOnRowsOfTheirOwnStayInsideTheFrame) {
  for (const char* name :
       {"single-rows-two", "single-rows-four", "single-rows-wide-label", "long-description"}) {
    const fs::path dir = fs::path(GLYMORA_SOURCE_DIR) / "tests/golden" / name;
    const Menu menu = support::menu_from(read_file(dir / "input.dat"));
    ASSERT_FALSE(two_to_a_row(menu, kClassicLayout)) << name;
    const std::string ans = cp437_to_utf8(read_file(dir / "MENU.ANS"));

    Vterm wide(25, 132);
    wide.feed(ans);
    for (int row = 1; row <= 25; ++row)
      for (int column = 81; column <= 132; ++column)
        ASSERT_EQ(shown(wide.cell(row, column).ch), U' ')
            << name << " row " << row << " column " << column;

    Vterm term(25, 80);
    term.feed(ans);
    int row = 6;
    for (const Item& item : items(menu)) {
      const std::string text = term.text(row);
      std::string_view label = item.label;
      if (!label.empty() && label[0] == item.hotkey) label.remove_prefix(1);
      EXPECT_NE(text.find(label), std::string::npos) << name << " row " << row;
      EXPECT_NE(text.find(item.description), std::string::npos) << name << " row " << row;
      EXPECT_EQ(term.cell(row, 1).ch, U'│') << name << " row " << row;
      EXPECT_EQ(term.cell(row, 80).ch, U'│') << name << " row " << row;
      row += 2;
    }
    EXPECT_EQ(term.cell(row - 1, 1).ch, U'└') << name;
    EXPECT_EQ(term.cell(row - 1, 80).ch, U'┘') << name;
  }
}

void expect_shows(const Vterm& term, const Grid& grid, int rows, int columns) {
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column) {
      const Cell& painted = grid.at(row, column);
      const auto seen = term.cell(row, column);
      ASSERT_EQ(shown(seen.ch), shown(painted.ch)) << "row " << row << " column " << column;
      ASSERT_EQ(seen.fg, fg_of(painted)) << "row " << row << " column " << column;
      ASSERT_EQ(seen.bg, bg_of(painted)) << "row " << row << " column " << column;
    }
}

// The large layout at 80 × 25 and the narrow one at 40 × 25: nothing past
// the last column, the side lines in the first and last, every label and
// description whole (or cut as the warning says), the bottom edge right
// under the last item, the last row left to the prompt; and the 40-column
// file shows the 40-column screen the painter made.
TEST(RealTerminal, LargeAndNarrowScreensStayInsideTheirColumns) {
  struct Case {
    const char* name;
    const char* file;
    int columns, first_row;
  };
  for (const Case& c :
       {Case{"large-36", "MENU.ANS", 80, 6}, Case{"large-17", "MENU.ANS", 80, 6},
        Case{"large-32-wide", "MENU.ANS", 80, 6}, Case{"large-one-wide", "MENU.ANS", 80, 6},
        Case{"narrow-16", "MENU.40.ANS", 40, 5}, Case{"narrow-cut", "MENU.40.ANS", 40, 5}}) {
    const fs::path dir = fs::path(GLYMORA_SOURCE_DIR) / "tests/golden" / c.name;
    const Layout& layout = support::golden_layout(support::golden_args(dir));
    const Menu menu = support::golden_menu(dir, layout);
    const std::string ans = cp437_to_utf8(read_file(dir / c.file));

    Vterm wide(25, c.columns + 40);
    wide.feed(ans);
    for (int row = 1; row <= 25; ++row)
      for (int column = c.columns + 1; column <= c.columns + 40; ++column)
        ASSERT_EQ(shown(wide.cell(row, column).ch), U' ')
            << c.name << " row " << row << " column " << column;

    Vterm term(25, c.columns);
    term.feed(ans);
    std::vector<std::vector<Item>> rows;
    if (layout.narrow) {
      for (const Item& item : items(menu)) rows.push_back({item});
      Grid grid;
      narrow_ans(menu, grid);
      expect_shows(term, grid, 25, c.columns);
    } else {
      for (const ItemRow& r : item_rows(menu, layout)) {
        rows.push_back({r.left});
        if (r.right) rows.back().push_back(*r.right);
      }
    }
    const size_t room = layout.narrow ? narrow_desc_room(menu) : std::string::npos;
    int row = c.first_row;
    for (const std::vector<Item>& on_row : rows) {
      const std::string text = term.text(row);
      for (const Item& item : on_row) {
        std::string_view label = item.label;
        if (!label.empty() && label[0] == item.hotkey) label.remove_prefix(1);
        EXPECT_NE(text.find(label), std::string::npos) << c.name << " row " << row;
        EXPECT_NE(text.find(item.description.substr(0, room)), std::string::npos)
            << c.name << " row " << row;
      }
      EXPECT_EQ(term.cell(row, 1).ch, U'│') << c.name << " row " << row;
      EXPECT_EQ(term.cell(row, c.columns).ch, U'│') << c.name << " row " << row;
      ++row;
    }
    EXPECT_EQ(term.cell(row, 1).ch, U'└') << c.name;
    EXPECT_EQ(term.cell(row, c.columns).ch, U'┘') << c.name;
    EXPECT_LE(row, 24) << c.name;
    EXPECT_EQ(term.text(25), std::string(static_cast<size_t>(c.columns), ' ')) << c.name;
  }
}

TEST(RealTerminal, PresenterDrawsTheGridCellForCell) {
  Grid grid;
  ans_menu(support::menu_from(
               read_file(std::string(GLYMORA_SOURCE_DIR) + "/tests/golden/items-16/input.dat")),
           grid);
  // A NUL hotkey and every colour the painters use.
  show_item(grid, 22, '\0', "Solo", "d", Column::left, 16);
  Vterm term(25, 80);
  term.feed(present_grid(grid, support::drawing_terminal()));
  expect_shows(term, grid, 25, 80);

  // A smaller terminal shows the top-left part and nothing wraps or scrolls.
  Abilities small = support::drawing_terminal(10, 40);
  Vterm little(10, 40);
  little.feed(present_grid(grid, small));
  expect_shows(little, grid, 10, 40);
}

// The real binary on a pseudo-terminal of 80 × 25, as the operator runs it.
struct PtyRun {
  pid_t pid;
  int master;
};

struct PtyOptions {
  std::vector<std::string> args;  // before the datafile
  std::string term = "xterm";
  std::string stdout_path;   // standard output to this file instead
  bool job_control = false;  // in a process group of its own, as a shell starts it
};

PtyRun start_on_pty(const std::string& dir, const std::string& datafile, unsigned short rows = 25,
                    unsigned short columns = 80, const PtyOptions& options = {}) {
  struct winsize size = {rows, columns, 0, 0};
  PtyRun run;
  run.pid = forkpty(&run.master, nullptr, nullptr, &size);
  if (run.pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("LANG", "C.UTF-8", 1);
    setenv("TERM", options.term.c_str(), 1);
    unsetenv("LC_ALL");
    unsetenv("NO_COLOR");
    if (!options.stdout_path.empty())
      dup2(open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    if (options.job_control) {
      // Like a shell: the program in a foreground group of its own, whose
      // parent stays in the session, so that Ctrl-Z stops it.
      pid_t child = fork();
      if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
      }
      setpgid(0, 0);
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(0, getpid());
      signal(SIGTTOU, SIG_DFL);
    }
    std::vector<std::string> words{GLYMORA_BINARY};
    words.insert(words.end(), options.args.begin(), options.args.end());
    words.push_back(datafile);
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(GLYMORA_BINARY, argv.data());
    _exit(127);
  }
  return run;
}

// Reads what the program writes until `marker` has appeared (or it ends).
std::string read_until(int fd, const std::string& marker, std::string& all) {
  for (;;) {
    if (!marker.empty() && all.find(marker) != std::string::npos) return all;
    struct pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 30000) <= 0) return all;  // silent for half a minute: hung
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return all;
    all.append(buf, static_cast<size_t>(n));
  }
}

const std::string kMainMenu = read_file(std::string(GLYMORA_SOURCE_DIR) + "/examples/MAIN.DAT");

// The example menu on a pseudo-terminal of the given size, read up to the
// prompt into `output`.
PtyRun run_to_prompt(const support::ScratchDir& dir, unsigned short rows, unsigned short columns,
                     std::string& output) {
  support::write_file(dir / "MAIN.DAT", kMainMenu);
  PtyRun run = start_on_pty(dir.path(), "MAIN.DAT", rows, columns);
  if (run.pid > 0) read_until(run.master, "Press any key to continue...", output);
  return run;
}

// The example menu started on a pseudo-terminal with these options.
PtyRun main_menu_on_pty(const support::ScratchDir& dir, const PtyOptions& options,
                        unsigned short rows = 25, unsigned short columns = 80) {
  support::write_file(dir / "MAIN.DAT", kMainMenu);
  return start_on_pty(dir.path(), "MAIN.DAT", rows, columns, options);
}

// The terminal shows the example menu as the painters drew it.
void expect_main_menu(const Vterm& term, int rows, int columns) {
  Grid grid;
  ans_menu(support::menu_from(kMainMenu), grid);
  expect_shows(term, grid, rows, columns);
}

// The exit status; a program still running after half a minute is killed,
// and the status is -1: a lost key fails the test rather than hanging it.
int wait_status(pid_t pid) {
  int status = 0;
  for (int k = 0; k < 3000; ++k) {
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (got < 0) return -1;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// One key at the prompt; what follows it is read into `rest`, and the exit
// status returned.
int press_key(PtyRun& run, std::string& rest) {
  if (write(run.master, "x", 1) != 1) return -1;
  read_until(run.master, "", rest);
  const int status = wait_status(run.pid);
  close(run.master);
  return status;
}

TEST(RealTerminal, LiveRunShowsTheMenuAndEndsOnOneKey) {
  support::ScratchDir dir;
  std::string output;
  PtyRun run = run_to_prompt(dir, 25, 80, output);
  ASSERT_GT(run.pid, 0);
  Vterm term(25, 80);
  term.feed(output);
  expect_main_menu(term, 24, 80);
  EXPECT_EQ(term.text(25),
            std::string(50, ' ') + "Press any key to continue..." + std::string(2, ' '));
  EXPECT_EQ(term.cursor_row(), 25);
  EXPECT_EQ(term.cursor_column(), 79);

  // Line mode is off while the key is awaited: one key, no Enter.
  struct termios settings;
  ASSERT_EQ(tcgetattr(run.master, &settings), 0);
  EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
  std::string rest;
  EXPECT_EQ(press_key(run, rest), 0);

  term.feed(rest);
  const std::string closing =
      "glymora " GLYMORA_VERSION " - RIP, ANSI and ASCII menus for bulletin boards";
  EXPECT_EQ(term.text(2).substr(0, closing.size()), closing);
  EXPECT_EQ(term.text(1), std::string(80, ' '));
  for (int row = 8; row <= 25; ++row) EXPECT_EQ(term.text(row), std::string(80, ' ')) << row;
  EXPECT_EQ(read_file(dir / "MAIN.TXT").empty(), false);
}

TEST(RealTerminal, SmallTerminalShowsWhatFitsWithoutScrolling) {
  support::ScratchDir dir;
  std::string output;
  PtyRun run = run_to_prompt(dir, 15, 60, output);
  ASSERT_GT(run.pid, 0);
  Vterm term(15, 60);
  term.feed(output);
  expect_main_menu(term, 14, 60);
  std::string prompt;
  for (int column = 32; column <= 59; ++column)
    prompt += static_cast<char>(term.cell(15, column).ch);
  EXPECT_EQ(prompt, "Press any key to continue...");
  std::string rest;
  EXPECT_EQ(press_key(run, rest), 0);
}

// Ctrl-C, SIGTERM or SIGHUP while the key is awaited: the terminal gets its
// line mode and echo back, the process dies of the signal, and the outputs,
// already complete, stay.
TEST(RealTerminal, SignalAtThePromptRestoresTheTerminal) {
  const std::string data =
      read_file(std::string(GLYMORA_SOURCE_DIR) + "/tests/golden/worked-example/input.dat");
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGPIPE}) {
    support::ScratchDir dir;
    support::write_file(dir / "MENU.DAT", data);
    PtyRun run = start_on_pty(dir.path(), "MENU.DAT");
    ASSERT_GT(run.pid, 0);
    std::string output;
    read_until(run.master, "Press any key to continue...", output);
    struct termios settings;
    ASSERT_EQ(tcgetattr(run.master, &settings), 0);
    ASSERT_EQ(settings.c_lflag & (ICANON | ECHO), 0u) << sig;
    if (sig == SIGINT)
      ASSERT_EQ(write(run.master, "\x03", 1), 1);
    else
      kill(run.pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(run.pid, &status, 0), run.pid);
    ASSERT_EQ(tcgetattr(run.master, &settings), 0);
    close(run.master);
    EXPECT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO)) << sig;
    for (const char* name : {"MENU.RIP", "MENU.TXT", "MENU.ANS"})
      EXPECT_EQ(read_file(dir / name),
                read_file(std::string(GLYMORA_SOURCE_DIR) + "/tests/golden/worked-example/" + name))
          << name;
  }
}

bool line_mode(int master) {
  struct termios settings;
  return tcgetattr(master, &settings) == 0 &&
         (settings.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

// Waits up to twenty seconds (a loaded machine) for the wanted mode.
bool becomes(int master, bool wanted) {
  for (int k = 0; k < 2000; ++k) {
    if (line_mode(master) == wanted) return true;
    usleep(10000);
  }
  return false;
}

TEST(RealTerminal, OutputToAFileNeedsNoKey) {
  support::ScratchDir dir;
  PtyOptions options;
  options.stdout_path = dir / "log";
  PtyRun run = main_menu_on_pty(dir, options);
  ASSERT_GT(run.pid, 0);
  std::string output;
  read_until(run.master, "", output);  // ends when the program does, no key sent
  EXPECT_EQ(wait_status(run.pid), 0);
  close(run.master);
  const std::string log = read_file(dir / "log");
  EXPECT_EQ(log.find("Press any key"), std::string::npos);  // no key is awaited there
  EXPECT_NE(log.find("Thank you for using glymora."), std::string::npos);
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
}

TEST(RealTerminal, StopAndContinueKeepOneKeyModeAndRepaint) {
  support::ScratchDir dir;
  PtyOptions options;
  options.job_control = true;
  PtyRun run = main_menu_on_pty(dir, options);
  ASSERT_GT(run.pid, 0);
  std::string output;
  read_until(run.master, "Press any key to continue...", output);
  ASSERT_TRUE(becomes(run.master, false));
  const pid_t group = tcgetpgrp(run.master);
  ASSERT_GT(group, 0);

  ASSERT_EQ(write(run.master, "\x1a", 1), 1);  // Ctrl-Z
  EXPECT_TRUE(becomes(run.master, true)) << "stopped: the shell's line mode is back";
  std::string repainted;
  kill(-group, SIGCONT);
  read_until(run.master, "Press any key to continue...", repainted);
  EXPECT_TRUE(becomes(run.master, false)) << "continued: one-key mode again";
  Vterm term(25, 80);
  term.feed(repainted);
  expect_main_menu(term, 24, 80);

  std::string rest;
  EXPECT_EQ(press_key(run, rest), 0);
}

TEST(RealTerminal, DumbTerminalGetsThePlainMenu) {
  support::ScratchDir dir;
  PtyOptions options;
  options.term = "dumb";
  PtyRun run = main_menu_on_pty(dir, options);
  ASSERT_GT(run.pid, 0);
  std::string output;
  read_until(run.master, "Press any key to continue...", output);
  std::string rest;
  EXPECT_EQ(press_key(run, rest), 0);
  output += rest;
  EXPECT_EQ(output.find('\x1b'), std::string::npos);
  EXPECT_NE(output.find("  (F)iles"), std::string::npos);  // the TXT menu's rows
  EXPECT_NE(output.find("Starport BBS Main Menu"), std::string::npos);
  EXPECT_NE(output.find("Thank you for using glymora."), std::string::npos);
}

TEST(RealTerminal, NarrowTerminalNeitherWrapsThePromptNorHidesTheCut) {
  support::ScratchDir dir;
  PtyRun run = main_menu_on_pty(dir, {}, 10, 20);
  ASSERT_GT(run.pid, 0);
  std::string output;
  read_until(run.master, "Press any key to co", output);
  Vterm term(10, 20);
  term.feed(output);
  // The last column is left alone: the prompt takes 19 and stops.
  EXPECT_EQ(term.text(10).substr(0, 19), "Press any key to co");
  EXPECT_EQ(output.find("Press any key to con"), std::string::npos);
  EXPECT_EQ(term.cursor_row(), 10);
  std::string rest;
  EXPECT_EQ(press_key(run, rest), 0);
  EXPECT_NE(
      rest.find(
          "glymora: the terminal is 20x10, smaller than the 80x25 menu: the picture shown was cut"),
      std::string::npos);
}

// The narrow layout on a 40-column terminal: the preview is the 40-column
// screen its callers see, whole, so nothing was cut.
TEST(RealTerminal, NarrowLayoutPreviewsTheFortyColumnScreen) {
  support::ScratchDir dir;
  PtyRun run = main_menu_on_pty(dir, {.args = {"--layout=narrow"}}, 25, 40);
  ASSERT_GT(run.pid, 0);
  std::string output;
  read_until(run.master, "Press any key to continue...", output);
  Vterm term(25, 40);
  term.feed(output);
  Grid grid;
  narrow_ans(support::menu_from(kMainMenu), grid);
  expect_shows(term, grid, 24, 40);
  std::string rest;
  EXPECT_EQ(press_key(run, rest), 0);
  EXPECT_EQ(rest.find("the picture shown was cut"), std::string::npos);
  EXPECT_TRUE(support::exists(dir / "MAIN.40.ANS"));
}

TEST(RealTerminal, WatchMakesTheMenuAgainAtEverySave) {
  support::ScratchDir dir;
  PtyOptions options;
  options.args = {"--watch"};
  PtyRun run = main_menu_on_pty(dir, options);
  ASSERT_GT(run.pid, 0);
  std::string output;
  read_until(run.master, "Watching: q ends.", output);
  ASSERT_TRUE(support::exists(dir / "MAIN.ANS"));
  auto retitled = [&](const std::string& title) {
    std::string data = kMainMenu;
    const size_t line2 = data.find('\n') + 1;
    return data.replace(line2, data.find('\n', line2) - line2, title);
  };

  // Saved in place.
  support::write_file(dir / "MAIN.DAT", retitled("First Save"));
  read_until(run.master, "First Save", output);
  Vterm term(25, 80);
  term.feed(output);
  EXPECT_NE(term.text(4).find("First Save"), std::string::npos);
  EXPECT_NE(read_file(dir / "MAIN.TXT").find("First Save"), std::string::npos);

  // Saved as editors do: a new file renamed over the old one.
  support::write_file(dir / "MAIN.DAT.new", retitled("Second Save"));
  ASSERT_EQ(rename((dir / "MAIN.DAT.new").c_str(), (dir / "MAIN.DAT").c_str()), 0);
  read_until(run.master, "Second Save", output);
  term.feed(output);
  EXPECT_NE(term.text(4).find("Second Save"), std::string::npos);
  EXPECT_NE(read_file(dir / "MAIN.ANS").find("Second Save"), std::string::npos);

  // A save that makes the menu too big: its refusal shows, no file changes.
  std::string many = "4\nToo Many\n";
  for (char k = 'A'; k < 'A' + 17; ++k) many += std::string("(") + k + ")\n" + k + "\nd\n";
  support::write_file(dir / "MAIN.DAT", many);
  read_until(run.master, "Too many buttons to fit on screen", output);
  EXPECT_NE(read_file(dir / "MAIN.ANS").find("Second Save"), std::string::npos);

  // The datafile's removal ends the watch with the last run's exit code.
  ASSERT_EQ(unlink((dir / "MAIN.DAT").c_str()), 0);
  std::string rest;
  read_until(run.master, "", rest);
  EXPECT_EQ(wait_status(run.pid), 1);
  close(run.master);
}

// A datafile that is a symbolic link is watched where it points, and a
// save that leaves the file empty (an editor that truncates, then writes)
// is not published: the next save is.
TEST(RealTerminal, WatchFollowsALinkAndSkipsAnEmptySave) {
  support::ScratchDir dir;
  std::filesystem::create_directory(dir / "menus");
  support::write_file(dir / "menus/MAIN.DAT", kMainMenu);
  ASSERT_EQ(symlink("menus/MAIN.DAT", (dir / "LINK.DAT").c_str()), 0);
  PtyOptions options;
  options.args = {"--watch"};
  PtyRun run = start_on_pty(dir.path(), "LINK.DAT", 25, 80, options);
  ASSERT_GT(run.pid, 0);
  std::string output;
  read_until(run.master, "Watching: q ends.", output);
  const std::string first = read_file(dir / "LINK.ANS");

  support::write_file(dir / "menus/MAIN.DAT", "");
  usleep(300000);
  EXPECT_EQ(read_file(dir / "LINK.ANS"), first) << "the empty save was published";
  std::string data = kMainMenu;
  data.replace(data.find("Main Menu"), 9, "Saved Menu");
  support::write_file(dir / "menus/MAIN.DAT", data);
  read_until(run.master, "Saved Menu", output);
  EXPECT_NE(read_file(dir / "LINK.ANS").find("Saved Menu"), std::string::npos);
  ASSERT_EQ(write(run.master, "q", 1), 1);
  std::string rest;
  read_until(run.master, "", rest);
  EXPECT_EQ(wait_status(run.pid), 0);
  close(run.master);
}

// A resize at the prompt, or while watching, paints the preview again for
// the new size: the prompt or the watch's row on the new last row, not
// where the old size put it.
TEST(RealTerminal, AResizeRepaintsForTheNewSize) {
  for (const bool watching : {false, true}) {
    support::ScratchDir dir;
    PtyOptions options;
    if (watching) options.args = {"--watch"};
    PtyRun run = main_menu_on_pty(dir, options);
    ASSERT_GT(run.pid, 0);
    const std::string waiting = watching ? "Watching: q ends." : "Press any key to continue...";
    std::string output;
    read_until(run.master, waiting, output);
    struct winsize smaller = {12, 40, 0, 0};
    ASSERT_EQ(ioctl(run.master, TIOCSWINSZ, &smaller), 0);
    std::string after;
    // The new last row is row 12; the prompt moves in to column 12.
    read_until(run.master, watching ? "\x1b[12;1HWatching: q" : "\x1b[12;12HPress any key", after);
    Vterm term(12, 40);
    term.feed(after);
    const std::string last = term.text(12);
    EXPECT_NE(last.find(watching ? "Watching: q" : "Press any key to continue..."),
              std::string::npos)
        << (watching ? "watching" : "prompt") << ": the last row holds \"" << last << "\"";
    std::string rest;
    if (watching) {
      ASSERT_EQ(write(run.master, "q", 1), 1);
      read_until(run.master, "", rest);
      EXPECT_EQ(wait_status(run.pid), 0);
      close(run.master);
    } else {
      EXPECT_EQ(press_key(run, rest), 0);
    }
  }
}

// q, Q or Ctrl-C ends the watch with the last run's exit code, also when
// typed while a save waits to be made: the new run does not swallow the key.
TEST(RealTerminal, WatchEndsOnQ) {
  for (const char key : {'q', 'Q', '\x03'}) {
    SCOPED_TRACE(testing::Message() << "key " << int(key));
    support::ScratchDir dir;
    PtyOptions options;
    options.args = {"-w"};
    PtyRun run = main_menu_on_pty(dir, options);
    ASSERT_GT(run.pid, 0);
    std::string output;
    read_until(run.master, "Watching: q ends. No warnings.", output);
    // Stopped, the program finds the save and the key together as it wakes.
    ASSERT_EQ(kill(run.pid, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(run.pid, &status, WUNTRACED), run.pid);
    std::string data = kMainMenu;
    data.replace(data.find("Main Menu"), 9, "Saved Menu");
    support::write_file(dir / "MAIN.DAT", data);
    ASSERT_EQ(write(run.master, &key, 1), 1);
    ASSERT_EQ(kill(run.pid, SIGCONT), 0);
    std::string rest;
    read_until(run.master, "", rest);
    EXPECT_EQ(wait_status(run.pid), 0);
    EXPECT_NE(rest.find("Thank you for using glymora."), std::string::npos);
    close(run.master);
  }
}

}  // namespace
}  // namespace glymora

namespace glymora {
namespace {

// One menu with --cp437 as a UTF-8 editor saves it, with a byte-order mark
// and DOS line ends, and as a DOS editor's code page 437 bytes: the same
// files, and the preview in a UTF-8 terminal shows the letters where the
// ANS file puts them, nothing shifted. A stray byte among UTF-8 makes the
// whole file code page 437, and says so.
TEST(RealTerminal, LettersBeyondAsciiFromEveryEncoding) {
  const std::string utf8 =
      "14\nCafé Crème\n(F)\nFichiers\nZones de fichiers\n(Ü)\nÜbersicht\nAlles\n";
  std::string dos = "\xEF\xBB\xBF";
  for (char c : utf8) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string cp437 =
      "14\nCaf\x82 Cr\x8Ame\n(F)\nFichiers\nZones de fichiers\n(\x9A)\n\x9A"
      "bersicht\nAlles\n";
  struct Made {
    std::string ans, rip, txt, err, preview;
  };
  auto make = [](const std::string& datafile) {
    support::MemoryFiles files;
    files.add_file("MENU.DAT", datafile);
    support::RecordingTerminal terminal;
    terminal.env.output_is_terminal = true;
    terminal.env.columns = 80;
    terminal.env.rows = 25;
    terminal.env.term = "xterm-256color";
    terminal.env.lang = "C.UTF-8";
    EXPECT_EQ(run({"--cp437", "MENU.DAT"}, terminal, files), 0);
    // The painted screen, up to the prompt under it.
    const size_t prompt = terminal.output.find("Press any key");
    return Made{*files.contents("MENU.ANS"), *files.contents("MENU.RIP"),
                *files.contents("MENU.TXT"), terminal.errors, terminal.output.substr(0, prompt)};
  };
  const Made first = make(utf8);
  EXPECT_NE(first.ans.find("Caf\x82 Cr\x8Ame"), std::string::npos);
  EXPECT_NE(first.ans.find("\x1b[1m\x9A"), std::string::npos);  // the hotkey box
  EXPECT_NE(first.rip.find("<>Caf\x82 Cr\x8Ame<>"), std::string::npos);
  EXPECT_NE(first.rip.find("<>\x9A"
                           "bersicht<>\x9A"),
            std::string::npos);
  EXPECT_NE(first.txt.find("Cafe Creme"), std::string::npos);
  EXPECT_NE(first.txt.find("(U)bersicht"), std::string::npos);
  EXPECT_EQ(first.err,
            "glymora: MENU.DAT:6: warning: hotkey 'Ü' is beyond ASCII: the RIP button sends the "
            "code page 437 byte 0x9A and the TXT menu shows 'U'; the board must expect that "
            "byte\n");
  Vterm file(25, 80), preview(25, 80);
  file.feed(cp437_to_utf8(first.ans));
  preview.feed(first.preview);
  // The title laid from the field's index 17 - 10 / 2, counted in letters.
  EXPECT_NE(
      preview.text(4).find("∞" + std::string(12, ' ') + "Café Crème" + std::string(13, ' ') + "∞"),
      std::string::npos)
      << preview.text(4);
  EXPECT_EQ(preview.text(6).substr(0, preview.text(6).find("Zones")), "│ │F│ichiers    ");
  EXPECT_NE(preview.text(6).find("│Ü│bersicht   Alles"), std::string::npos) << preview.text(6);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(preview.text(row), file.text(row)) << row;

  for (const std::string& other : {dos, cp437}) {
    const Made made = make(other);
    EXPECT_EQ(made.ans, first.ans);
    EXPECT_EQ(made.rip, first.rip);
    EXPECT_EQ(made.txt, first.txt);
    EXPECT_EQ(made.err, first.err);
    EXPECT_EQ(made.preview, first.preview);
  }

  std::string mixed = utf8;
  mixed.replace(mixed.find("Alles"), 1, "\x8E");  // Ä in code page 437
  const Made stray = make(mixed);
  EXPECT_NE(stray.err.find("glymora: MENU.DAT:8: warning: byte 0x8E is not UTF-8, though line 2 "
                           "holds UTF-8: the whole datafile is read as code page 437 bytes\n"),
            std::string::npos)
      << stray.err;
  Vterm shown(25, 80);
  shown.feed(stray.preview);
  EXPECT_NE(shown.text(4).find("Caf├⌐ Cr├¿me"), std::string::npos) << shown.text(4);
  EXPECT_NE(shown.text(6).find("Älles"), std::string::npos) << shown.text(6);
}

}  // namespace
}  // namespace glymora
