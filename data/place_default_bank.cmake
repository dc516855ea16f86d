# Puts the default bank beside the executable unless a bank is already there.
if(NOT EXISTS "${DEST}")
  file(COPY_FILE "${SOURCE}" "${DEST}")
  message(STATUS "Placed the default question bank at ${DEST}")
endif()
