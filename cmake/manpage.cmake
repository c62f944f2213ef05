# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The manual pages, in German and gzipped as Debian wants them, installed into share/man/man1.
# A command-line tool's page is made by help2man from its own --help and --version at build
# time, so the page cannot drift from the program.
include(GNUInstallDirs)

find_program(RUVO_HELP2MAN help2man REQUIRED)
find_program(RUVO_LOCALEDEF localedef REQUIRED)
find_program(RUVO_GZIP gzip REQUIRED)

# help2man writes its headings in the language of the locale it runs in; the build makes the
# German locale itself, as a machine need not have it generated.
set(RUVO_MANPAGE_LOCALES ${PROJECT_BINARY_DIR}/manpages/locale)
add_custom_command(OUTPUT ${RUVO_MANPAGE_LOCALES}/de_DE.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RUVO_MANPAGE_LOCALES}
    COMMAND ${RUVO_LOCALEDEF} -i de_DE -f UTF-8 ${RUVO_MANPAGE_LOCALES}/de_DE.UTF-8
    COMMENT "Making the German locale for the manual pages"
    VERBATIM)
add_custom_target(ruvo_manpage_locale
    DEPENDS ${RUVO_MANPAGE_LOCALES}/de_DE.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES)

# The pages' footer: the same date, the release's, and the same text in all of them, so
# that every build writes the same bytes.
set(RUVO_MANPAGE_FOOTER "${RUVO_NAME} ${RUVO_RELEASE_VERSION}")
# The pages SIEHE AUCH names: every other one.
set(RUVO_MANPAGES ruvo ruvo-setzen ruvo-giessen)

# The licence notice of every page, in German.
set(RUVO_MANPAGE_LICENSE_NOTICE [=[
Ruvo ist freie Software: Sie dürfen es unter den Bedingungen der GNU General Public
License, wie von der Free Software Foundation veröffentlicht, weitergeben und ändern,
entweder nach Version 3 der Lizenz oder nach jeder späteren Version. Es gibt KEINE
GARANTIE, soweit das Gesetz es erlaubt. Den Text der Lizenz enthält
/usr/share/common\-licenses/GPL\-3.]=])

# The sections help2man cannot read from --help: the copyright and the other pages.
set(RUVO_MANPAGE_INCLUDE ${PROJECT_BINARY_DIR}/manpages/ruvo.h2m)
configure_file(${CMAKE_CURRENT_LIST_DIR}/manpage.h2m.in ${RUVO_MANPAGE_INCLUDE} @ONLY)

# ruvo_add_manpage(TARGET DESCRIPTION text): the page of the tool TARGET, with the short
# description of its NAME line, installed as share/man/man1/TARGET.1.gz (cmake/manpage.sh).
function(ruvo_add_manpage target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "")
    if(NOT arg_DESCRIPTION)
        message(FATAL_ERROR "ruvo_add_manpage(${target}) needs a DESCRIPTION")
    endif()
    set(folder ${PROJECT_BINARY_DIR}/manpages)
    set(others ${RUVO_MANPAGES})
    list(REMOVE_ITEM others ${target})
    add_custom_command(OUTPUT ${folder}/${target}.1.gz
        COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${RUVO_MANPAGE_LOCALES} ASAN_OPTIONS=detect_leaks=0
            sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/manpage.sh $<TARGET_FILE:${target}> ${target}
            ${arg_DESCRIPTION} ${RUVO_MANPAGE_INCLUDE} ${folder} ${RUVO_RELEASE_DATE}
            ${RUVO_MANPAGE_FOOTER} ${others}
        DEPENDS ${target} ruvo_manpage_locale ${RUVO_MANPAGE_INCLUDE}
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/manpage.sh
        COMMENT "Making the manual page of ${target}"
        VERBATIM)
    add_custom_target(${target}_manpage ALL DEPENDS ${folder}/${target}.1.gz)
    install(FILES ${folder}/${target}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# ruvo_add_written_manpage(NAME SOURCE): a page written by hand, configured with the
# product's names, installed as share/man/man1/NAME.1.gz.
function(ruvo_add_written_manpage name source)
    set(folder ${PROJECT_BINARY_DIR}/manpages)
    configure_file(${source} ${folder}/${name}.1 @ONLY)
    add_custom_command(OUTPUT ${folder}/${name}.1.gz
        COMMAND ${RUVO_GZIP} -9nkf ${folder}/${name}.1
        DEPENDS ${folder}/${name}.1
        COMMENT "Packing the manual page of ${name}"
        VERBATIM)
    add_custom_target(${name}_manpage ALL DEPENDS ${folder}/${name}.1.gz)
    install(FILES ${folder}/${name}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
