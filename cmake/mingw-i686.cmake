# Cross-compiles the 32-bit Windows program with Debian's mingw-w64 (i686-w64-mingw32).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# The POSIX thread model gives the standard library std::thread and std::mutex; winpthreads
# is linked statically with the rest of the runtime below, so no runtime DLL is shipped.
set(MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)
set(CMAKE_AR ${MINGW_PREFIX}-gcc-ar-posix)
set(CMAKE_RANLIB ${MINGW_PREFIX}-gcc-ranlib-posix)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A static runtime: libgcc, libstdc++ and winpthreads go into every executable.
# winpthreads calls GetTickCount64, which Windows has from Vista (6.0) on, so the header
# claims 6.0 as the lowest system and subsystem version rather than the linker's 4.0: an
# older Windows then refuses the program plainly instead of failing on a missing import.
set(QUENMIRE_WINDOWS_VERSION_FLAGS
    "-Wl,--major-os-version,6,--minor-os-version,0,--major-subsystem-version,6,--minor-subsystem-version,0")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ ${QUENMIRE_WINDOWS_VERSION_FLAGS}")

# Programs built for Windows run here through Wine (the tests); the wrapper gives every run
# the build folder's own Wine prefix, so a test never touches the user's ~/.wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
