# `make package`: a Debian package of the install tree, made by CPack. Its
# dependencies come from a scan of the shared libraries the programs use.
# The Windows build (`make windows`) makes a zip and an installer instead.
set(CPACK_PACKAGE_NAME orvalin)
set(CPACK_PACKAGE_VENDOR "The Orvalin developers")
set(CPACK_PACKAGE_CONTACT "The Orvalin developers <orvalin@orvalin.example.cn>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pet growth grades and exam answers for the game Vexa")
set(CPACK_PACKAGE_HOMEPAGE_URL ${ORVALIN_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32 AND CMAKE_CROSSCOMPILING)
  # The Windows build made on Linux: a zip and an installer instead.
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackage.cmake)
  include(CPack)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's window-system plugins are loaded at run time, so the scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n")
# Reading the question off the screen needs the Simplified Chinese model;
# without it the program says so and the rest works.
if(ORVALIN_WITH_OCR)
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", tesseract-ocr-chi-sim")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Orvalin is a small desktop tool for players of the online game Vexa; "
  "every text it shows is Chinese. It works out a pet's growth grade from "
  "four numbers of its status panel, turns them into a report to send on, "
  "and keeps a bank of the game's exam questions that it searches as you "
  "type, with questions added one at a time or many at once.")
include(CPack)
