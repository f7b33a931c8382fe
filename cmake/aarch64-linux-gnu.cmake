# Cross-building for 64-bit ARM with Debian's cross compiler
# (crossbuild-essential-arm64) and the arm64 libraries of a second dpkg
# architecture; the build's own programs (the generator at build time, the
# tests) run under qemu's user-mode emulation. -L / : the arm64 loader and C
# library are those of the arm64 packages under /, the same as the libraries
# the program links (the cross toolchain's own copy under
# /usr/aarch64-linux-gnu hangs threads in pthread_create when mixed with them).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)

# pkg-config answers with the arm64 packages' .pc files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
