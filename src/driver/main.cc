#include "driver/driver.h"

#ifdef _WIN32
#include "platform/windows_api.h"

#include <shellapi.h>

// The arguments as the system holds them, UTF-16, made UTF-8 for the run,
// so that names with any characters reach the files layer whole.
int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int k = 1; argv && k < argc; ++k) args.push_back(glymora::narrow(argv[k]));
  LocalFree(argv);
  glymora::set_console_modes();
  return glymora::run(args, glymora::system_terminal(), glymora::system_files());
}
#else
#include "platform/platform.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  glymora::make_standard_streams_valid();
  glymora::install_signal_policy();
  return glymora::run(std::vector<std::string>(argv + 1, argv + argc), glymora::system_terminal(),
                      glymora::system_files());
}
#endif
