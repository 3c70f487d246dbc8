#include "driver/driver.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ansi/ansi.h"
#include "driver/diagnostics.h"
#include "menu/menu.h"
#include "rip/rip.h"
#include "screen/console.h"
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

void write_stderr(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(STDERR_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

// Ends the run: what is pending reaches standard output first, then the
// warnings, so that the screen's last clearing cannot hide them. A failed
// write to standard output is a failed run, never a silent success.
int finish(Console& console, int code, const std::string& warnings = {}) {
  bool written = flush(console);
  write_stderr(warnings);
  if (!written) {
    write_stderr("glymora: cannot write to standard output\n");
    return code == exit_success ? exit_failure : code;
  }
  return code;
}

// The writer's outcome as the operator hears of it; false ends the run.
bool saved(Console& console, SaveResult result, std::string_view kind, const std::string& name) {
  if (result == SaveResult::ok) return true;
  const char* what = result == SaveResult::cannot_create ? "create" : "write";
  print(console, "\nCannot " + std::string(what) + " output " + std::string(kind) + "file " + name + "\n");
  return false;
}

bool same_file(const struct stat& input, const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 && st.st_dev == input.st_dev && st.st_ino == input.st_ino;
}

}  // namespace

std::string strip_ext(std::string_view path) {
  size_t component = path.rfind('/');
  component = component == std::string_view::npos ? 0 : component + 1;
  size_t dot = path.find('.', component + 1);
  if (component >= path.size() || dot == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, dot));
}

OutputNames output_names(const std::string& base_name) {
  return {base_name + ".RIP", base_name + ".ANS", base_name + ".TXT"};
}

int run(int argc, char** argv) {
  Console console = open_console();
  const std::string_view only = argc == 2 ? std::string_view(argv[1]) : std::string_view();
  if (only == "--version") {
    print(console, GLYMORA_NAME "\n");
    return finish(console, exit_success);
  }
  print(console, kStartBanner);
  if (only == "--help") {
    print(console, kUsage);
    print(console, kHelp);
    return finish(console, exit_success);
  }
  if (argc < 2) {
    print(console, kUsage);
    return finish(console, exit_failure);
  }

  const std::string datafile = argv[1];
  int in_fd = open(datafile.c_str(), O_RDONLY | O_CLOEXEC);
  if (in_fd < 0) {
    print(console, "\nCannot open input datafile " + datafile + "\n");
    return finish(console, exit_failure);
  }

  const OutputNames names = output_names(strip_ext(datafile));
  struct stat input;
  if (fstat(in_fd, &input) == 0) {
    for (const std::string* name : {&names.rip, &names.txt, &names.ans}) {
      if (same_file(input, *name)) {
        print(console, "\nOutput file " + *name + " would replace the input datafile\n");
        return finish(console, exit_failure);
      }
    }
  }

  Menu menu;
  if (!read_datafile(in_fd, menu)) {
    print(console, "\nCannot read input datafile " + datafile + "\n");
    return finish(console, exit_failure);
  }
  measure_widths(menu);
  const std::string warnings = diagnose(menu, datafile);

  // The RIP writer goes first: it decides whether the menu fits at all.
  RipResult rip = write_rip(menu, names.rip);
  if (rip.fit != RipFit::fits) {
    preview_txt(menu, console);
    print(console, rip.fit == RipFit::too_many_buttons
                       ? "\n\n ** ERROR **  Too many buttons to fit on screen\n\n"
                       : "\n\n ** ERROR **  Required menu width exceeds display width\n\n");
    return finish(console, exit_refused, warnings);
  }
  if (!saved(console, rip.saved, "RIP", names.rip)) return finish(console, exit_failure, warnings);
  if (!saved(console, write_txt(menu, names.txt), "TXT", names.txt)) return finish(console, exit_failure, warnings);

  // The menu is painted while its ANSI file is written, and shown on the
  // operator's terminal once complete.
  Grid screen;
  if (!saved(console, write_ans(menu, screen, names.ans), "ANS", names.ans))
    return finish(console, exit_failure, warnings);
  if (console.terminal) print(console, present_grid(screen, console));

  // Column 50 of the last row, under the menu; on a smaller terminal the
  // prompt moves in so that it neither wraps nor scrolls the picture away.
  constexpr std::string_view kPrompt = "Press any key to continue...";
  const int last_column = std::max(0, console.columns - static_cast<int>(kPrompt.size()) - 1);
  set_cursor(console, std::min(50, last_column), std::min(24, console.rows - 1));
  print(console, kPrompt);
  if (!flush(console)) return finish(console, exit_failure, warnings);
  wait_for_key();
  clear_screen(console);
  print(console, kClosingBanner);
  return finish(console, exit_success, warnings);
}

}  // namespace glymora
