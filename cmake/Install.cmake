# How the program installs: the executable in bin, its shared libraries in a folder
# of the program's own under the library folder (the executable finds them by its
# RPATH, so they need no entry in the system's library path), and the desktop entry
# and icon where the XDG menus look for them. CPack packs the same tree as a .deb.
include(GNUInstallDirs)

set(CORV_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/Corvantis318)
file(RELATIVE_PATH corv_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CORV_INSTALL_LIBDIR})
set_target_properties(Corvantis318 PROPERTIES INSTALL_RPATH "$ORIGIN/${corv_bin_to_lib}")

get_property(corv_shared_libs GLOBAL PROPERTY CORV_SHARED_LIBS)
install(TARGETS Corvantis318 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${corv_shared_libs} LIBRARY DESTINATION ${CORV_INSTALL_LIBDIR}
        NAMELINK_SKIP)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/Corvantis318.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/Corvantis318.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvantis318)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Corvantis318 maintainers <maintainers@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Clinical pathology laboratory system")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the program links come from dpkg-shlibdeps; the ones it loads by
# name at run time do not show in its links: Qt's X11 platform plugin, the ODBC
# driver manager and the MariaDB driver of the shared database, and the fonts its
# reports are laid out in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, unixodbc, odbc-mariadb, fonts-liberation2, fonts-comic-neue")
include(CPack)
