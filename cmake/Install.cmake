# How the program installs: the executable in bin, its shared libraries in a folder
# of the program's own under the architecture's library folder (the executable
# finds them by its RPATH, so they need no entry in the system's library path and
# the package runs no ldconfig for them), the desktop entry and icon where the XDG
# menus look for them, the manual page, and the copyright and changelog Debian
# asks of a package. CPack packs the same tree as a .deb that Debian's own checker
# (lintian) accepts.
include(GNUInstallDirs)

# Who answers for the package: a distributed build names its maintainer, as
# "Name <address>" (DEBFULLNAME and DEBEMAIL, Debian's own settings for it, when
# they are set).
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(corv_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(corv_default_maintainer "Corvantis318 packaging <packaging@example.com>")
endif()
set(CORV_PACKAGE_MAINTAINER "${corv_default_maintainer}" CACHE STRING
    "The package's maintainer, \"Name <address>\"")
set(CORV_PACKAGE_PUBLISHER "Corvantis Laboratory Systems" CACHE STRING
    "Who holds the program's copyright")

if(CMAKE_LIBRARY_ARCHITECTURE)
  set(corv_arch_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(corv_arch_libdir ${CMAKE_INSTALL_LIBDIR})
endif()
set(CORV_INSTALL_LIBDIR ${corv_arch_libdir}/Corvantis318)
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

# The manual page and the changelog go compressed as Debian keeps them: gzip at
# its best, without a name or a time in the header, so that the same sources make
# the same package. The changelog's date is the build's (SOURCE_DATE_EPOCH when
# set), and so is the copyright's year.
string(TIMESTAMP CORV_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP CORV_PACKAGE_YEAR "%Y" UTC)
set(corv_doc ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/Corvantis318.1 ${corv_doc}/Corvantis318.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${corv_doc}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${corv_doc}/copyright @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(f Corvantis318.1 changelog)
  add_custom_command(OUTPUT ${corv_doc}/${f}.gz
                     COMMAND ${GZIP_PROGRAM} -9nc ${corv_doc}/${f} > ${corv_doc}/${f}.gz
                     DEPENDS ${corv_doc}/${f} VERBATIM)
endforeach()
add_custom_target(corv_package_docs ALL
                  DEPENDS ${corv_doc}/Corvantis318.1.gz ${corv_doc}/changelog.gz)
install(FILES ${corv_doc}/Corvantis318.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${corv_doc}/changelog.gz ${corv_doc}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvantis318)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvantis318)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CORV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Clinical pathology laboratory system")
# (Without semicolons: CPack would take them for list separators.)
set(CPACK_PACKAGE_DESCRIPTION
    "Runs the front desk and the bench of a clinical pathology laboratory.
The front desk registers patients and books tests, profiles and packages with
their rates, and prints receipts and barcode sample labels. The bench records
results with normal ranges, formulas, worksheets and approval, and prints the
lab report on a printer or a text printer, as PDF or by e-mail. Around them
stand masters, users and rights, management reports, accounts, stock,
messaging, online upload and database tools. The data live in a local
database file or in a database server that workstations share.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# Without symbols: the build keeps no debug information (a build for the
# debugger is -DCMAKE_BUILD_TYPE=Debug), so there is no -dbgsym package to make.
set(CPACK_STRIP_FILES ON)
# The libraries the program links come from dpkg-shlibdeps; the ones it loads by
# name at run time do not show in its links: Qt's X11 platform plugin, the ODBC
# driver manager and the MariaDB driver of the shared database, the fonts its
# reports are laid out in, and the desktop's programs it starts for mail and for
# opening documents (xdg-email, xdg-open).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, unixodbc, odbc-mariadb, fonts-liberation2, fonts-comic-neue, xdg-utils")
include(CPack)
