# The Debian package: `cpack -G DEB` in the build folder, or tools/package.sh.
set(CPACK_PACKAGE_NAME ruvo)
set(CPACK_PACKAGE_VENDOR "Ruvo Schriftwerkstatt")
set(CPACK_PACKAGE_CONTACT "Ruvo Schriftwerkstatt <info@ruvo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Ruvo ist eine virtuelle Zeilengussmaschine für Webautoren: Es setzt eine Textzeile als Reihe von GIF-Bildern, ein Bild je Zeichen aus dem Zeichenordner einer Bildschrift, und zeigt die HTML-Zeile, die man in eine Seite kopiert. ruvo-setzen setzt dieselben Zeilen ohne Fenster.")
set(CPACK_PACKAGE_HOMEPAGE_URL "http://www.ruvo.example")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time, so no shared-library dependency names them;
# without them the window cannot open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)

include(CPack)
