# The installed layout: the binary in bin/, its files in share/flickball/ (found relative to the binary), and
# what a desktop expects of a game: a menu entry, an icon in the hicolor theme and a man page.
include(GNUInstallDirs)

install(TARGETS flickball flickball-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/flickball)
install(FILES ${FLICKBALL_FONT} ${FLICKBALL_BAKED_FONT} DESTINATION ${CMAKE_INSTALL_DATADIR}/flickball/font)
install(FILES packaging/flickball.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/icon/flickball.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
configure_file(packaging/flickball.6 ${CMAKE_BINARY_DIR}/flickball.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/flickball.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME flickball)
set(CPACK_PACKAGE_VENDOR flickball)
set(CPACK_PACKAGE_CONTACT "flickball developers <flickball@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flick a ball along an obstacle course against the stopwatch")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
