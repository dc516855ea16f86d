# Cross-compiles for 64-bit Windows with Debian's mingw-w64 compilers (the
# "posix" flavour, whose libstdc++ has std::thread and std::mutex).
#
# Libraries for Windows (Qt, SQLite, Leptonica, Tesseract) are looked up only in
# the prefix built by scripts/windows-toolchain, given as ORVALIN_WINDOWS_PREFIX
# (a CMake variable or an environment variable), and in mingw-w64's own tree.
# Programs (moc, rcc, the host-side generators) are always the build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVALIN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVALIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVALIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVALIN_MINGW_TRIPLE}-windres)

if(NOT ORVALIN_WINDOWS_PREFIX AND DEFINED ENV{ORVALIN_WINDOWS_PREFIX})
  set(ORVALIN_WINDOWS_PREFIX "$ENV{ORVALIN_WINDOWS_PREFIX}")
endif()
# try_compile() projects read this file again: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVALIN_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVALIN_MINGW_TRIPLE})
if(ORVALIN_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${ORVALIN_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (Tesseract and Leptonica) reads only the prefix's files.
if(ORVALIN_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${ORVALIN_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
