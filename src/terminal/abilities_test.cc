/*
 * Checks how terminal_abilities turns an Environment into abilities, and how Output acts on them.
 * The environments are built in code, so the results don't depend on the terminal or locale the
 * tests run under. The second test gathers text and control sequences in an Output and flushes
 * them to a recording terminal, once with drawing allowed and once redirected with a failing
 * write.
 */
#include <gtest/gtest.h>

#include "support/doubles.h"
#include "terminal/terminal.h"

namespace glymora {
namespace {

struct AbilityCase {
  const char* name;
  Environment env;
  bool terminal, draw, colour, utf8;
  int columns, rows;
};

// The base the cases edit: it draws in colour but without UTF-8, since no locale variable is set.
// Columns come first here.
Environment on_terminal(int columns = 80, int rows = 25) {
  Environment env;
  env.output_is_terminal = true;
  env.term = "xterm-256color";
  env.columns = columns;
  env.rows = rows;
  return env;
}

// The environment is taken by value, so an edit changes only this case's copy; a plain function
// pointer means the lambdas can't capture.
Environment with(Environment env, void (*edit)(Environment&)) {
  edit(env);
  return env;
}

TEST(Abilities, DecidedByTheEnvironmentAlone) {
  const AbilityCase cases[] = {
      {"redirected", Environment{}, false, false, false, false, 80, 25},
      {"C locale", on_terminal(), true, true, true, false, 80, 25},
      {"LANG UTF-8", with(on_terminal(), [](Environment& e) { e.lang = "en_GB.UTF-8"; }), true,
       true, true, true, 80, 25},
      {"LC_ALL wins",
       with(on_terminal(), [](Environment& e) { e.lang = "C.UTF-8", e.lc_all = "C"; }), true, true,
       true, false, 80, 25},
      {"empty LC_ALL skipped",
       with(on_terminal(), [](Environment& e) { e.lc_all = "", e.lc_ctype = "C.utf8"; }), true,
       true, true, true, 80, 25},
      {"NO_COLOR", with(on_terminal(), [](Environment& e) { e.no_color = "1"; }), true, true, false,
       false, 80, 25},
      {"empty NO_COLOR", with(on_terminal(), [](Environment& e) { e.no_color = ""; }), true, true,
       true, false, 80, 25},
      {"its size", on_terminal(132, 50), true, true, true, false, 132, 50},
      {"size unknown", on_terminal(0, 0), true, true, true, false, 80, 25},
      {"TERM=dumb",
       with(on_terminal(), [](Environment& e) { e.term = "dumb", e.lang = "C.UTF-8"; }), true,
       false, false, true, 80, 25},
      {"TERM unset", with(on_terminal(40, 10), [](Environment& e) { e.term.reset(); }), true, false,
       false, false, 40, 10},
      // A console's own modes count, whatever TERM and the locale say.
      {"console with both modes",
       with(on_terminal(),
            [](Environment& e) {
              // With TERM and the locale variables unset, drawing and UTF-8 can come only from the
              // console's modes.
              e.term.reset(), e.console = Console{true, true};
            }),
       true, true, true, true, 80, 25},
      {"console without them",
       with(on_terminal(), [](Environment& e) { e.lang = "C.UTF-8", e.console = Console{}; }), true,
       false, false, false, 80, 25},
  };
  for (const AbilityCase& c : cases) {
    const Abilities a = terminal_abilities(c.env);
    EXPECT_EQ(a.terminal, c.terminal) << c.name;
    EXPECT_EQ(a.draw, c.draw) << c.name;
    EXPECT_EQ(a.colour, c.colour) << c.name;
    EXPECT_EQ(a.utf8, c.utf8) << c.name;
    EXPECT_EQ(a.columns, c.columns) << c.name;
    EXPECT_EQ(a.rows, c.rows) << c.name;
  }
}

TEST(TerminalOutput, CursorControlOnlyOnATerminalThatDraws) {
  support::RecordingTerminal terminal;
  Output out{terminal, terminal_abilities(on_terminal()), {}, false};
  clear_screen(out);
  print(out, "x");
  set_cursor(out, 50, 24);
  ASSERT_TRUE(flush(out));
  // Positions from 0 become 1-based with the row first: column 50, row 24 is sent as 25;51.
  EXPECT_EQ(terminal.output, "\x1b[0;37;40m\x1b[2J\x1b[0m\x1b[1;1Hx\x1b[25;51H");

  support::RecordingTerminal redirected;
  Output plain{redirected, terminal_abilities(Environment{}), {}, false};
  clear_screen(plain);
  print(plain, "x");
  set_cursor(plain, 50, 24);
  redirected.output_error = EPIPE;
  EXPECT_FALSE(flush(plain));
  // A failure sticks: this flush skips the write, drops the new text and returns false again.
  print(plain, "more");
  EXPECT_FALSE(flush(plain));
  redirected.output_error = 0;
  EXPECT_EQ(redirected.output, "");
}

}  // namespace
}  // namespace glymora
