/*
 * Turns the command line's words into an Options record, then names the first rule those options
 * break as one line of text. Parsing and checking are apart: parse_options keeps the first usage
 * error in `error` and reads on, and check_options returns that error before it looks at anything
 * else. The rules are split by subject into functions that return no value when their subject is
 * in order. They run in a fixed order after the board was looked up, so a null board in them means
 * that none was named, not that the name was unknown.
 */
#include "driver/options.h"

#include <getopt.h>

#include "ansi/sauce.h"
#include "ascii/ascii.h"
#include "definitions/definitions.h"
#include "import/import.h"
#include "menu/layout.h"
#include "message/message.h"
#include "names/names.h"

namespace glymora {

namespace {

// Long options without a short form.
enum : int {
  // From 256 up the values lie beyond every single character, so the switch in parse_options can't
  // mistake a long-only option for a short letter or for the ':' of a missing argument.
  kUtf8 = 256,
  kSauce,
  kAuthor,
  kGroup,
  kLayout,
  kNoHotSpots,
  kLightbar,
  kCp437,
  kBbsDir,
  kTheme,
  kImport
};

// What the board can show and what glymora writes for it.
std::optional<std::string> board_rules(const Options& options, const Board* board) {
  const std::string& name = options.board;
  // Without a board, --utf8 and --sauce pass: only a board that can't take them rules them out.
  if (board && options.utf8 && !board->utf8)
    return "--utf8 cannot go with --board " + name + ": " + name +
           " looks up no UTF-8 screen, and shows the code page 437 one to every caller";
  if (board && options.sauce && !board->takes_sauce)
    return "--sauce cannot go with --board " + name + ": " + name +
           " sees Ctrl-Z only at a line end, and the ANS file has none, so the record would "
           "show as text";
  // This return also guards the next test, which reads the board's name through the pointer.
  if (options.lightbar && !board) return "--lightbar goes with --board";
  if (options.lightbar && !definition_writer(board->name, true))
    return "--lightbar cannot go with --board " + name + ": glymora writes no lightbar menu for " +
           name;
  return std::nullopt;
}

// The SAUCE record's fields, which must fit it.
std::optional<std::string> sauce_rules(const Options& options) {
  if (!options.sauce && (!options.author.empty() || !options.group.empty()))
    return "--author and --group go with --sauce";
  if (!options.sauce) return std::nullopt;
  // The pairs hold pointers to the fields, so the strings aren't copied into the list.
  for (const auto& [option, text] :
       {std::pair{"--author", &options.author}, std::pair{"--group", &options.group}}) {
    std::string why;
    // An empty result alone is no error, since a field left out has no text to give; it takes a
    // reason in `why` as well. `why` starts empty for each field, so one field's reason can't be
    // told of the other.
    if (sauce_text(*text, why).empty() && !why.empty()) return std::string(option) + " " + why;
  }
  return std::nullopt;
}

// The board's own folder: a board that says where each file goes, and
// nothing that would put one elsewhere.
std::optional<std::string> folder_rules(const Options& options, const Board* board) {
  // Asked before the return for an empty bbs_dir, which would otherwise let a lone --theme pass
  // unheeded.
  if (!options.theme.empty() && options.bbs_dir.empty()) return "--theme goes with --bbs-dir";
  if (options.bbs_dir.empty()) return std::nullopt;
  // Past this test the board isn't null, which the walk over its installations below relies on.
  if (!board)
    return "--bbs-dir goes with --board NAME: the board says where in its folder each file goes";
  if (!options.output_dir.empty())
    return "--bbs-dir and -o cannot go together: --bbs-dir puts each file where " + options.board +
           " reads it, -o all of them into one folder";
  if (options.png)
    return "--png cannot go with --bbs-dir: " + options.board +
           " shows no pictures; make them with -o DIR or beside the datafile";
  if (options.theme.empty()) return std::nullopt;
  // A theme must be the plain name of one folder: a separator, "." or ".." would make it a path to
  // somewhere else.
  if (options.theme == "." || options.theme == ".." ||
      options.theme.find_first_of(kFolderSeparators) != std::string::npos)
    return "--theme takes the name of a theme's folder, and '" + escaped_name(options.theme) +
           "' is none";
  // The list ends at an entry whose `art` is null. One installation with theme_art is enough,
  // because nothing here has looked into the folder to tell which of them stands there.
  for (const Installation* at = board->installations; at && at->art; ++at)
    if (at->theme_art) return std::nullopt;
  return "--theme cannot go with --board " + options.board + ": " + board->title +
         " keeps its files in one place, whatever the theme";
}

// An empty layout name stands for the classic layout; any other must be one that find_layout
// knows. The rule on 40-column names binds only a named board, so without --board the narrow
// layout passes.
std::optional<std::string> layout_rules(const Options& options, const Board* board) {
  const Layout* layout = options.layout.empty() ? &kClassicLayout : find_layout(options.layout);
  if (!layout)
    return "unknown layout '" + options.layout + "'; the layouts are classic, large and narrow";
  if (layout->narrow && board && !board->ans40)
    return "--layout=narrow cannot go with --board " + options.board + ": glymora knows no names " +
           options.board + " looks up for 40-column screens";
  // The bar stands where the 80-column screen has each label; a 40-column
  // caller would see it over another screen.
  if (layout->narrow && options.lightbar)
    return "--lightbar cannot go with --layout=narrow: the bar stands where the 80-column screen "
           "draws each label";
  return std::nullopt;
}

// --import reads a board's menus into datafiles: it makes no menu, so no
// option of the making goes with it.
std::optional<std::string> import_rules(const Options& options) {
  if (!find_importer(options.import_board)) {
    std::string names;
    for (const Importer& importer : importers())
      names += (names.empty() ? "" : ", ") + std::string(importer.board);
    return "--import reads no menus of '" + options.import_board + "'; it reads " + names;
  }
  // Each row says whether its option was given: a string that isn't empty, a flag that is set, or,
  // for hot_spots, which starts out true, one that was cleared. An option of the making without a
  // row here would be ignored in silence beside --import.
  const std::pair<bool, const char*> made[] = {
      {!options.board.empty(), "--board"},
      {!options.bbs_dir.empty(), "--bbs-dir"},
      {!options.theme.empty(), "--theme"},
      {options.watch, "--watch"},
      {options.cp437, "--cp437"},
      {options.utf8, "--utf8"},
      {options.sauce, "--sauce"},
      {!options.author.empty(), "--author"},
      {!options.group.empty(), "--group"},
      {options.png, "--png"},
      {!options.layout.empty(), "--layout"},
      {!options.hot_spots, "--no-hotspots"},
      {options.lightbar, "--lightbar"},
  };
  // The table's order decides which option is named, not the order on the line: with --png typed
  // before --board, the message still names --board.
  for (const auto& [given, option] : made)
    if (given)
      return "--import cannot go with " + std::string(option) +
             ": it writes datafiles, which a run with " + option + " then makes";
  // check_options comes here before its own return for a line without datafiles, so --import
  // without files is an error and doesn't get the usage text.
  if (options.datafiles.empty())
    return "--import " + options.import_board + " takes the board's menu files, or folders of them";
  return std::nullopt;
}

}  // namespace

// `args` comes without the program's name, which getopt_long expects as word 0 and skips, so one
// is put in front. An option given twice keeps its last value, while of several errors the first
// stays. The state of getopt is global, so two calls must not run at the same time.
Options parse_options(const std::vector<std::string>& args) {
  // With a null flag pointer, getopt_long returns the last column, so "--help" and "-h" reach the
  // same case. The row of zeros ends the table.
  static const struct option kLong[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {"quiet", no_argument, nullptr, 'q'},
      {"check", no_argument, nullptr, 'n'},
      {"output-dir", required_argument, nullptr, 'o'},
      {"watch", no_argument, nullptr, 'w'},
      {"board", required_argument, nullptr, 'b'},
      {"utf8", no_argument, nullptr, kUtf8},
      {"sauce", no_argument, nullptr, kSauce},
      {"author", required_argument, nullptr, kAuthor},
      {"group", required_argument, nullptr, kGroup},
      {"png", no_argument, nullptr, 'p'},
      {"layout", required_argument, nullptr, kLayout},
      {"no-hotspots", no_argument, nullptr, kNoHotSpots},
      {"lightbar", no_argument, nullptr, kLightbar},
      {"cp437", no_argument, nullptr, kCp437},
      {"bbs-dir", required_argument, nullptr, kBbsDir},
      {"theme", required_argument, nullptr, kTheme},
      {"import", required_argument, nullptr, kImport},
      {nullptr, 0, nullptr, 0},
  };
  std::vector<std::string> words{"glymora"};
  words.insert(words.end(), args.begin(), args.end());
  // getopt_long wants writable words and reorders these pointers, not the strings. They point into
  // `words`, which must not grow or shrink from here on.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  // The null ends the array as it does in main's argv; argc, taken from `words`, doesn't count it.
  argv.push_back(nullptr);

  Options options;
  opterr = 0;  // the messages are ours
  optind = 0;  // glibc: start afresh, also when called again
  const int argc = static_cast<int>(words.size());
  // The leading ':' makes a missing argument come back as ':' instead of '?', so it gets a message
  // of its own. The ':' after o and b marks the two short options that take an argument.
  for (int c; (c = getopt_long(argc, argv.data(), ":hVqno:wb:p", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'h':
        options.help = true;
        break;
      case 'V':
        options.version = true;
        break;
      case 'q':
        options.quiet = true;
        break;
      case 'n':
        options.check = true;
        break;
      case 'o':
        options.output_dir = optarg;
        // The rules tell by an empty string that no -o was given, so `-o ''` has to be caught
        // here. The test of `error` keeps an earlier error from being replaced.
        if (options.output_dir.empty() && options.error.empty())
          options.error = "option '-o' needs a folder, and '' names none";
        break;
      case 'w':
        options.watch = true;
        break;
      case 'b':
        options.board = optarg;
        // An empty name would quietly mean no board at all.
        if (options.board.empty() && options.error.empty())
          options.error =
              "option '--board' needs a package's name, and '' names none; glymora --board=list "
              "names them";
        break;
      case kUtf8:
        options.utf8 = true;
        break;
      case 'p':
        options.png = true;
        break;
      case kSauce:
        options.sauce = true;
        break;
      case kNoHotSpots:
        options.hot_spots = false;
        break;
      case kAuthor:
        options.author = optarg;
        break;
      case kGroup:
        options.group = optarg;
        break;
      case kLayout:
        options.layout = optarg;
        // An empty name would quietly mean the classic layout.
        if (options.layout.empty() && options.error.empty())
          options.error =
              "option '--layout' needs a layout's name, and '' names none; the layouts are "
              "classic, large and narrow";
        break;
      case kLightbar:
        options.lightbar = true;
        break;
      case kCp437:
        options.cp437 = true;
        break;
      case kBbsDir:
        options.bbs_dir = optarg;
        if (options.bbs_dir.empty() && options.error.empty())
          options.error = "option '--bbs-dir' needs a folder, and '' names none";
        break;
      case kTheme:
        options.theme = optarg;
        if (options.theme.empty() && options.error.empty())
          options.error = "option '--theme' needs a theme's name, and '' names none";
        break;
      case kImport:
        options.import_board = optarg;
        // With an empty name check_options would skip the import rules and take the board's menu
        // files for datafiles.
        if (options.import_board.empty() && options.error.empty())
          options.error = "option '--import' needs a board's name, and '' names none";
        break;
      case ':':
        // An argument can be missing only at the end of the line, so the word before optind is the
        // option itself.
        if (options.error.empty())
          options.error = "option '" + escaped_name(argv[static_cast<size_t>(optind - 1)]) +
                          "' needs an argument";
        break;
      default: {
        // For an unknown short option optopt holds the letter, so "-qz" is reported as '-z'; for
        // an unknown long one it is 0, and the whole word is shown.
        const std::string word = argv[static_cast<size_t>(optind - 1)];
        if (options.error.empty())
          options.error =
              "unknown option '" +
              escaped_name(optopt != 0 ? "-" + std::string(1, static_cast<char>(optopt)) : word) +
              "'";
      }
    }
  }
  options.quiet = options.quiet || options.check;  // a lint prints findings only
  // getopt_long moved the options before the datafiles in argv, as GNU
  // tools do; `words` keeps the order they were given in.
  for (int k = optind; k < argc; ++k) options.datafiles.push_back(argv[static_cast<size_t>(k)]);
  return options;
}

bool lists_boards(const Options& options) {
  return ascii_equal_ignoring_case(options.board, "list");
}

// The order of the returns matters: a parse error comes first, since the other fields may be
// incomplete after one, and the requests that make no menu are settled before the rules for making
// one.
std::optional<std::string> check_options(const Options& options) {
  if (!options.error.empty()) return options.error;
  if (lists_boards(options)) {
    if (options.datafiles.empty()) return std::nullopt;
    return "--board=list takes no datafiles";
  }
  // --version answers whatever else the line holds.
  if (options.version && !options.help) return std::nullopt;
  if (!options.import_board.empty() && !options.help) return import_rules(options);
  if (options.watch && options.datafiles.size() > 1) return "--watch takes one datafile";
  // --help, and a line without datafiles, which gets the usage text, make
  // nothing that the rest could spoil.
  if (options.help || options.datafiles.empty()) return std::nullopt;
#ifndef GLYMORA_PNG
  // Stands after the import rules, so --import with --png gets their message in either build.
  if (options.png)
    return "--png is not in this build of glymora (it was built without zlib or the font "
           "packages)";
#endif
  const Board* board = nullptr;
  if (!options.board.empty()) {
    board = find_board(options.board);
    if (!board) return "unknown board '" + options.board + "'; glymora --board=list names them";
  }
  // A line that breaks several rules hears of one at a time: `--lightbar --author X` without
  // --board or --sauce is told of --lightbar first, and of --author once that is put right.
  if (std::optional<std::string> error = board_rules(options, board)) return error;
  if (std::optional<std::string> error = sauce_rules(options)) return error;
  if (std::optional<std::string> error = folder_rules(options, board)) return error;
  return layout_rules(options, board);
}

}  // namespace glymora
