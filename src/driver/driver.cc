#include "driver/driver.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "ansi/sauce.h"
#include "driver/bbs_dir.h"
#include "driver/board_files.h"
#include "driver/guard.h"
#include "driver/import.h"
#include "driver/make.h"
#include "driver/options.h"
#include "driver/session.h"
#include "driver/steps.h"
#include "driver/texts.h"
#include "driver/tree.h"
#include "driver/watch.h"
#include "menu/layout.h"
#include "message/message.h"
#include "names/names.h"
#include "terminal/terminal.h"

namespace glymora {

namespace {

constexpr int severity(int code) {
  switch (code) {
    case exit_failure:
      return 3;
    case exit_kept:
      return 2;
    case exit_refused:
      return 1;
    default:
      return 0;
  }
}

// Each datafile in turn, the prompt after each; the gravest of their exit
// codes.
int make_all(Session& session) {
  Output& out = session.out;
  const std::vector<std::string>& datafiles = session.options.datafiles;
  const bool quiet = session.options.quiet;
  // With --board, the menus' keys checked as one tree before any is made.
  std::string errors = art_alone_note(session) + check_menu_tree(session);
  int code = exit_success;
  int drawn = 0;  // the widest picture shown
  RunReport report;
  for (size_t k = 0; k < datafiles.size(); ++k) {
    Made made = make_menu(session, datafiles[k]);
    report_menu(session, datafiles[k], made, report);
    errors += made.warnings;
    code = graver(code, made.code);
    if (made.picture) drawn = std::max(drawn, made.picture_columns);
    // Between two datafiles, and after a single one that was made, the
    // prompt and a key, so that each preview can be looked at.
    const bool last = k + 1 == datafiles.size();
    const bool closing =
        datafiles.size() > 1 || made.code == exit_success || made.code == exit_kept;
    if (!quiet && made.shown && (!last || closing) && !prompt_and_wait(out, made))
      return finish(out, exit_failure, errors);
    if (last && closing) print_closing(session, report);
  }
  // Without the report, what the board's own files lack is a warning.
  if (quiet) errors += board_config_warnings(session, report);
  return finish(out, code, errors + cut_picture_note(out, drawn));
}

}  // namespace

int graver(int code, int other) { return severity(other) > severity(code) ? other : code; }

int run(const std::vector<std::string>& args, Terminal& terminal, FileSystem& files) {
  const Environment environment = terminal.environment();
  Output out{terminal, terminal_abilities(environment), {}, false};
  const Options options = parse_options(args);
  if (const std::optional<std::string> usage = check_options(options)) {
    terminal.write_error(message(*usage));
    terminal.write_error(kTryHelp);
    return exit_failure;
  }
  if (lists_boards(options)) {
    print(out, board_list());
    return finish(out, exit_success, {});
  }
  if (options.version && !options.help) {
    print(out, kVersion);
    return finish(out, exit_success, {});
  }
  if (!options.output_dir.empty()) {
    FileStatus folder;
    const int error = files.status(options.output_dir, folder);
    if (error != 0 || !folder.directory) {
      terminal.write_error(reason(options.output_dir, error != 0 ? error : ENOTDIR));
      return exit_failure;
    }
  }
  if (options.help) {
    print(out, kHelp);
    return finish(out, exit_success, {});
  }
  // A board's menus read back into datafiles: no menu is made.
  if (!options.import_board.empty()) {
    Session session{out, files, options, nullptr, environment, kClassicLayout};
    return import_menus(session);
  }
  // The board's own folder, when it is one: each file goes where it reads
  // it (check_options made sure of the board).
  BoardFolder folder;
  if (!options.bbs_dir.empty() && !options.datafiles.empty()) {
    if (const std::optional<std::string> refused =
            find_board_folder(files, options, *find_board(options.board), folder)) {
      terminal.write_error(message(*refused));
      return exit_failure;
    }
  }
  if (!options.quiet) print(out, kStartBanner);
  if (options.datafiles.empty()) {
    print(out, kUsage);
    return finish(out, exit_failure, {});
  }
  // A date that cannot be read is no date to write: the builds it stands
  // for would differ.
  const std::optional<std::string>& epoch = environment.source_date_epoch;
  long long seconds = 0;
  if (options.sauce && epoch && !epoch->empty() && !epoch_seconds(*epoch, seconds)) {
    terminal.write_error(message("SOURCE_DATE_EPOCH is '" + escaped_name(*epoch) +
                                 "', not a whole number of seconds from 1970 to 9999"));
    return exit_failure;
  }
  const Board* board = options.board.empty() ? nullptr : find_board(options.board);
  const Layout& layout = options.layout.empty() ? kClassicLayout : *find_layout(options.layout);
  Session session{out, files, options, board, environment, layout};
  if (!options.bbs_dir.empty()) session.bbs = &folder;
  if (options.datafiles.size() > 1) session.inputs = run_inputs(files, options.datafiles);
  return options.watch ? watch_menu(session) : make_all(session);
}

}  // namespace glymora
