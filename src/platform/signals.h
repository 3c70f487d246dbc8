// The process's one signal policy (POSIX). A signal that would end the run
// first undoes what the run has half done, a temporary file not yet renamed
// into place or the terminal left in one-key mode, and then ends the process
// by the same signal, so that the shell sees the usual 128 + signal status.
#pragma once

#include <signal.h>

#include <string>

namespace glymora {

// From main, before the run: the signals that end a run (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT) remove the pending temporary file, unless the process
// inherited them ignored; a file-size limit fails a write with EFBIG,
// reported as any other write error, instead of killing the run mid-file;
// so does a closed pipe on standard output, with EPIPE.
void install_signal_policy();

// The temporary files such a signal removes: a menu's, up to eight at once.
void remember_temporary(const std::string& path);
void forget_temporary(const std::string& path);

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
