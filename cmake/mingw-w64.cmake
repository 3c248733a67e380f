# Cross-build for 64-bit Windows with Debian's mingw-w64 compilers (POSIX thread model), as the
# Windows check uses it:
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DZB_CORE_ONLY=ON \
#         -DZB_GTEST_SOURCE=/usr/src/googletest
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZB_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZB_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZB_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZB_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZB_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs that run on their own: no libstdc++, libgcc or winpthread DLL to look for.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
