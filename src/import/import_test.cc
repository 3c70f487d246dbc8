#include "import/import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ansi/ansi.h"
#include "definitions/generators.h"
#include "import/carry.h"
#include "support/menu.h"
#include "support/run.h"

namespace glymora {
namespace {

namespace fs = std::filesystem;

// Every row of every board's commands reads back as its own action: the
// one table serves both ways, and no two rows stand for one command.
TEST(Import, EveryCommandReadsBackAsItsAction) {
  for (const Generator& g : generators()) {
    const BoardCommands& board = g.commands();
    for (const Command& row : board.commands) {
      const bool named = row.action == Action::menu || row.action == Action::door;
      const ReadCommand read{.command = row.name, .data = named ? "files" : row.data, .access = {}};
      const std::optional<KeyLine> line = portable_line(board, read);
      ASSERT_TRUE(line) << g.board << " " << row.name;
      EXPECT_EQ(line->action, row.action) << g.board << " " << row.name;
      EXPECT_EQ(line->argument, row.action == Action::menu   ? "FILES"
                                : row.action == Action::door ? "files"
                                                             : "")
          << g.board << " " << row.name;
      // A board that matches its commands in any case reads them so.
      const ReadCommand lower{.command = ascii_lower(row.name), .data = read.data, .access = {}};
      EXPECT_EQ(portable_line(board, lower).has_value(),
                board.ignores_case || lower.command == row.name)
          << g.board << " " << row.name;
    }
  }
}

// An item's commands as one line: its portable action, the board's pause
// after it passed over; else one raw line; what is not carried named.
TEST(Import, CommandsCarriedAsOneLine) {
  using C = std::vector<ReadCommand>;
  struct Case {
    std::string_view board;
    C commands;
    std::string line;  // as NAME.KEYS has it; empty for none
    std::string lost;
  };
  const Case cases[] = {
      {"wwiv", C{{"newmessagescan", "", ""}, {"Pause", "", ""}}, "K messages", ""},
      {"wwiv", C{{"MENU", "xfer", ""}}, "K menu XFER", ""},
      {"wwiv", C{{"RunDoor", "LORD", ""}, {"pause", "", ""}}, "K door LORD", ""},
      {"wwiv", C{{"RunDoor", "Red Dragon", ""}}, "K raw wwiv RunDoor Red Dragon", ""},
      {"wwiv", C{{"printfile", "smain", ""}, {"Pause", "", ""}}, "K raw wwiv printfile smain", ""},
      {"wwiv", C{{"sublist", "", ""}, {"Pause", "", ""}}, "K raw wwiv sublist",
       "the \"Pause\" after \"sublist\" is not carried: a raw line is one command"},
      {"wwiv", C{{"PrintFile", "../menus/wwiv/notset.msg", ""}, {"Pause", "", ""}}, "", ""},
      {"wwiv", C{{"cls", "", ""}, {"Goodbye", "", ""}}, "K goodbye",
       "its command \"cls\" is not carried: a key of NAME.KEYS runs one action, and it runs "
       "\"Goodbye\""},
      {"wwiv", C{}, "", "it runs no command, so it is not set up"},
      {"mystic", C{{"MN", "", ""}, {"GT", "|CR|PA", ""}}, "K messages", ""},
      {"mystic", C{{"GS", "files", ""}}, "K menu FILES", ""},
      {"mystic", C{{"mn", "", ""}}, "K raw mystic mn", ""},
      {"mystic", C{{"GT", "|CR|15This choice is not set up yet.|07|CR", ""}, {"GT", "|CR|PA", ""}},
       "", ""},
      {"mystic", C{{"MN ", "", ""}}, "",
       "its command \"MN \" is not carried: NAME.KEYS cannot hold it as raw text"},
      {"pcboard", C{{"7", "F", ""}}, "K files", ""},
      {"pcboard", C{{"7", "Z", ""}}, "K raw pcboard 7,Z", ""},
      // Each board's placeholder, which says nothing, and a door by its code.
      {"enigma", C{{"@menu:glymoraNotSet", "", ""}}, "", ""},
      {"enigma", C{{"@menu:door", "LORD", ""}}, "K door LORD", ""},
      {"talisman", C{{"SUBMENU", "notset", ""}}, "", ""},
      {"icyboard", C{{"PrintText", "\r\nThis choice is not set up yet.\r\n", ""}}, "", ""},
      {"pcboard", C{{"3", "C:\\PCB\\GEN\\NOTSET", ""}}, "", ""},
      {"synchronet", C{{"msg", "\r\nThis choice is not set up yet.\r\n", ""}}, "", ""},
      {"synchronet", C{{"door", "LORD", ""}}, "K door LORD", ""},
  };
  for (const Case& c : cases) {
    const Carried carried = carry_commands(*board_commands(c.board), c.commands, 'K');
    EXPECT_EQ(carried.line ? key_line_text(*carried.line) : "", c.line) << c.board << " " << c.line;
    std::string lost;
    for (const std::string& l : carried.lost) lost += l;
    EXPECT_EQ(lost, c.lost) << c.board << " " << c.line;
  }
}

// The labels of display files: glymora's own ANS and TXT screens, and the
// plain forms another's may have.
TEST(Import, LabelsOfADisplayFile) {
  const fs::path examples = fs::path(GLYMORA_SOURCE_DIR) / "examples";
  const std::string main =
      "F Files, M Messages, E E-mail, B Bulletins, D Doors, C Chat, U Users, S Settings, "
      "G Goodbye";
  const std::pair<std::string, std::string> cases[] = {
      {support::read_file((examples / "MAIN.ANS").string()), main},
      {support::read_file((examples / "MAIN.TXT").string()), main},
      {"\x1B[1;33m[F]\x1B[0m File areas    [q] Quit\r\n|09(|11M|09)|03essages  (\xD9)",
       "F File areas, Q Quit, M Messages"},
  };
  for (const auto& [bytes, wanted] : cases) {
    std::string got;
    for (const auto& [key, label] : art_labels(bytes))
      got += (got.empty() ? "" : ", ") + std::string(1, key) + " " + label;
    EXPECT_EQ(got, wanted);
  }
}

ReadItem item(size_t line, std::string key, std::string text, std::vector<ReadCommand> commands,
              std::string help = {}, bool hidden = false, std::string access = {},
              std::string password = {}) {
  return {.line = line,
          .key = std::move(key),
          .text = std::move(text),
          .help = std::move(help),
          .commands = std::move(commands),
          .access = std::move(access),
          .password = std::move(password),
          .hidden = hidden};
}

// A menu as NAME.DAT and NAME.KEYS: the items' texts as labels, their key
// marks dropped; keys no choice shows bound below them; an access as the
// key's "only" line; what is not carried warned by line, an item behind a
// password left out and kept as a comment; a label from the display file,
// else after its action.
TEST(Import, MenuAsDatafileAndKeys) {
  ReadMenu menu{.name = "main",
                .title = "Starport BBS Main Menu, the one and only",
                .art = "main",
                .items =
                    {
                        item(15, "F", "(F) Files", {{"GS", "files", ""}}, "File areas"),
                        item(38, "m", "(M)essages", {{"MN", "", ""}, {"GT", "|CR|PA", ""}}),
                        item(61, "FIRSTCMD", "", {{"MN", "", ""}}),
                        item(84, "M", "Mail", {{"MC", "", ""}}),
                        item(107, "!", "Validate", {{"XV", "", ""}}, "", false, "s255"),
                        item(120, "P", "Private", {{"GT", "x", ""}}, "", false, "", "secret"),
                        item(130, "]", "", {{"XX", "up", ""}}, "", true),
                        item(153, "L", "", {{"GL", "", ""}}),
                        item(176, "W", "", {{"NW", "", ""}}),
                        item(199, "Q", "(Q) Quit to the main menu and far beyond", {{"GR", "", ""}},
                             "Back where it all began"),
                    },
                .warnings = {{4, "a word from the reader"}}};
  const Imported got = import_menu(menu, "mystic", "main.mnu", "(L)ast callers");
  ASSERT_EQ(got.files.size(), 2u);
  EXPECT_EQ(got.files[0].name, "MAIN.DAT");
  EXPECT_EQ(got.files[0].bytes,
            "15\nStarport BBS Main Menu, the one and\n(F)\nFiles\nFile areas\n(M)\nMessages\n\n"
            "(!)\nValidate\n\n(L)\nLast callers\n\n(W)\nWho\n\n(Q)\nQuit to the\nBack where it\n");
  EXPECT_EQ(got.files[1].name, "MAIN.KEYS");
  EXPECT_EQ(got.files[1].bytes,
            "# What each key of MAIN.DAT does, read from mystic's main.mnu.\n"
            "F menu FILES\nM messages\n! raw mystic XV\n! only mystic s255\nL lastcallers\nW who\n"
            "Q back\n"
            "# Bound, and shown by no choice of this menu:\n"
            "] raw mystic XX up\n"
            "# Left out, for NAME.KEYS cannot say who may run them:\n"
            "# P raw mystic GT x\n");
  const std::string w = "glymora: main.mnu:";
  EXPECT_EQ(got.warnings,
            w + "4: warning: a word from the reader\n" + w +
                "61: warning: an item is not carried: its key \"FIRSTCMD\" is more than one "
                "character, and NAME.KEYS and the datafile bind single keys\n" +
                w +
                "84: warning: key 'M' is bound on line 38 already, which the board runs; this one "
                "is not carried\n" +
                w +
                "120: warning: key 'P' is left out: it asks for a password, which NAME.KEYS "
                "cannot hold; it stands commented out in NAME.KEYS\n" +
                w +
                "176: warning: key 'W' has no text of its own, in the menu or its display file; "
                "its label is \"Who\", after what it does\n" +
                w +
                "199: warning: label \"Quit to the main menu and far beyond\" is cut to \"Quit "
                "to the\": 6 choices two to a row hold 27 characters of label and description\n" +
                w +
                "199: warning: description \"Back where it all began\" is cut to \"Back where "
                "it\": 6 choices two to a row hold 27 characters of label and description\n"
                "glymora: main.mnu: warning: the title \"Starport BBS Main Menu, the one and "
                "only\" is cut to \"Starport BBS Main Menu, the one and\": the ANS screen's "
                "title bar shows 35 characters\n");
  EXPECT_FALSE(got.large);
  EXPECT_FALSE(got.cp437);
}

// A menu with more choices than the large layout holds under the board's
// prompt goes on on a second page behind a free key; every page binds every
// key of the menu, so each key works wherever the caller is.
TEST(Import, ManyChoicesOnPages) {
  ReadMenu menu{.name = "main", .title = "Main", .art = {}, .items = {}, .warnings = {}};
  const std::string keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!$*+-<>{}~,.?/";
  for (size_t k = 0; k < keys.size(); ++k)
    menu.items.push_back(item(k + 1, std::string(1, keys[k]), "Choice " + std::to_string(k),
                              {{"feedback", "", ""}}));
  menu.items.push_back(item(99, "]", "", {{"upsub", "", ""}}, "", true));
  const Imported got = import_menu(menu, "wwiv", "main.mnu.json");
  ASSERT_EQ(got.files.size(), 4u);
  EXPECT_TRUE(got.large);
  EXPECT_EQ(got.warnings,
            "glymora: main.mnu.json: warning: 40 choices, more than the large layout holds (30 "
            "with --board wwiv): they are on 2 pages, MAIN and MAIN2, each reached by key '0'\n");
  const std::pair<size_t, const char*> pages[] = {{30, "0 menu MAIN2"}, {12, "0 back"}};
  for (size_t p = 0; p < 2; ++p) {
    const Menu page = support::menu_from(got.files[2 * p].bytes, kTableRows - 1);
    const std::vector<Item> all = items(page);
    EXPECT_EQ(all.size(), pages[p].first) << p;
    EXPECT_EQ(all.back().hotkey, '0');
    const KeyFile bound = read_keys(got.files[2 * p + 1].bytes);
    EXPECT_TRUE(bound.problems.empty());
    EXPECT_NE(got.files[2 * p + 1].bytes.find(std::string("\n") + pages[p].second + "\n"),
              std::string::npos);
    EXPECT_EQ(bind_keys(all, bound, "wwiv").size() + hidden_keys(all, bound, "wwiv").size(),
              keys.size() + 2)
        << got.files[2 * p + 1].bytes;
  }
}

// What a board's definition holds of the datafile, the labels aside, which
// come from the items' texts or else from glymora's own art: the title, and
// the descriptions where its items have a text for them.
struct Holds {
  std::string_view board;
  bool title = true, descriptions = false;
};
constexpr Holds kHolds[] = {
    {.board = "wwiv", .descriptions = true},
    {.board = "mystic"},  // an item has its texts only
    {.board = "enigma"},
    {.board = "talisman", .title = false},
    {.board = "icyboard"},
    {.board = "pcboard"},
    {.board = "synchronet"},
};

// The datafile's lines the board's definition holds: the colour never.
std::string held(std::string_view board, const std::string& datafile) {
  const auto holds = std::find_if(std::begin(kHolds), std::end(kHolds),
                                  [&](const Holds& h) { return h.board == board; });
  EXPECT_NE(holds, std::end(kHolds)) << board;
  std::string out;
  size_t n = 0;
  for (const std::string_view line : text_lines(datafile)) {
    ++n;
    const bool description = n >= 3 && (n - 3) % 3 == 2;
    if (n == 1 || (n == 2 && !holds->title)) continue;
    out += std::string(description && !holds->descriptions ? "" : line) + "\n";
  }
  return out;
}

// Each key line of NAME.KEYS, comments aside, in the order of the keys;
// with a board, those it has a command for.
std::vector<std::string> key_lines(const std::string& bytes, std::string_view board = {}) {
  std::vector<std::string> lines;
  const BoardCommands* commands = board_commands(board);
  for (const KeyLine& line : read_keys(bytes).lines)
    if (!commands || std::any_of(commands->commands.begin(), commands->commands.end(),
                                 [&](const Command& c) { return c.action == line.action; }))
      lines.push_back(std::string(1, line.key) + " " + std::string(action_word(line.action)) + " " +
                      line.board + " " + line.argument);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Every example with a NAME.KEYS, made for each board glymora reads in each
// form it writes (plain, and with a lightbar) and read back beside the ANS
// screen made with it, is the same NAME.DAT and NAME.KEYS, as far as the
// board's file and glymora's art hold them, and nothing is said of it.
TEST(Import, ExamplesComeBackFromEveryBoard) {
  const fs::path examples = fs::path(GLYMORA_SOURCE_DIR) / "examples";
  for (const Importer& importer : importers())
    for (const bool lightbar : {false, true}) {
      const DefinitionWriter* writer = definition_writer(importer.board, lightbar);
      if (!writer) continue;
      const std::string form = std::string(importer.board) + (lightbar ? " --lightbar " : " ");
      for (const char* name : {"MAIN", "FILES", "DOORS"}) {
        const std::string dat =
            support::read_file((examples / (std::string(name) + ".DAT")).string());
        const std::string keys =
            support::read_file((examples / (std::string(name) + ".KEYS")).string());
        const Menu menu = support::menu_from(dat);
        const KeyFile file = read_keys(keys);
        const std::vector<Item> all = items(menu);
        std::vector<KeyBinding> bound = bind_keys(all, file, importer.board);
        for (const KeyBinding& hidden : hidden_keys(all, file, importer.board))
          bound.push_back(hidden);
        const std::string lower = ascii_lower(name);
        MenuFacts facts = menu_facts(menu, kClassicLayout, bound, lower, lower);
        facts.ans = ans_menu(menu, facts.screen, kClassicLayout);
        const Definition def = writer->generate(facts);
        const ReadResult read = importer.read(def.files.front().bytes, def.files.front().name);
        ASSERT_EQ(read.error, "") << form << name;
        ASSERT_EQ(read.menus.size(), 1u) << form << name;
        const Imported back =
            import_menu(read.menus.front(), importer.board, def.files.front().name, facts.ans);
        ASSERT_EQ(back.files.size(), 2u) << form << name;
        EXPECT_EQ(back.files[0].name, std::string(name) + ".DAT") << form;
        EXPECT_EQ(held(importer.board, back.files[0].bytes), held(importer.board, dat))
            << form << name;
        EXPECT_EQ(key_lines(back.files[1].bytes), key_lines(keys, importer.board)) << form << name;
        EXPECT_EQ(back.warnings, "") << form << name;
      }
    }
}

// Who may run a key goes to a board that says so and comes back from it.
TEST(Import, AccessComesBack) {
  const Menu menu = support::menu_from("15\nSysop\n(S)\nShell\nFor the sysop\n");
  for (const Importer& importer : importers()) {
    // The others give such a key the placeholder (Definitions.AccessWrittenOrTheKeyClosed).
    if (!board_commands(importer.board)->takes_access) continue;
    const std::string board(importer.board);
    const KeyFile keys = read_keys("S goodbye\nS only " + board + " s255 or no\n");
    const std::vector<Item> all = items(menu);
    const Definition def =
        definition_writer(importer.board, false)
            ->generate(menu_facts(menu, kClassicLayout, bind_keys(all, keys, importer.board),
                                  "sysop", "sysop"));
    const ReadResult read = importer.read(def.files.front().bytes, def.files.front().name);
    ASSERT_EQ(read.error, "") << board;
    const Imported back = import_menu(read.menus.front(), importer.board, "sysop");
    ASSERT_EQ(back.files.size(), 2u);
    EXPECT_NE(back.files[1].bytes.find("\nS goodbye\nS only " + board + " s255 or no\n"),
              std::string::npos)
        << back.files[1].bytes;
    EXPECT_EQ(back.warnings, "") << board;
  }
}

}  // namespace
}  // namespace glymora