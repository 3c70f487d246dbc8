// The operator's terminal after a menu is made: the key prompt, the watch
// that makes it again at each save, and the run's last output.
#pragma once

#include <string>

#include "driver/session.h"
#include "driver/steps.h"
#include "terminal/terminal.h"

namespace glymora {

// The prompt, then one key, but only on a terminal: output that goes to a
// file or a pipe was not shown to anybody, so it gets no prompt that waits
// for nothing, and standard input stays unread.
// False when the prompt could not be written.
bool prompt_and_wait(Output& out, Made& made);

// Makes the menu, then again at every save of the datafile, until q,
// Ctrl-C, the end of input or the datafile's removal; the run's exit code.
int watch_menu(Session& session);

// The run's closing words, unless quiet: the banner, naming the manual page
// built beside the program when it runs from its build tree; with
// --bbs-dir the report of what was written where, and what is left to do.
void print_closing(Session& session, const RunReport& report);

// The terminal is smaller than the menu: the operator is told what was cut.
// `columns` is the widest picture shown, 0 when none was.
std::string cut_picture_note(const Output& out, int columns);

// The run's end: standard output written, then `errors` on standard error;
// the exit code. A failed write to standard output is a failed run, never
// a silent success.
int finish(Output& out, int code, const std::string& errors);

}  // namespace glymora
