# Cross build of glymora for 64-bit ARM Linux (Raspberry Pi OS, Debian
# arm64) with Debian's g++-aarch64-linux-gnu, linked statically so that it
# runs under qemu-aarch64 with no target libraries beside it:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(GLYMORA_STATIC ON CACHE BOOL "" FORCE)
set(GLYMORA_TESTS OFF CACHE BOOL "" FORCE)
# Debian has no zlib for arm64 short of a foreign dpkg architecture, so
# this build has no pictures (--png).
set(GLYMORA_PNG OFF CACHE BOOL "" FORCE)
