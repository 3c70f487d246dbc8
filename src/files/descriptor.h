// Writing to a file descriptor: every byte, retried when a signal breaks in.
#pragma once

#include <string_view>

namespace glymora {

// 0, or the errno that stopped the write.
int write_all(int fd, std::string_view bytes);

}  // namespace glymora
