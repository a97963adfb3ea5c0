# Installing the Linux game: its portable folder, a launcher, the desktop entry, icons and metainfo.
#
# The game looks for its font, help page and results file beside its own executable, so the
# executable and its two data files are installed together in one folder (by default
# <prefix>/lib/quenmire). Everything else only tells the desktop about that folder:
#   <prefix>/bin/quenmire                          a symbolic link to the executable
#   <prefix>/share/applications/<id>.desktop       Exec is the installed executable's path
#   <prefix>/share/icons/hicolor/NxN/apps/<id>.png one per icon size the art provides
#   <prefix>/share/metainfo/<id>.metainfo.xml      AppStream metadata
# The portable archive (scripts/package-linux.sh) sets QUENMIRE_INSTALL_GAME_DIR to "." and
# QUENMIRE_INSTALL_DESKTOP to OFF, so the archive holds the folder alone.
if(WIN32 OR NOT TARGET Quenmire)
  return()
endif()
include(GNUInstallDirs)

set(QUENMIRE_INSTALL_GAME_DIR "lib/quenmire" CACHE STRING
    "Folder under the prefix that holds the executable, its font and its help page")
option(QUENMIRE_INSTALL_DESKTOP "Install the launcher, desktop entry, icons and metainfo" ON)

set(install_art ${CMAKE_SOURCE_DIR}/resources)
set(install_linux ${install_art}/linux)
set(install_stage ${CMAKE_BINARY_DIR}/install-stage)

if(QUENMIRE_INSTALL_DESKTOP)
  # The desktop entry's Exec names the executable by its absolute path, which is known only
  # at install time (cmake --install --prefix), so the entry is written then. It comes first,
  # so that a prefix no entry can name stops the installation before anything is copied.
  install(CODE "
    set(QUENMIRE_DESKTOP_SOURCE [[${install_linux}/${QUENMIRE_APP_ID}.desktop]])
    set(QUENMIRE_STAGE_DIR [[${install_stage}]])
    set(QUENMIRE_GAME_DIR [[${QUENMIRE_INSTALL_GAME_DIR}]])
    set(QUENMIRE_ENTRY_DIR [[${CMAKE_INSTALL_DATADIR}/applications]])
    include([[${CMAKE_CURRENT_LIST_DIR}/WriteDesktopEntry.cmake]])
  " COMPONENT desktop)
endif()

# The portable folder. The data files are required: a game installed without them would
# show fallback text and have no help page, so a missing one fails the installation.
install(TARGETS Quenmire RUNTIME DESTINATION ${QUENMIRE_INSTALL_GAME_DIR} COMPONENT game)
install(FILES ${install_art}/WILLROGE.ttf ${install_art}/help.html
        DESTINATION ${QUENMIRE_INSTALL_GAME_DIR} COMPONENT game)

if(QUENMIRE_INSTALL_DESKTOP)
  # The launcher: a relative link, so the installed tree may be moved as a whole. The game
  # follows the link to its real folder (/proc/self/exe), where its data files are.
  file(RELATIVE_PATH launcher_target ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
       ${CMAKE_INSTALL_PREFIX}/${QUENMIRE_INSTALL_GAME_DIR}/Quenmire)
  file(MAKE_DIRECTORY ${install_stage})
  file(CREATE_LINK ${launcher_target} ${install_stage}/quenmire SYMBOLIC)
  install(FILES ${install_stage}/quenmire DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT desktop)

  # The icon at every size the art made, each under its own size in the hicolor theme.
  file(GLOB icon_files CONFIGURE_DEPENDS ${install_art}/icons/quenmire-*.png)
  foreach(icon ${icon_files})
    string(REGEX MATCH "quenmire-([0-9]+)\\.png$" matched ${icon})
    if(matched)
      set(side ${CMAKE_MATCH_1})
      install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps
              RENAME ${QUENMIRE_APP_ID}.png COMPONENT desktop)
    endif()
  endforeach()

  # The metainfo carries the web address of the build as its home page, and the screenshots
  # of docs/ as published beside it; the address is escaped for XML.
  set(web_xml "${QUENMIRE_WEB_ADDRESS}")
  string(REPLACE "&" "&amp;" web_xml "${web_xml}")
  string(REPLACE "<" "&lt;" web_xml "${web_xml}")
  string(REPLACE ">" "&gt;" web_xml "${web_xml}")
  set(QUENMIRE_METAINFO_HOMEPAGE "${web_xml}")
  if(web_xml MATCHES "/$")
    set(QUENMIRE_METAINFO_SCREENSHOTS "${web_xml}")
  else()
    set(QUENMIRE_METAINFO_SCREENSHOTS "${web_xml}/")
  endif()
  configure_file(${install_linux}/${QUENMIRE_APP_ID}.metainfo.xml.in
                 ${install_stage}/${QUENMIRE_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${install_stage}/${QUENMIRE_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)
endif()

# The portable archive: a .tar.gz of what is installed, under one top folder.
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME Quenmire)
set(CPACK_PACKAGE_VENDOR "The Quenmire developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Find the foxes hidden on the moor")
set(CPACK_PACKAGE_FILE_NAME "Quenmire-${PROJECT_VERSION}-Linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
