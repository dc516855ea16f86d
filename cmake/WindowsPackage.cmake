# The Windows package (`make windows`): the install tree below, as a zip that
# runs where it is unpacked (orvalin-VERSION-win64.zip) and as an installer
# made with NSIS (orvalin-VERSION-setup.exe). Included from Packaging.cmake.
#
#   orvalin.exe, orvalin-bank.exe  the programs, with every DLL they load
#   qt.conf, plugins/, translations/  Qt's plugins and Chinese translations
#   tessdata/chi_sim.traineddata      the Simplified Chinese recognition model
#   share/orvalin/faq.db              the default bank: the first start copies
#                                     it to %APPDATA%\Orvalin
#
# The installer puts the programs into Program Files, which a player cannot
# write, so the bank is the player's own copy in %APPDATA%\Orvalin; its
# uninstaller removes the programs and leaves that bank alone.

set(ORVALIN_QT_PLUGINS
  platforms/qwindows.dll
  styles/qwindowsvistastyle.dll
  imageformats/qjpeg.dll
  imageformats/qgif.dll
  imageformats/qico.dll)
set(ORVALIN_QT_PLUGIN_FILES)
foreach(plugin ${ORVALIN_QT_PLUGINS})
  get_filename_component(dir ${plugin} DIRECTORY)
  set(file ${ORVALIN_WINDOWS_PREFIX}/plugins/${plugin})
  install(FILES ${file} DESTINATION plugins/${dir})
  list(APPEND ORVALIN_QT_PLUGIN_FILES ${file})
endforeach()
install(FILES ${ORVALIN_QT_TRANSLATIONS_DIR}/qtbase_zh_CN.qm DESTINATION translations)
install(FILES ${ORVALIN_TESSDATA_DIR}/chi_sim.traineddata DESTINATION tessdata)
file(WRITE ${CMAKE_BINARY_DIR}/package/qt.conf
  "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
install(FILES ${CMAKE_BINARY_DIR}/package/qt.conf DESTINATION .)

# The DLLs: those the programs and plugins import, read from their import
# tables, found in the toolchain's prefix and the compiler's runtime folders.
# Those found nowhere are the system's own (KERNEL32.dll ...).
set(ORVALIN_DLL_DIRS ${ORVALIN_WINDOWS_PREFIX}/bin ${ORVALIN_GCC_DLL_DIR} ${ORVALIN_PTHREAD_DLL_DIR})
install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES \"$<TARGET_FILE:orvalin>\" \"$<TARGET_FILE:orvalin-bank>\"
    LIBRARIES ${ORVALIN_QT_PLUGIN_FILES}
    DIRECTORIES ${ORVALIN_DLL_DIRS}
    RESOLVED_DEPENDENCIES_VAR dlls
    UNRESOLVED_DEPENDENCIES_VAR system_dlls)
  # Names are looked up in lower case, which a case-sensitive file system
  # does not find for Qt6Core.dll and the like: those are matched here.
  foreach(dir ${ORVALIN_DLL_DIRS})
    file(GLOB present \"\${dir}/*.dll\")
    foreach(file \${present})
      get_filename_component(name \"\${file}\" NAME)
      string(TOLOWER \"\${name}\" lower)
      list(FIND system_dlls \"\${lower}\" at)
      if(at GREATER -1)
        list(APPEND dlls \"\${file}\")
        list(REMOVE_AT system_dlls \${at})
      endif()
    endforeach()
  endforeach()
  file(INSTALL \${dlls} DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
")

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Each generator's file name (orvalin-VERSION-win64.zip, orvalin-VERSION-setup.exe).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/package/cpack-file-names.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
  "if(CPACK_GENERATOR STREQUAL \"NSIS\")\n"
  "  set(CPACK_PACKAGE_FILE_NAME \"orvalin-${PROJECT_VERSION}-setup\")\n"
  "else()\n"
  "  set(CPACK_PACKAGE_FILE_NAME \"orvalin-${PROJECT_VERSION}-win64\")\n"
  "endif()\n")

set(CPACK_PACKAGE_INSTALL_DIRECTORY Orvalin)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Orvalin)
set(CPACK_NSIS_PACKAGE_NAME Orvalin)
set(CPACK_NSIS_DISPLAY_NAME Orvalin)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME orvalin.exe)
get_property(ORVALIN_ICON_ICO GLOBAL PROPERTY ORVALIN_ICON_ICO)
set(CPACK_NSIS_MUI_ICON ${ORVALIN_ICON_ICO})
set(CPACK_NSIS_MUI_UNIICON ${ORVALIN_ICON_ICO})
set(CPACK_NSIS_URL_INFO_ABOUT ${ORVALIN_HOMEPAGE})
# Start menu: Orvalin, and 速查 (the program started with --lookup).
set(CPACK_PACKAGE_EXECUTABLES orvalin Orvalin)
set(CPACK_NSIS_CREATE_ICONS_EXTRA
  "CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\速查.lnk' '$INSTDIR\\\\orvalin.exe' '--lookup'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\$START_MENU\\\\速查.lnk'")
# CPack's NSIS script, made a Unicode installer so that the Chinese shortcut
# name survives (CPack looks for NSIS.template.in in CMAKE_MODULE_PATH). The
# script starts with UTF-8's byte-order mark, which must stay first.
set(ORVALIN_NSIS_STOCK ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
file(READ ${ORVALIN_NSIS_STOCK} ORVALIN_NSIS_HEAD LIMIT 3 HEX)
if(ORVALIN_NSIS_HEAD STREQUAL "efbbbf")
  file(READ ${ORVALIN_NSIS_STOCK} ORVALIN_NSIS_MARK LIMIT 3)
  file(READ ${ORVALIN_NSIS_STOCK} ORVALIN_NSIS_TEMPLATE OFFSET 3)
else()
  set(ORVALIN_NSIS_MARK "")
  file(READ ${ORVALIN_NSIS_STOCK} ORVALIN_NSIS_TEMPLATE)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/package/nsis/NSIS.template.in
  "${ORVALIN_NSIS_MARK}Unicode true\n${ORVALIN_NSIS_TEMPLATE}")
list(APPEND CMAKE_MODULE_PATH ${CMAKE_BINARY_DIR}/package/nsis)
