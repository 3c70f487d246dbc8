#include "driver/driver.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ansi/ansi.h"
#include "ansi/hotspots.h"
#include "ansi/sauce.h"
#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "definitions/definitions.h"
#include "driver/make.h"
#include "driver/options.h"
#include "driver/session.h"
#include "driver/texts.h"
#include "files/output.h"
#include "keys/keys.h"
#include "lint/lint.h"
#include "menu/layout.h"
#include "menu/menu.h"
#include "message/message.h"
#include "narrow/narrow.h"
#include "platform/platform.h"
#include "rip/rip.h"
#include "screen/places.h"
#include "screen/present.h"
#include "text/text.h"
#ifdef GLYMORA_PNG
#include "picture/picture.h"
#include "riprender/riprender.h"
#endif

namespace glymora {

namespace {

// A failed write to standard output is a failed run, never a silent success.
int finish(Output& out, int code, const std::string& errors) {
  const bool written = flush(out);
  out.terminal.write_error(errors);
  if (!written) {
    out.terminal.write_error(
        message(std::string("cannot write to standard output") +
                (out.error != 0 ? ": " + std::string(std::strerror(out.error)) : std::string())));
    return code == exit_success ? exit_failure : code;
  }
  return code;
}

constexpr std::string_view kPrompt = "Press any key to continue...";

// Column 50 of the last row, under the menu; on a smaller terminal the
// prompt moves in and is cut so that it neither wraps nor scrolls the
// picture away.
std::string prompt_bytes(Output& out, std::string_view text) {
  Output row{out.terminal, out.abilities, {}, false};
  const int column =
      std::min(50, std::max(0, out.abilities.columns - static_cast<int>(text.size()) - 1));
  set_cursor(row, column, std::min(kScreenRows - 1, out.abilities.rows - 1));
  print(row, fit_row(out, text, column));
  return row.pending;
}

// The terminal changed its size: what it can show is asked again, and the
// preview is drawn afresh for it; the bytes that do so.
std::string resized(Output& out, Made& made) {
  out.abilities = terminal_abilities(out.terminal.environment());
  present_preview(made, out.abilities);
  Output again{out.terminal, out.abilities, {}, false};
  clear_screen(again);
  print(again, made.preview);
  return again.pending;
}

// The prompt, then one key, but only on a terminal: output that goes to a
// file or a pipe was not shown to anybody, and standard input stays unread.
bool prompt_and_wait(Output& out, Made& made) {
  const std::string prompt = prompt_bytes(out, kPrompt);
  // Nobody waits at a pipe or a file: a failed write there (a reader gone)
  // ends no datafile's run, and the exit code says it at the end.
  if (!out.abilities.terminal) {
    print(out, prompt);
    flush(out);
    return true;
  }
  std::string show = prompt;
  for (;;) {
    const std::string repaint = made.preview + prompt_bytes(out, kPrompt);
    const Wake wake = show_and_wait(out, {show, repaint});
    if (!wake.resized) return !wake.output_failed;
    show = resized(out, made);  // first: the prompt goes where the new size puts it
    show += prompt_bytes(out, kPrompt);
  }
}

// The terminal is smaller than the menu: the operator is told what was cut.
// `columns` is the widest picture shown, 0 when none was.
std::string cut_picture_note(const Output& out, int columns) {
  const Abilities& a = out.abilities;
  if (columns == 0 || (a.columns >= columns && a.rows >= kScreenRows)) return {};
  return message("the terminal is " + std::to_string(a.columns) + "x" + std::to_string(a.rows) +
                 ", smaller than the " + std::to_string(columns) +
                 "x25 menu: the picture shown was cut");
}

// The watch's own line on the prompt's row: how to end it, and what the
// last run warned about.
std::string watch_status(const Made& made) {
  const size_t count =
      static_cast<size_t>(std::count(made.warnings.begin(), made.warnings.end(), '\n'));
  std::string status = "Watching: q ends. ";
  if (count == 0) return status + "No warnings.";
  const std::string_view first =
      message_text(std::string_view(made.warnings).substr(0, made.warnings.find('\n')));
  return (status + std::to_string(count) + (count == 1 ? " warning: " : " warnings, the first: "))
      .append(first);
}

// Whether the datafile holds nothing: no byte, or a Ctrl-Z first.
bool empty_datafile(FileSystem& files, const std::string& datafile) {
  int fd = -1;
  if (files.open_read(datafile, fd) != 0) return false;
  char first = '\0';
  size_t got = 0;
  const bool empty = files.read(fd, &first, 1, got) == 0 && (got == 0 || first == '\x1A');
  files.close(fd);
  return empty;
}

// Makes the menu, then again at every save of the datafile, until q,
// Ctrl-C, the end of input or the datafile's removal.
int watch_menu(Session& session) {
  Output& out = session.out;
  const std::string& datafile = session.options.datafiles[0];
  std::unique_ptr<FileWatch> watch;
  // A datafile that is a symbolic link is watched where it points: an
  // editor saves the file there.
  std::string watched = datafile;
  int error = resolve_links(session.files, watched);
  if (error == 0) error = session.files.watch(watched, watch);
  if (error != 0) {
    flush(out);
    if (error == ENOSYS) {
      out.terminal.write_error(message("--watch is not available on this system"));
      return exit_failure;
    }
    // inotify's limits read as "No space left on device" and "Too many
    // open files": they are named as what they are.
    const std::string why =
        error == ENOSPC   ? "the inotify watch limit (fs.inotify.max_user_watches) is reached"
        : error == EMFILE ? "the inotify instance limit (fs.inotify.max_user_instances) is reached"
                          : std::strerror(error);
    out.terminal.write_error(message("cannot watch " + escaped_name(datafile) + ": " + why));
    return exit_failure;
  }
  // One-key mode for the whole watch, not for each wait: a key typed while
  // a save is being made is kept, and Ctrl-C then ends the watch too.
  KeysHeld keys(out.terminal, true);
  Made made = make_menu(session, datafile);
  // Output that is not a terminal gets the status once for each run, not
  // again at every key.
  bool stated = false;
  for (;;) {
    Output row{out.terminal, out.abilities, {}, false};
    if (out.abilities.terminal || !stated) {
      set_cursor(row, 0, std::min(kScreenRows - 1, out.abilities.rows - 1));
      print(row, fit_row(out, watch_status(made), 0));
      if (!out.abilities.draw) print(row, "\n");
    }
    stated = true;
    const std::string repaint = made.preview + row.pending;
    const Wake wake = show_and_wait(out, {row.pending, repaint, watch->descriptor(), true});
    if (wake.output_failed) return finish(out, exit_failure, made.warnings);
    if (wake.resized) {
      print(out, resized(out, made));
      stated = false;
      continue;
    }
    if (wake.key && (wake.input_ended || ascii_lower(wake.ch) == 'q' || wake.ch == '\x03')) break;
    if (!wake.descriptor) continue;
    const FileWatch::Change change = watch->take();
    if (change == FileWatch::Change::removed) break;
    // An editor that empties the file before it writes it saves twice: the
    // empty moment is not published, the next save is.
    if (change == FileWatch::Change::saved && !empty_datafile(session.files, datafile)) {
      made = make_menu(session, datafile);
      stated = false;
    }
  }
  if (!session.options.quiet) {
    clear_screen(out);
    print(out, kClosingBanner);
  }
  return finish(out, made.code,
                made.warnings + cut_picture_note(out, made.picture ? made.picture_columns : 0));
}

int make_all(Session& session) {
  Output& out = session.out;
  const std::vector<std::string>& datafiles = session.options.datafiles;
  const bool quiet = session.options.quiet;
  std::string errors;
  int code = exit_success;
  int drawn = 0;  // the widest picture shown
  for (size_t k = 0; k < datafiles.size(); ++k) {
    Made made = make_menu(session, datafiles[k]);
    errors += made.warnings;
    code = std::max(code, made.code);
    if (made.picture) drawn = std::max(drawn, made.picture_columns);
    // Between two datafiles, and after a single one that was made, the
    // prompt and a key, so that each preview can be looked at.
    const bool last = k + 1 == datafiles.size();
    const bool closing = datafiles.size() > 1 || made.code == exit_success;
    if (!quiet && made.shown && (!last || closing) && !prompt_and_wait(out, made))
      return finish(out, exit_failure, errors);
    if (last && closing && !quiet) {
      clear_screen(out);
      print(out, kClosingBanner);
    }
  }
  return finish(out, code, errors + cut_picture_note(out, drawn));
}

}  // namespace

int run(const std::vector<std::string>& args, Terminal& terminal, FileSystem& files) {
  const Environment environment = terminal.environment();
  Output out{terminal, terminal_abilities(environment), {}, false};
  const Options options = parse_options(args);
  if (const std::optional<std::string> usage = check_options(options)) {
    terminal.write_error(message(*usage));
    terminal.write_error(kTryHelp);
    return exit_failure;
  }
  if (options.board == "list") {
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
  return options.watch ? watch_menu(session) : make_all(session);
}

}  // namespace glymora
