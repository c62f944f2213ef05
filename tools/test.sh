#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds, and runs every test: the suite in build/, the same
# suite in the sanitized build in build-asan/, the Windows build's suite under Wine in
# build-windows/, and the check of the C++ sources' format.
# Every part runs even when one before it failed; the summary names each part's result,
# and the exit status is non-zero when any failed.
set -uo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/tools/install-packages.sh" test || exit

# Nothing a test runs may write into the source tree; Python would leave its byte code.
export PYTHONDONTWRITEBYTECODE=1

# What the source tree holds apart from the build folders, to be compared after the tests.
tree_files() {
    git -C "$top" status --porcelain --ignored --untracked-files=all 2>/dev/null |
        grep -v -e '^.. build[^/]*/' || true
}
before=$(tree_files)

results=()
failed=0
# part NAME COMMAND...: runs one part of the suite and notes its result.
part() {
    local name=$1
    shift
    local start=$SECONDS status=0
    echo "=== $name"
    "$@" || status=$?
    local line
    line=$(printf '%-42s %s (%d s)' "$name" "$([ "$status" -eq 0 ] && echo passed || echo "FAILED, status $status")" $((SECONDS - start)))
    results+=("$line")
    [ "$status" -eq 0 ] || failed=1
    # A suite names its failed tests.
    local list=${failed_list:-}
    if [ "$status" -ne 0 ] && [ -n "$list" ] && [ -s "$list" ]; then
        results+=("    failed: $(cut -d: -f2 "$list" | tr '\n' ' ')")
    fi
    failed_list=
}

suite() {
    local build=$1
    shift
    failed_list=$build/Testing/Temporary/LastTestsFailed.log
    rm -f "$failed_list"
    "$@" && (cd "$build" && ctest --output-on-failure --timeout 900 -j "$(nproc)")
}

part "suite (build/)" suite "$top/build" "$top/tools/build.sh"
# The same tests again with AddressSanitizer, LeakSanitizer and UBSan, and a bounded
# run of the composer's fuzzer.
part "sanitized suite (build-asan/)" suite "$top/build-asan" "$top/tools/build-sanitized.sh"
# The Windows programs and their tests, cross-built (the first run builds Qt and the
# libraries into a cache), then run under Wine, each test in a Windows session of its
# own; ruvo-setzen.exe's lines are compared with the Linux build's.
windows_suite() {
    local build=$top/build-windows
    failed_list=$build/Testing/Temporary/LastTestsFailed.log
    rm -f "$failed_list"
    RUVO_SKIP_INSTALL=1 "$top/tools/windows.sh" --build-only --tests "$build" &&
        (cd "$build" && RUVO_REFERENCE_SETZEN=$top/build/cli/ruvo-setzen \
            bash "$top/tests/windows/template.sh" \
            ctest --output-on-failure --timeout 900 -j "$(nproc)")
}
part "Windows suite under Wine (build-windows/)" windows_suite
part "C++ format (tools/format.sh --check)" "$top/tools/format.sh" --check

after=$(tree_files)
if [ "$before" != "$after" ]; then
    results+=("$(printf '%-42s %s' "source tree untouched" "FAILED, the tests wrote into it:")")
    results+=("$(diff <(echo "$before") <(echo "$after") | sed -n 's/^> /    /p')")
    failed=1
else
    results+=("$(printf '%-42s %s' "source tree untouched" passed)")
fi

echo
echo "=== Summary"
printf '%s\n' "${results[@]}"
exit "$failed"
