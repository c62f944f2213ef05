# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package: `cpack -G DEB` in the build folder, or tools/package.sh.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME ruvo)
set(CPACK_PACKAGE_VENDOR "${RUVO_MAKER}")
set(CPACK_PACKAGE_CONTACT "${RUVO_MAKER} <${RUVO_CONTACT}>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows the description as it stands: lines of at most 80 characters; CPack marks
# the empty line as the paragraph break.
set(CPACK_PACKAGE_DESCRIPTION [=[
Ruvo ist eine virtuelle Zeilengussmaschine für Webautoren: Es setzt eine
Textzeile als Reihe von GIF-Bildern, ein Bild je Zeichen aus dem Zeichenordner
einer Bildschrift, und zeigt die HTML-Zeile, die man in eine Seite kopiert.
Die ganze Zeile kann auf einen Link führen.

ruvo-setzen setzt dieselben Zeilen ohne Fenster, für Skripte und viele Zeilen
auf einmal, und prüft, welche Bilder einem Zeichenordner fehlen. ruvo-giessen
gießt aus einer Schrift einen Zeichenordner.]=])
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time, so no shared-library dependency names them;
# without them the window cannot open. Nor does one name libcurl, which ruvo-setzen opens
# when a web check first asks.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libcurl4 (>= ${RUVO_LEAST_CURL})")
# Qt's Wayland platform, so that the window opens in a Wayland session without X.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# The folders' and the control files' modes as Debian wants them, not as the build left them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# What every Debian package carries in its documentation folder: the machine-readable
# copyright file and the changelog, gzipped without name or time so that builds agree.
set(RUVO_DEBIAN_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
execute_process(COMMAND date -u -R -d "${RUVO_RELEASE_DATE}"
    OUTPUT_VARIABLE RUVO_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
set(RUVO_DEBIAN_FOLDER ${PROJECT_BINARY_DIR}/debian)
configure_file(resources/debian/copyright.in ${RUVO_DEBIAN_FOLDER}/copyright @ONLY)
configure_file(resources/debian/changelog.in ${RUVO_DEBIAN_FOLDER}/changelog @ONLY)
add_custom_command(OUTPUT ${RUVO_DEBIAN_FOLDER}/changelog.gz
    COMMAND ${RUVO_GZIP} -9nkf ${RUVO_DEBIAN_FOLDER}/changelog
    DEPENDS ${RUVO_DEBIAN_FOLDER}/changelog
    VERBATIM)
add_custom_target(ruvo_debian_changelog ALL DEPENDS ${RUVO_DEBIAN_FOLDER}/changelog.gz)
install(FILES ${RUVO_DEBIAN_FOLDER}/copyright ${RUVO_DEBIAN_FOLDER}/changelog.gz README.md
    DESTINATION ${RUVO_DEBIAN_DOCDIR})

include(CPack)
