# The Windows build made on Linux (cmake/mingw-w64.cmake): its programs and
# tests run under Wine. Included from the top-level CMakeLists.txt before the
# programs and tests are defined.
#
# - wine-env.sh, read by scripts/wine-run: the Wine prefix, the folders of the
#   DLLs (Qt, SQLite, Tesseract from the toolchain; the compiler's runtime),
#   and the font folder of Qt's offscreen platform;
# - ctest runs every test program through scripts/wine-run;
# - qt.conf beside the programs and tests: Qt's plugins from the toolchain and
#   Qt's Chinese translations from Debian's qt6-translations-l10n; and the
#   Simplified Chinese recognition model from Debian's tesseract-ocr-chi-sim.

function(orvalin_runtime_dll_dir name out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                  OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
    message(FATAL_ERROR "The compiler does not know where ${name} is")
  endif()
  get_filename_component(dir "${file}" DIRECTORY)
  get_filename_component(dir "${dir}" REALPATH)
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

orvalin_runtime_dll_dir(libstdc++-6.dll ORVALIN_GCC_DLL_DIR)
orvalin_runtime_dll_dir(libwinpthread-1.dll ORVALIN_PTHREAD_DLL_DIR)

find_path(ORVALIN_QT_TRANSLATIONS_DIR qtbase_zh_CN.qm PATHS /usr/share/qt6/translations
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(ORVALIN_TESSDATA_DIR chi_sim.traineddata PATHS /usr/share/tesseract-ocr/5/tessdata
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(ORVALIN_CJK_FONT_DIR wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
foreach(dir ORVALIN_QT_TRANSLATIONS_DIR ORVALIN_TESSDATA_DIR ORVALIN_CJK_FONT_DIR)
  if(NOT ${dir})
    message(FATAL_ERROR "${dir} not found: run scripts/windows-toolchain (it installs what the Windows build needs)")
  endif()
endforeach()

# Paths for Windows programs: Wine shows the Linux root as drive Z:.
set(ORVALIN_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "The Wine prefix the tests run in")
file(WRITE ${CMAKE_BINARY_DIR}/wine-env.sh
  "ORVALIN_WINE_PREFIX='${ORVALIN_WINE_PREFIX}'\n"
  "ORVALIN_WINE_DLL_PATH='Z:${ORVALIN_WINDOWS_PREFIX}/bin;Z:${ORVALIN_GCC_DLL_DIR};Z:${ORVALIN_PTHREAD_DLL_DIR}'\n"
  "ORVALIN_WINE_FONT_DIR='Z:${ORVALIN_CJK_FONT_DIR}'\n")
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run ${CMAKE_BINARY_DIR}/wine-env.sh)
endif()

set(ORVALIN_BUILD_QT_CONF
  "[Paths]\nPrefix = Z:${ORVALIN_WINDOWS_PREFIX}\nTranslations = Z:${ORVALIN_QT_TRANSLATIONS_DIR}\n")
file(WRITE ${CMAKE_BINARY_DIR}/bin/qt.conf "${ORVALIN_BUILD_QT_CONF}")
file(WRITE ${CMAKE_BINARY_DIR}/tests/qt.conf "${ORVALIN_BUILD_QT_CONF}")

# The recognition model where the program looks first: a tessdata folder
# beside the executable, as in the package.
foreach(dir bin tests)
  file(CREATE_LINK ${ORVALIN_TESSDATA_DIR} ${CMAKE_BINARY_DIR}/${dir}/tessdata SYMBOLIC)
endforeach()

# xxHash is used from its header alone (inlined, nothing to link): Debian's
# copy serves the Windows build too, from a folder of its own so that no other
# Linux header is seen by the Windows compiler.
find_file(ORVALIN_HOST_XXHASH_H xxhash.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ORVALIN_HOST_XXHASH_H)
  message(FATAL_ERROR "xxhash.h not found: run scripts/install-deps (libxxhash-dev)")
endif()
file(COPY ${ORVALIN_HOST_XXHASH_H} DESTINATION ${CMAKE_BINARY_DIR}/host-headers)
set(XXHASH_INCLUDE_DIR ${CMAKE_BINARY_DIR}/host-headers CACHE PATH "xxHash's header, copied from the build machine")
