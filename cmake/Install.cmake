# The installed layout: the binary in games/ (Debian's place for games, /usr/games and /usr/local/games are on
# every user's PATH), its files in share/flickball/ (found relative to the binary), what a desktop expects of a
# game (a menu entry, an icon in the hicolor theme, a man page), and the copyright and changelog.
include(GNUInstallDirs)

# Modes are set here, not left to the umask of whoever builds: under umask 000 the folders would be
# world-writable in the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Whoever builds the package is its maintainer: as Debian's tools do, from DEBFULLNAME and DEBEMAIL, else from
# git's user.
set(FLICKBALL_MAINTAINER "" CACHE STRING "Name <address> of the package's maintainer (default: DEBFULLNAME <DEBEMAIL>, else git's user)")
set(maintainer "${FLICKBALL_MAINTAINER}")
if(NOT maintainer AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
if(NOT maintainer)
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} config user.name OUTPUT_VARIABLE git_name
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} config user.email OUTPUT_VARIABLE git_email
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(git_name AND git_email)
    set(maintainer "${git_name} <${git_email}>")
  endif()
endif()
if(NOT maintainer)
  message(STATUS "No maintainer address (FLICKBALL_MAINTAINER, DEBEMAIL or git's user.email): make deb will stop")
endif()

set(doc_dir ${CMAKE_BINARY_DIR}/doc)
configure_file(packaging/flickball.6 ${doc_dir}/flickball.6 @ONLY)
configure_file(packaging/changelog.in ${doc_dir}/changelog @ONLY)
find_file(FLICKBALL_FONT_COPYRIGHT copyright PATHS /usr/share/doc/fonts-vlgothic NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Debian compresses man pages and changelogs with gzip -9n: no name, no time stamp.
add_custom_command(OUTPUT ${doc_dir}/flickball.6.gz ${doc_dir}/changelog.gz ${doc_dir}/copyright
  COMMAND sh -c "gzip -9n < flickball.6 > flickball.6.gz && gzip -9n < changelog > changelog.gz"
  COMMAND ${FLICKBALL_PYTHON} ${CMAKE_SOURCE_DIR}/packaging/copyright-font.py ${CMAKE_SOURCE_DIR}/packaging/copyright
    ${FLICKBALL_FONT_COPYRIGHT} "usr/share/flickball/font/*" ${doc_dir}/copyright
  DEPENDS ${doc_dir}/flickball.6 ${doc_dir}/changelog ${CMAKE_SOURCE_DIR}/packaging/copyright
    ${CMAKE_SOURCE_DIR}/packaging/copyright-font.py ${FLICKBALL_FONT_COPYRIGHT}
  WORKING_DIRECTORY ${doc_dir}
  VERBATIM)
# What `make install` and `make deb` build: the game and these files, not the tests and benchmarks.
add_custom_target(flickball_docs ALL DEPENDS ${doc_dir}/flickball.6.gz ${doc_dir}/changelog.gz ${doc_dir}/copyright)

install(TARGETS flickball RUNTIME DESTINATION games)
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/flickball FILE_PERMISSIONS ${file_mode})
install(FILES ${FLICKBALL_FONT} ${FLICKBALL_BAKED_FONT} DESTINATION ${CMAKE_INSTALL_DATADIR}/flickball/font
  PERMISSIONS ${file_mode})
install(FILES packaging/flickball.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications PERMISSIONS ${file_mode})
install(FILES assets/icon/flickball.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
  PERMISSIONS ${file_mode})
install(FILES ${doc_dir}/flickball.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 PERMISSIONS ${file_mode})
install(FILES ${doc_dir}/changelog.gz ${doc_dir}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/flickball
  PERMISSIONS ${file_mode})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME flickball)
set(CPACK_PACKAGE_VENDOR flickball)
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flick a ball along an obstacle course against the stopwatch")
set(CPACK_PACKAGE_DESCRIPTION
  "A small 3D physics game: push a ball along an obstacle course by flicking
with the mouse, double-click to jump, and race a stopwatch from checkpoint to
checkpoint, from the start to the goal. The best time of every segment is kept.

The game also runs headless and deterministic, for tests, benchmarks and a
self-playing demo.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
