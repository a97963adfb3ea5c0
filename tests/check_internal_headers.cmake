# Fails when a product file includes another module's <module>_internal.h: what only a module
# and its tests share stays out of every other file of the program.
set(found "")
file(GLOB_RECURSE sources "${SOURCE_DIR}/rules/*" "${SOURCE_DIR}/results/*" "${SOURCE_DIR}/skin/*"
     "${SOURCE_DIR}/about/*" "${SOURCE_DIR}/shell/*" "${SOURCE_DIR}/platform/*")
list(FILTER sources INCLUDE REGEX "\\.(h|cpp)$")
foreach(source ${sources})
  # Tests and fuzz targets may reach into the module they prove.
  if(source MATCHES "(_test|_fuzz)\\.cpp$|test_support\\.h$")
    continue()
  endif()
  file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
  string(REGEX REPLACE "(_internal)?\\.(h|cpp)$" "" module "${relative}")
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*_internal\\.h\"")
  foreach(line ${includes})
    string(REGEX REPLACE ".*\"([^\"]*)_internal\\.h\".*" "\\1" included "${line}")
    if(NOT included STREQUAL module)
      list(APPEND found "${relative}: ${line}")
    endif()
  endforeach()
endforeach()

if(found)
  list(JOIN found "\n" text)
  message(FATAL_ERROR "Internal headers included outside their module:\n${text}")
endif()
message(STATUS "Every internal header stays with its module and its tests.")
