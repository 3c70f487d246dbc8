// What glymora says of itself: the banners, the usage and help texts, the
// version. Fixed texts, kept byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

extern const std::string_view kStartBanner;    // before the menus, unless quiet
extern const std::string_view kUsage;          // a run without a datafile
extern const std::string_view kHelp;           // --help
extern const std::string_view kTryHelp;        // after a usage error
extern const std::string_view kClosingBanner;  // after the last menu
extern const std::string_view kVersion;        // --version

// The closing banner; with `manual_page`, that of a program run from its
// build tree, where `man glymora` finds no page: the one built beside it.
std::string closing_banner(std::string_view manual_page = {});

}  // namespace glymora
