#include "driver/driver.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

// The arguments as the system holds them, UTF-16, made UTF-8 for the run,
// so that names with any characters reach the files layer whole.
int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int k = 1; argv && k < argc; ++k) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, argv[k], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, argv[k], -1, arg.data(), n, nullptr, nullptr);
    args.push_back(std::move(arg));
  }
  LocalFree(argv);
  return glymora::run(args, glymora::system_terminal(), glymora::system_files());
}
#else
int main(int argc, char** argv) {
  return glymora::run(std::vector<std::string>(argv + 1, argv + argc), glymora::system_terminal(),
                      glymora::system_files());
}
#endif
