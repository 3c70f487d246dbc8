// The process's one signal policy (POSIX). A signal that would end the run
// first undoes what the run has half done, a file being written in place, a
// temporary file not yet renamed into place or the terminal left in one-key
// mode, and then ends the process by the same signal, so that the shell
// sees the usual 128 + signal status.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>

namespace glymora {

// From main, before the run: the signals that end a run (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) put back the files being written in place and remove
// the pending temporary files, unless the process inherited them ignored;
// a file-size limit fails a write with EFBIG, reported as any other write
// error, instead of killing the run mid-file; so does a closed pipe on
// standard output, with EPIPE.
void install_signal_policy();

// The temporary files such a signal removes: a menu's, up to sixteen at
// once (a menu has twelve outputs at most).
void remember_temporary(const std::string& path);
void forget_temporary(const std::string& path);

// The files being written in place that such a signal puts back first:
// `bytes` written over the file from its start, and the file then cut to
// `size`; a file shorter than `bytes` is first lengthened with Ctrl-Z's,
// as files/output.cc switches a file. The bytes stay the caller's, as
// they are, until forget_in_place; up to sixteen files at once.
void remember_in_place(int fd, std::string_view bytes, unsigned long long size);
void forget_in_place(int fd);

// Those signals wait while a temporary file comes into being or goes, so
// that none is left behind between the two steps.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t earlier_;
};

// What the terminal does about signals while a key is awaited in one-key
// mode; both are called from a handler, so they must be async-signal-safe.
struct KeyWaitHooks {
  void (*give_back)();   // the terminal's own settings, before the process ends or stops
  void (*take_again)();  // one-key mode again, back in the foreground
};

// While the key is awaited: every signal whose default action ends the
// process gives the terminal back first; Ctrl-Z gives it back, stops, and
// takes it again; Ctrl-C is a key when `interrupt_is_key`. What was there
// before comes back with end_key_wait, an inherited "ignore" included.
// No handler restarts a call, so the wait sees EINTR.
void begin_key_wait(KeyWaitHooks hooks, bool interrupt_is_key);
void end_key_wait();
// Ctrl-C came as the key since the wait began.
bool interrupted();
// The process was stopped and continued since the last call.
bool take_continued();
// The terminal changed its size (SIGWINCH) since the last call; seen only
// while a key is awaited, and it breaks the wait.
bool take_resized();

}  // namespace glymora
