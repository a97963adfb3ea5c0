# Turns the build settings (web address, results mask, About text) into generated/build_settings.h.
file(READ "${QUENMIRE_ABOUT_TEXT_FILE}" about_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1', " about_bytes "${about_hex}")
string(REPLACE "\\" "\\\\" web_escaped "${QUENMIRE_WEB_ADDRESS}")
string(REPLACE "\"" "\\\"" web_escaped "${web_escaped}")
math(EXPR results_mask_value "${QUENMIRE_RESULTS_MASK}")
if(results_mask_value LESS 1 OR results_mask_value GREATER 255)
  message(FATAL_ERROR "QUENMIRE_RESULTS_MASK must be a byte other than 0")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QUENMIRE_ABOUT_TEXT_FILE}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/build_settings.h @ONLY)
