# Cross-compiles for 64-bit Windows with MinGW-w64 and its POSIX thread model, which std::thread needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VEMRAK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VEMRAK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEMRAK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VEMRAK_MINGW}-windres)

# Libraries and headers come from the cross prefix and from VEMRAK_WINDOWS_PREFIX, where the cross-built dependencies
# stand; programs come from the host.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEMRAK_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${VEMRAK_MINGW} ${VEMRAK_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
