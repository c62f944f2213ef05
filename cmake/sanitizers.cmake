# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer for every target of
# the project. Set for the whole build rather than per target: code built with and without
# the sanitizers must not be mixed, and targets added later are covered without wiring.
# Undefined behaviour is not recovered from, so it fails the test that runs into it.
set(RUVO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined)

# Frame pointers give full stack traces in every report at little cost.
add_compile_options(${RUVO_SANITIZER_FLAGS} -fno-omit-frame-pointer)
add_link_options(${RUVO_SANITIZER_FLAGS})
