# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by ctest in the sanitized build before it starts any test: the options set here
# go into ctest's own environment, so every test inherits them, however it was added.
# Options already in the environment come last and so win, for a one-off change.
#
# strict_string_checks stays off: it takes libxkbcommon's valid strndup of unterminated
# X11 atom names for an overflow, which would fail every test under X11.
set(ruvo_sanitizer_files "${CMAKE_CURRENT_LIST_DIR}")

set(ENV{ASAN_OPTIONS}
    "detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:$ENV{ASAN_OPTIONS}")
# Quoted, as the sanitizers split their options at blanks, which a path may hold.
set(ENV{LSAN_OPTIONS}
    "suppressions='${ruvo_sanitizer_files}/lsan.supp':print_suppressions=0:$ENV{LSAN_OPTIONS}")
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1:$ENV{UBSAN_OPTIONS}")
