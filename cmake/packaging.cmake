# What a Debian package holds besides the two programs, and how CPack makes
# it: `cpack -G DEB` in the build folder gives zelvo-pro_<version>_<arch>.deb.

set(ZELVO_HOMEPAGE "https://github.com/zelvopro/zelvo-pro" CACHE STRING
    "Home page named in the package and the AppStream metainfo")
set(ZELVO_SCREENSHOT_URL "https://raw.githubusercontent.com/zelvopro/zelvo-pro/main/docs/screenshot.png" CACHE STRING
    "The main window's picture (docs/screenshot.png) as published, for the AppStream metainfo")

# AppStream metainfo, named by the component's id: Italian summary and
# description, screenshot, categories, the machine files' MIME type.
set(ZELVO_APPSTREAM_ID io.github.zelvopro.ZelvoPro)
set(ZELVO_METAINFO ${PROJECT_BINARY_DIR}/${ZELVO_APPSTREAM_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/data/${ZELVO_APPSTREAM_ID}.metainfo.xml.in ${ZELVO_METAINFO} @ONLY)
install(FILES ${ZELVO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The MIME types of the machine files, which the desktop entry names.
install(FILES ${PROJECT_SOURCE_DIR}/data/zelvo-pro-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME zelvo-pro.xml)

# The documentation folder: the machine-readable copyright, the changelog
# compressed as Debian keeps it, and the user's guide and file formats.
find_program(ZELVO_GZIP gzip REQUIRED)
set(ZELVO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zelvo-pro)
configure_file(${PROJECT_SOURCE_DIR}/data/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.gz
  COMMAND ${ZELVO_GZIP} -9n -c ${PROJECT_BINARY_DIR}/doc/changelog > ${PROJECT_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog
  VERBATIM)
add_custom_target(zelvo_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
              ${PROJECT_SOURCE_DIR}/docs/guida.md ${PROJECT_SOURCE_DIR}/docs/formati.md
        DESTINATION ${ZELVO_DOC_DIR})

# The Italian manual pages, compressed as Debian keeps them. A page's title
# line names the program ("Zelvo Pro"); the version is added to it here, so
# the source reads as a manual page and the version has one home, project().
set(ZELVO_MAN_PAGES)
foreach(page zelvo-pro zelvo-run)
  set(source ${PROJECT_SOURCE_DIR}/data/man/${page}.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REGEX REPLACE "^(\\.TH [^\n]*\"Zelvo Pro)\"" "\\1 ${PROJECT_VERSION}\"" text "${text}")
  if(NOT text MATCHES "^\\.TH [^\n]*\"Zelvo Pro ${PROJECT_VERSION}\"")
    message(FATAL_ERROR "${source}: the first line is not the title line .TH ... \"Zelvo Pro\" ...")
  endif()
  # Written only when it changed, so that a new configure does not make the
  # page again.
  set(old "")
  if(EXISTS ${PROJECT_BINARY_DIR}/man/${page}.1)
    file(READ ${PROJECT_BINARY_DIR}/man/${page}.1 old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${PROJECT_BINARY_DIR}/man/${page}.1 "${text}")
  endif()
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

# The programs bring the generated files the package holds, so that
# `cpack -G DEB` works in any build folder that built them, even one that
# built only the programs (./run.sh's).
add_dependencies(zelvo-pro zelvo_changelog zelvo_man_pages)
add_dependencies(zelvo-run zelvo_changelog zelvo_man_pages)

include(CPack)
