# The program's icon in every size, made from the one drawing orvalin.svg:
# PNGs for the hicolor theme and for the window and tray icon (compiled into
# the program as resources), and on Windows an .ico for the executable.
# Included from src/CMakeLists.txt, whose targets use the PNGs.
set(ORVALIN_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/orvalin.svg)
set(ORVALIN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ORVALIN_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons)

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is needed to draw the icons (Debian: librsvg2-bin; "
                      "Windows: the librsvg tools of MSYS2 or vcpkg, on the PATH)")
endif()

set(ORVALIN_ICON_PNGS)
foreach(size ${ORVALIN_ICON_SIZES})
  set(png ${ORVALIN_ICON_DIR}/orvalin-${size}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVALIN_ICON_DIR}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ORVALIN_ICON_SVG}
    DEPENDS ${ORVALIN_ICON_SVG}
    VERBATIM)
  list(APPEND ORVALIN_ICON_PNGS ${png})
  if(NOT WIN32)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME orvalin.png)
  endif()
endforeach()
if(NOT WIN32)
  install(FILES ${ORVALIN_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

if(WIN32)
  find_program(MAGICK NAMES magick convert)
  if(NOT MAGICK)
    message(FATAL_ERROR "ImageMagick (magick) is needed to make the Windows icon")
  endif()
  set(ORVALIN_ICON_ICO ${ORVALIN_ICON_DIR}/orvalin.ico)
  add_custom_command(
    OUTPUT ${ORVALIN_ICON_ICO}
    COMMAND ${MAGICK} ${ORVALIN_ICON_PNGS} ${ORVALIN_ICON_ICO}
    DEPENDS ${ORVALIN_ICON_PNGS}
    VERBATIM)
  # The installer shows it too (cmake/WindowsPackage.cmake).
  set_property(GLOBAL PROPERTY ORVALIN_ICON_ICO ${ORVALIN_ICON_ICO})
endif()
