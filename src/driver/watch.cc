#include "driver/watch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ascii/ascii.h"
#include "driver/board_files.h"
#include "driver/make.h"
#include "driver/texts.h"
#include "files/output.h"
#include "grid/grid.h"
#include "message/message.h"
#include "names/names.h"

namespace glymora {

namespace {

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

// The watch on the datafile; false once standard error says why there is
// none.
bool start_watch(Session& session, const std::string& datafile, std::unique_ptr<FileWatch>& watch) {
  Output& out = session.out;
  // A datafile that is a symbolic link is watched where it points: an
  // editor saves the file there.
  std::string watched = datafile;
  int error = resolve_links(session.files, watched);
  if (error == 0) error = session.files.watch(watched, watch);
  if (error == 0) return true;
  flush(out);
  if (error == ENOSYS) {
    out.terminal.write_error(message("--watch is not available on this system"));
    return false;
  }
  // inotify's limits read as "No space left on device" and "Too many
  // open files": they are named as what they are.
  const std::string why =
      error == ENOSPC   ? "the inotify watch limit (fs.inotify.max_user_watches) is reached"
      : error == EMFILE ? "the inotify instance limit (fs.inotify.max_user_instances) is reached"
                        : std::strerror(error);
  out.terminal.write_error(message("cannot watch " + escaped_name(datafile) + ": " + why));
  return false;
}

}  // namespace

bool prompt_and_wait(Output& out, Made& made) {
  // Nobody waits at a pipe or a file, so nothing asks for a key there: what
  // was shown goes out now, and a failed write (a reader gone) ends no
  // datafile's run; the exit code says it at the end.
  if (!out.abilities.terminal) {
    flush(out);
    return true;
  }
  std::string show = prompt_bytes(out, kPrompt);
  for (;;) {
    const std::string repaint = made.preview + prompt_bytes(out, kPrompt);
    const Wake wake = show_and_wait(out, {show, repaint});
    if (!wake.resized) return !wake.output_failed;
    show = resized(out, made);  // first: the prompt goes where the new size puts it
    show += prompt_bytes(out, kPrompt);
  }
}

int watch_menu(Session& session) {
  Output& out = session.out;
  const std::string& datafile = session.options.datafiles[0];
  std::unique_ptr<FileWatch> watch;
  if (!start_watch(session, datafile, watch)) return exit_failure;
  // One-key mode for the whole watch, not for each wait: a key typed while
  // a save is being made is kept, and Ctrl-C then ends the watch too.
  KeysHeld keys(out.terminal, true);
  Made made = make_menu(session, datafile);
  RunReport report;
  report_menu(session, datafile, made, report);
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
      report_menu(session, datafile, made, report);
      stated = false;
    }
  }
  print_closing(session, report);
  const std::string lacking =
      session.options.quiet ? board_config_warnings(session, report) : std::string();
  return finish(out, made.code,
                art_alone_note(session) + made.warnings + lacking +
                    cut_picture_note(out, made.picture ? made.picture_columns : 0));
}

void print_closing(Session& session, const RunReport& report) {
  if (session.options.quiet) return;
  // A program run from its build tree has its manual page beside it, where
  // the build makes it; man finds an installed one by name.
  std::string page;
  if (const std::optional<std::string>& program = session.environment.program) {
    const std::string beside = program->substr(0, name_start(*program)) + "glymora.1";
    FileStatus st;
    if (session.files.status(beside, st) == 0 && st.regular) page = escaped_name(beside);
  }
  clear_screen(session.out);
  print(session.out, closing_banner(page));
  print(session.out, board_report(session, report));
}

std::string cut_picture_note(const Output& out, int columns) {
  const Abilities& a = out.abilities;
  if (columns == 0 || (a.columns >= columns && a.rows >= kScreenRows)) return {};
  return message("the terminal is " + std::to_string(a.columns) + "x" + std::to_string(a.rows) +
                 ", smaller than the " + std::to_string(columns) +
                 "x25 menu: the picture shown was cut");
}

int finish(Output& out, int code, const std::string& errors) {
  const bool written = flush(out);
  out.terminal.write_error(errors);
  if (!written) {
    out.terminal.write_error(
        message(std::string("cannot write to standard output") +
                (out.error != 0 ? ": " + std::string(std::strerror(out.error)) : std::string())));
    return graver(code, exit_failure);
  }
  return code;
}

}  // namespace glymora
