# What a Debian package holds besides the two programs, and how CPack makes
# it: `cpack -G DEB` in the build folder gives zelvo-pro_<version>_<arch>.deb.

set(ZELVO_HOMEPAGE "https://example.org/zelvo-pro" CACHE STRING
    "Home page named in the package and the AppStream metainfo")
set(ZELVO_SCREENSHOT_URL "${ZELVO_HOMEPAGE}/screenshot.png" CACHE STRING
    "The main window's picture (docs/screenshot.png) as published, for the AppStream metainfo")

# AppStream metainfo: Italian summary and description, screenshot, categories.
set(ZELVO_METAINFO ${PROJECT_BINARY_DIR}/org.example.ZelvoPro.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/data/zelvo-pro.metainfo.xml.in ${ZELVO_METAINFO} @ONLY)
install(FILES ${ZELVO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Italian manual pages, compressed as Debian keeps them.
find_program(ZELVO_GZIP gzip REQUIRED)
set(ZELVO_VERSION ${PROJECT_VERSION})
set(ZELVO_MAN_PAGES)
foreach(page zelvo-pro zelvo-run)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page}.1 ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.1.gz
    COMMAND ${ZELVO_GZIP} -9n -c ${PROJECT_BINARY_DIR}/man/${page}.1 > ${PROJECT_BINARY_DIR}/man/${page}.1.gz
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1
    VERBATIM)
  list(APPEND ZELVO_MAN_PAGES ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(zelvo_man_pages ALL DEPENDS ${ZELVO_MAN_PAGES})
install(FILES ${ZELVO_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME zelvo-pro)
set(CPACK_PACKAGE_VENDOR "Kertho")
set(CPACK_PACKAGE_CONTACT "${ZELVO_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kertho <${ZELVO_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulatore di macchina di Turing per imparare")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelvo Pro e' un simulatore di macchina di Turing con l'interfaccia in italiano:\n"
    "la tabella delle regole, un nastro di 10000 celle, RUN passo per passo, il\n"
    "diagramma degli stati. zelvo-run esegue e corregge le macchine senza finestra.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ZELVO_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from the binaries (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
