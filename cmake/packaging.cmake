# The Debian package: `cpack -G DEB` in the build folder, or tools/package.sh.
set(CPACK_PACKAGE_NAME ruvo)
set(CPACK_PACKAGE_VENDOR "${RUVO_MAKER}")
set(CPACK_PACKAGE_CONTACT "${RUVO_MAKER} <${RUVO_CONTACT}>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Ruvo ist eine virtuelle Zeilengussmaschine für Webautoren: Es setzt eine Textzeile als Reihe von GIF-Bildern, ein Bild je Zeichen aus dem Zeichenordner einer Bildschrift, und zeigt die HTML-Zeile, die man in eine Seite kopiert. ruvo-setzen setzt dieselben Zeilen ohne Fenster, ruvo-giessen gießt aus einer Schrift einen Zeichenordner.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time, so no shared-library dependency names them;
# without them the window cannot open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)

include(CPack)
