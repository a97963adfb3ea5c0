# Writes the desktop entry at install time with Exec naming the installed executable.
#
# In:  QUENMIRE_DESKTOP_SOURCE (the entry with a placeholder Exec line), QUENMIRE_STAGE_DIR
#      (a scratch folder), QUENMIRE_GAME_DIR and QUENMIRE_ENTRY_DIR (each relative to the
#      prefix, or absolute) and CMAKE_INSTALL_PREFIX.
# The path is written by the Desktop Entry rules: an argument with a reserved character is
# put in double quotes with ", `, $ and \ escaped by a backslash; % is doubled; and then,
# as for every string value, each backslash is doubled once more.

if(IS_ABSOLUTE "${QUENMIRE_GAME_DIR}")
  set(game_dir "${QUENMIRE_GAME_DIR}")
else()
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  set(game_dir "${prefix}/${QUENMIRE_GAME_DIR}")
endif()
cmake_path(SET executable NORMALIZE "${game_dir}/Quenmire")

# A control character cannot be carried by an Exec line at all.
string(ASCII 1 first_control)
string(ASCII 31 last_control)
string(ASCII 127 delete)
string(REGEX MATCH "[${first_control}-${last_control}${delete}]" control "${executable}")
if(NOT control STREQUAL "")
  message(FATAL_ERROR "The install path ${executable} holds a control character, "
                      "which a desktop entry cannot name; choose another prefix.")
endif()

set(argument "${executable}")
string(REGEX MATCH "[ \t\"'\\\\><~|&;$*?#()`]" reserved "${argument}")
if(NOT reserved STREQUAL "")
  string(REPLACE "\\" "\\\\" argument "${argument}")
  string(REPLACE "\"" "\\\"" argument "${argument}")
  string(REPLACE "`" "\\`" argument "${argument}")
  string(REPLACE "$" "\\$" argument "${argument}")
  set(argument "\"${argument}\"")
endif()
string(REPLACE "%" "%%" argument "${argument}")
# GLib's launcher (GNOME and others) looks for the program before it reads %% as %, so it
# passes over such an entry although the entry is sound.
string(FIND "${executable}" "%" percent)
if(percent GREATER_EQUAL 0)
  message(WARNING "The install path ${executable} holds a %: desktops that launch through "
                  "GLib will not start the game from its menu entry. The folder itself works.")
endif()
string(REPLACE "\\" "\\\\" argument "${argument}")

# The line is spliced in by position: the entry's other lines hold semicolons, which a
# CMake list would take apart, and a regex replacement would read the path's backslashes.
file(READ "${QUENMIRE_DESKTOP_SOURCE}" entry)
string(FIND "${entry}" "\nExec=" start)
if(start LESS 0)
  message(FATAL_ERROR "${QUENMIRE_DESKTOP_SOURCE} has no Exec line")
endif()
math(EXPR value_start "${start} + 6")
string(SUBSTRING "${entry}" 0 ${value_start} head)
string(SUBSTRING "${entry}" ${value_start} -1 rest)
string(FIND "${rest}" "\n" line_end)
if(line_end LESS 0)
  set(tail "\n")
else()
  string(SUBSTRING "${rest}" ${line_end} -1 tail)
endif()

# Staged under a name of its own, so that installations into two prefixes at once do not
# share a file, then installed as install(FILES) would: DESTDIR and the manifest included.
string(RANDOM LENGTH 12 stage_name)
set(stage "${QUENMIRE_STAGE_DIR}/${stage_name}")
get_filename_component(entry_name "${QUENMIRE_DESKTOP_SOURCE}" NAME)
file(WRITE "${stage}/${entry_name}" "${head}${argument}${tail}")
if(IS_ABSOLUTE "${QUENMIRE_ENTRY_DIR}")
  set(entry_dir "${QUENMIRE_ENTRY_DIR}")
else()
  set(entry_dir "${CMAKE_INSTALL_PREFIX}/${QUENMIRE_ENTRY_DIR}")
endif()
file(INSTALL DESTINATION "${entry_dir}" TYPE FILE FILES "${stage}/${entry_name}")
file(REMOVE_RECURSE "${stage}")
