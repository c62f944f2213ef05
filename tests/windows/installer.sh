#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# The installer under Wine, silent as an administrator runs it: for the current user and
# for all users, with and without the tools on the PATH, over a PATH of the user's own and
# over one too long to edit safely. Each case installs, checks the files, the Start-menu
# entry, the uninstall entry and the PATH, uninstalls, and checks that everything it
# installed is gone, the user's own file stays, and the PATH is as it was, type and all.
#
# Usage: installer.sh BUILD-FOLDER RUVO.EXE RUVO-SETZEN.EXE RUVO-GIESSEN.EXE
#   BUILD-FOLDER: the Windows build, with LIESMICH.txt and the installer's product names.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/desktop.sh"
source "$here/wine.sh"
start_windows_session
build=$1
shift

# The release's folder, as the zip holds it: the programs stripped, the guide, the licence.
release="$work/release"
mkdir -p "$release"
for program in "$1" "$2" "$3"; do
    x86_64-w64-mingw32-strip -o "$release/${program##*/}" "$program"
done
sed 's/\r*$/\r/' "$build/LIESMICH.txt" >"$release/LIESMICH.txt"
sed 's/$/\r/' "$here/../../LICENSES/GPL-3.0-or-later.txt" >"$release/GPL-3.0-or-later.txt"

setup="$work/ruvo-setup.exe"
bash "$here/../../tools/windows/installer.sh" "$release" "$setup" "$build/generated/product.nsh" ||
    fail "the installer could not be built"

readonly title=$RUVO_APPLICATION_TITLE
readonly uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Ruvo'
readonly user_environment='HKCU\Environment'
readonly system_environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'

# The value of a variable as a Windows program of the prefix sees it.
windows_variable() {
    wine cmd /c "echo %$1%" | tr -d '\r'
}
unix_path() {
    wine winepath -u "$1" | tr -d '\r'
}

# The PATH value of KEY as reg prints it, type included; "none" where there is none.
path_value() {
    wine reg query "$1" /v Path 2>/dev/null | tr -d '\r' | sed -n 's/^ *Path *//p' | grep . || echo none
}

# set_path KEY TYPE VALUE: the PATH the case starts from; "none" deletes it.
set_path() {
    if [ "$2" = none ]; then
        wine reg delete "$1" /v Path /f >/dev/null 2>&1 || true
    else
        wine reg add "$1" /v Path /t "$2" /d "$3" /f >/dev/null || fail "could not set Path in $1"
    fi
}

# registry_value KEY NAME: one value of KEY as reg prints it, without its name.
registry_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}

uninstalled() {
    ! wine reg query "$1" >/dev/null 2>&1
}

local_app_data=$(windows_variable LOCALAPPDATA)
user_start_menu="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
all_start_menu="$(windows_variable ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs"
program_files=$(windows_variable ProgramW6432)
[ -n "$local_app_data" ] && [ -n "$program_files" ] || fail "the prefix names no folders"

# PATHs near the installer's limit of 1024 characters a string, below and beyond it.
long_path="C:\\Werkzeuge"
while [ ${#long_path} -lt 1100 ]; do
    long_path+=";C:\\Werkzeuge\\noch ein Ordner"
done
near_limit_path=${long_path:0:900}

# Each case: name, options, the PATH key, its type and value before, an entry the user
# appends once Ruvo is installed, and the installer's expected exit status (2: everything
# installed but the PATH, which was left alone).
cases=(
    "one user, no PATH of the user's|/PATH|$user_environment|none|||0"
    "one user, a PATH of the user's with a variable|/PATH|$user_environment|REG_EXPAND_SZ|C:\\Eigene Werkzeuge;%USERPROFILE%\\bin||0"
    "one user, a PATH of plain strings ending in a separator|/PATH|$user_environment|REG_SZ|C:\\Eigene Werkzeuge;||0"
    "one user, an entry appended after Ruvo's|/PATH|$user_environment|REG_EXPAND_SZ|C:\\Eigene Werkzeuge|C:\\Danach|0"
    "one user, PATH not asked for|-|$user_environment|REG_EXPAND_SZ|C:\\Eigene Werkzeuge||0"
    "one user, a long PATH that still fits|/PATH|$user_environment|REG_EXPAND_SZ|$near_limit_path||0"
    "one user, a PATH too long to edit|/PATH|$user_environment|REG_EXPAND_SZ|$long_path||2"
    "all users|/ALLUSERS /PATH|$system_environment|keep|||0"
)

for case in "${cases[@]}"; do
    IFS='|' read -r name options key type value appended expected <<<"$case"
    [ "$options" = - ] && options=
    echo "--- $name"
    [ "$type" = keep ] || set_path "$key" "$type" "$value"
    before=$(path_value "$key")
    if [[ $options == *ALLUSERS* ]]; then
        folder="$program_files\\Ruvo" root=HKLM start_menu=$all_start_menu
    else
        folder="$local_app_data\\Programs\\Ruvo" root=HKCU start_menu=$user_start_menu
    fi
    unix_folder=$(unix_path "$folder")
    link="$(unix_path "$start_menu")/$title.lnk"

    status=0
    # shellcheck disable=SC2086
    wine "$setup" /S $options || status=$?
    [ "$status" -eq "$expected" ] || fail "$name: the installer ended with $status, not $expected"

    for file in ruvo.exe LIESMICH.txt bin/ruvo-setzen.exe bin/ruvo-giessen.exe Deinstallieren.exe; do
        [ -f "$unix_folder/$file" ] || fail "$name: $file is not in $unix_folder"
    done
    cmp -s "$release/ruvo-setzen.exe" "$unix_folder/bin/ruvo-setzen.exe" || fail "$name: ruvo-setzen.exe differs"
    [ -f "$link" ] || fail "$name: no Start-menu entry $link"
    [ "$(registry_value "$root\\$uninstall_key" DisplayName)" = "$title" ] || fail "$name: DisplayName"
    [ "$(registry_value "$root\\$uninstall_key" DisplayVersion)" = "$RUVO_RELEASE_VERSION" ] || fail "$name: DisplayVersion"
    [ "$(registry_value "$root\\$uninstall_key" InstallLocation)" = "$folder" ] || fail "$name: InstallLocation"
    [ "$(registry_value "$root\\$uninstall_key" QuietUninstallString)" = "\"$folder\\Deinstallieren.exe\" /S" ] ||
        fail "$name: QuietUninstallString"
    for value_name in Publisher DisplayIcon EstimatedSize UninstallString NoModify NoRepair; do
        [ -n "$(registry_value "$root\\$uninstall_key" $value_name)" ] || fail "$name: no $value_name"
    done
    pass "$name: installed into $folder, with its Start-menu and uninstall entries"

    during=$(path_value "$key")
    if [[ $options == */PATH* ]] && [ "$expected" -eq 0 ]; then
        [[ $during == *"$folder\\bin" ]] || fail "$name: the PATH is $during"
        [[ $during == "$before"* ]] || [ "$before" = none ] || fail "$name: the PATH was not appended to: $during"
        # A program started now finds the tools by name.
        wine cmd /c "ruvo-setzen.exe --version" >/dev/null || fail "$name: ruvo-setzen is not found on the PATH"
        pass "$name: the tools' folder appended to the PATH"
    else
        [ "$during" = "$before" ] || fail "$name: the PATH changed to $during"
        pass "$name: the PATH left as it was"
    fi
    if [ -n "$appended" ]; then
        set_path "$key" "$(awk '{ print $1 }' <<<"$during")" "$(sed 's/^[A-Z_]* *//' <<<"$during");$appended"
        before="$before;$appended"
    fi

    # What the user keeps in the folder is not the uninstaller's.
    mkdir -p "$unix_folder/Zeichen"
    echo eigen >"$unix_folder/Zeichen/a.gif"
    status=0
    wine "$unix_folder/Deinstallieren.exe" /S || status=$?
    [ "$status" -eq 0 ] || fail "$name: the uninstaller ended with $status"
    # It goes on in a copy of itself; its last step takes the uninstall entry.
    wait_until 60 uninstalled "$root\\$uninstall_key" || fail "$name: the uninstaller did not finish"
    remaining=$(cd "$unix_folder" && find . | LC_ALL=C sort | tr '\n' ' ')
    [ "$remaining" = ". ./Zeichen ./Zeichen/a.gif " ] || fail "$name: left in the folder: $remaining"
    [ ! -e "$link" ] || fail "$name: the Start-menu entry stays"
    ! wine reg query "$root\\$uninstall_key" >/dev/null 2>&1 || fail "$name: the uninstall entry stays"
    after=$(path_value "$key")
    [ "$after" = "$before" ] || fail "$name: the PATH was \"$before\", is \"$after\""
    rm -r "$unix_folder"
    pass "$name: uninstalled, the user's file kept and the PATH as it was"
done
