#include "driver/driver.h"

#include <algorithm>

#include "ansi/ansi.h"
#include "driver/diagnostics.h"
#include "files/output.h"
#include "menu/menu.h"
#include "rip/rip.h"
#include "screen/present.h"
#include "text/text.h"

namespace glymora {

namespace {

#define GLYMORA_NAME "glymora " GLYMORA_VERSION

constexpr std::string_view kStartBanner =
    GLYMORA_NAME " - menu maker for bulletin boards, from the Glymora project\n"
    "\n         This utility will create menus for"
    "\n          Computer Bulletin Board Services.\n"
    "\n       Makes RIP, ANSI and ASCII (TXT) screens.\n";

constexpr std::string_view kUsage =
    "\n------------------------------------------------\n"
    "\nUsage:  GLYMORA datafile\n"
    "\nPlease read the documentation file GLYMORA.DOC\n"
    "\n------------------------------------------------\n\n";

constexpr std::string_view kHelp =
    "The datafile: line 1 is the menu colour (RIP colours 0-15), line 2 the\n"
    "title, then three lines for each menu choice: a key line whose second\n"
    "character is the hotkey, as in (F), the label and the description.\n"
    "At most 16 choices fit the RIP screen.\n"
    "\n"
    "NAME.RIP, NAME.ANS and NAME.TXT are written beside the datafile NAME.DAT.\n"
    "\n"
    "Exit codes: 0 the menus were written; 1 the menu does not fit the RIP\n"
    "screen and nothing was written; 2 no datafile, a datafile that cannot be\n"
    "opened or read, or an output that cannot be created or written.\n"
    "\n"
    "  glymora --help      this text\n"
    "  glymora --version   the version\n";

constexpr std::string_view kClosingBanner =
    "\n" GLYMORA_NAME " - RIP, ANSI and ASCII menus for bulletin boards\n"
    "Made by the Glymora project.\n"
    "\n"
    "The manual is GLYMORA.DOC, beside the examples in share/doc/glymora,\n"
    "and the manual page: man glymora\n"
    "Thank you for using glymora.\n";

// Ends the run: what is pending reaches standard output first, then the
// warnings, so that the screen's last clearing cannot hide them. A failed
// write to standard output is a failed run, never a silent success.
int finish(Output& out, int code, const std::string& warnings = {}) {
  bool written = flush(out);
  out.terminal.write_error(warnings);
  if (!written) {
    out.terminal.write_error("glymora: cannot write to standard output\n");
    return code == exit_success ? exit_failure : code;
  }
  return code;
}

// Says what went wrong with an output, in the message's fixed form; false
// when the write failed and the run ends.
bool report_saved(Output& out, SaveOutcome outcome, std::string_view kind, const std::string& name) {
  if (outcome.result == SaveResult::ok) return true;
  const char* what = outcome.result == SaveResult::cannot_create ? "create" : "write";
  print(out, "\nCannot " + std::string(what) + " output " + std::string(kind) + "file " + name + "\n");
  return false;
}

bool same_file(FileSystem& files, const FileStatus& input, const std::string& name) {
  FileStatus st;
  return files.status(name, st) == 0 && st.device == input.device && st.inode == input.inode;
}

// Reads the open datafile to its end, or until the reader wants no more.
bool read_datafile(FileSystem& files, int fd, Menu& menu) {
  DatafileReader reader(menu);
  char buffer[16384];
  for (;;) {
    size_t got = 0;
    if (files.read(fd, buffer, sizeof buffer, got) != 0) return false;
    if (got == 0) break;
    if (!reader.feed(std::string_view(buffer, got))) {
      // Full at the end of a read: one more look tells whether lines follow.
      if (!reader.left_over() && files.read(fd, buffer, sizeof buffer, got) == 0 && got > 0)
        reader.feed(std::string_view(buffer, got));
      return true;
    }
  }
  reader.finish();
  return true;
}

}  // namespace

std::string strip_ext(std::string_view path) {
  size_t component = path.rfind('/');
  component = component == std::string_view::npos ? 0 : component + 1;
  size_t dot = path.rfind('.');
  if (component >= path.size() || dot == std::string_view::npos || dot <= component) return std::string(path);
  return std::string(path.substr(0, dot));
}

OutputNames output_names(const std::string& base_name) {
  return {base_name + ".RIP", base_name + ".ANS", base_name + ".TXT"};
}

int run(const std::vector<std::string>& args, Terminal& terminal, FileSystem& files) {
  Output out{terminal, terminal_abilities(terminal.environment()), {}, false};
  const std::string_view only = args.size() == 1 ? std::string_view(args[0]) : std::string_view();
  if (only == "--version") {
    print(out, GLYMORA_NAME "\n");
    return finish(out, exit_success);
  }
  print(out, kStartBanner);
  if (only == "--help") {
    print(out, kUsage);
    print(out, kHelp);
    return finish(out, exit_success);
  }
  if (args.empty()) {
    print(out, kUsage);
    return finish(out, exit_failure);
  }

  const std::string& datafile = args[0];
  int in_fd = -1;
  if (files.open_read(datafile, in_fd) != 0) {
    print(out, "\nCannot open input datafile " + datafile + "\n");
    return finish(out, exit_failure);
  }

  const OutputNames names = output_names(strip_ext(datafile));
  FileStatus input;
  if (files.handle_status(in_fd, input) == 0) {
    for (const std::string* name : {&names.rip, &names.txt, &names.ans}) {
      if (same_file(files, input, *name)) {
        print(out, "\nOutput file " + *name + " would replace the input datafile\n");
        return finish(out, exit_failure);
      }
    }
  }

  Menu menu;
  const bool read = read_datafile(files, in_fd, menu);
  files.close(in_fd);
  if (!read) {
    print(out, "\nCannot read input datafile " + datafile + "\n");
    return finish(out, exit_failure);
  }
  measure_widths(menu);
  const std::string warnings = diagnose(menu, datafile);

  // The RIP layout goes first: it decides whether the menu fits at all.
  const RipLayout layout = rip_layout(menu);
  if (layout.fit != RipFit::fits) {
    clear_screen(out);
    print(out, preview_txt(menu));
    print(out, layout.fit == RipFit::too_many_buttons
                   ? "\n\n ** ERROR **  Too many buttons to fit on screen\n\n"
                   : "\n\n ** ERROR **  Required menu width exceeds display width\n\n");
    return finish(out, exit_refused, warnings);
  }
  if (!report_saved(out, save_output(files, names.rip, rip_script(menu, layout)), "RIP", names.rip) ||
      !report_saved(out, save_output(files, names.txt, txt_menu(menu)), "TXT", names.txt))
    return finish(out, exit_failure, warnings);

  // The menu is painted while its ANSI file is written, and shown on the
  // operator's terminal once complete.
  Grid screen;
  if (!report_saved(out, save_output(files, names.ans, ans_menu(menu, screen)), "ANS", names.ans))
    return finish(out, exit_failure, warnings);
  if (out.abilities.draw) print(out, present_grid(screen, out.abilities));

  // Column 50 of the last row, under the menu; on a smaller terminal the
  // prompt moves in so that it neither wraps nor scrolls the picture away.
  constexpr std::string_view kPrompt = "Press any key to continue...";
  const int last_column = std::max(0, out.abilities.columns - static_cast<int>(kPrompt.size()) - 1);
  set_cursor(out, std::min(50, last_column), std::min(24, out.abilities.rows - 1));
  print(out, kPrompt);
  if (!flush(out)) return finish(out, exit_failure, warnings);
  terminal.wait_for_key();
  clear_screen(out);
  print(out, kClosingBanner);
  return finish(out, exit_success, warnings);
}

}  // namespace glymora
