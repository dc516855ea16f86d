# A question bank planted beside the test programs while the tests run, to
# show that none of them reads or writes a bank it did not make itself.
#   cmake -DMODE=plant -DBANK=<planted file> -DSOURCE=<bank to copy> -P planted_bank.cmake
#   cmake -DMODE=check -DBANK=<planted file> -P planted_bank.cmake
# plant copies SOURCE to BANK and notes its checksum; a bank already lying
# there (a developer's own) is left in place and only its checksum noted.
# check fails unless BANK is still byte for byte what was noted, and removes
# it again when plant put it there.
set(MARK "${BANK}.planted")
set(KEPT "${BANK}.kept")

if(MODE STREQUAL "plant")
  if(EXISTS "${MARK}")
    file(REMOVE "${BANK}" "${MARK}") # left by a run that never reached its check
  endif()
  file(REMOVE "${KEPT}")
  if(EXISTS "${BANK}")
    file(SHA256 "${BANK}" sum)
    file(WRITE "${KEPT}" "${sum}")
  else()
    file(COPY_FILE "${SOURCE}" "${BANK}")
    file(SHA256 "${BANK}" sum)
    file(WRITE "${MARK}" "${sum}")
  endif()
  message(STATUS "planted ${BANK} (sha256 ${sum})")
elseif(MODE STREQUAL "check")
  if(EXISTS "${MARK}")
    set(note "${MARK}")
  elseif(EXISTS "${KEPT}")
    set(note "${KEPT}")
  else()
    message(FATAL_ERROR "nothing was planted at ${BANK}")
  endif()
  file(READ "${note}" expected)
  set(sum "missing")
  if(EXISTS "${BANK}")
    file(SHA256 "${BANK}" sum)
  endif()
  if(note STREQUAL MARK)
    file(REMOVE "${BANK}")
  endif()
  file(REMOVE "${note}")
  if(NOT sum STREQUAL expected)
    message(FATAL_ERROR "the bank beside the tests changed: sha256 ${sum}, planted ${expected}")
  endif()
  message(STATUS "${BANK} unchanged")
else()
  message(FATAL_ERROR "MODE must be plant or check")
endif()
