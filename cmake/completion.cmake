# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# bash completion for the command-line tools, installed where bash-completion looks for a
# command's completion: its completionsdir, under the command's name.
include(GNUInstallDirs)
find_package(PkgConfig REQUIRED)

set(RUVO_BASH_COMPLETION ${PROJECT_SOURCE_DIR}/resources/completion/ruvo-tools.bash)

# bash-completion names its folder under its own data folder; the same folder under ours.
execute_process(
    COMMAND ${PKG_CONFIG_EXECUTABLE} --define-variable=datadir=/DATADIR
        --variable=completionsdir bash-completion
    OUTPUT_VARIABLE RUVO_BASH_COMPLETION_DIR OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT RUVO_BASH_COMPLETION_DIR MATCHES "^/DATADIR/")
    message(FATAL_ERROR "bash-completion's pkg-config file names no completionsdir under its datadir")
endif()
string(REGEX REPLACE "^/DATADIR/" "${CMAKE_INSTALL_DATADIR}/" RUVO_BASH_COMPLETION_DIR
    "${RUVO_BASH_COMPLETION_DIR}")

# ruvo_add_bash_completion(TARGET): the completion of the tool TARGET, which reads its
# options from the tool's --help.
function(ruvo_add_bash_completion target)
    install(FILES ${RUVO_BASH_COMPLETION} DESTINATION ${RUVO_BASH_COMPLETION_DIR}
        RENAME ${target})
endfunction()
