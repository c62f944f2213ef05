# SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
# SPDX-License-Identifier: GPL-3.0-or-later

# bash completion for Ruvo's command-line tools, installed once under each tool's name.
# The options and their value names are read from the tool's own --help, so the completion
# knows every option the installed tool has; a value is completed by what its name says.

# Prints "OPTION VALUENAME" (VALUENAME empty for a switch) for each option of the help,
# in both layouts the tools use: "--ordner ORDNER" and Qt's "--ordner <ORDNER>". Only the
# lines of the block "Optionen:" are read; an example's continued line elsewhere in the
# help starts with an option too.
_ruvo_tool_options()
{
    "$1" --help 2>/dev/null | awk '
        /^[^ \t]/ { options = /^Optionen:/; next }
        options && /^[ \t]+-/ {
            line = $0
            sub(/^[ \t]+/, "", line)
            split(line, column, /  +|\t/)
            count = split(column[1], names, /, */)
            for (i = 1; i <= count; ++i) {
                word = names[i]
                value = ""
                if (match(word, /[ =]<?[A-Z][A-Z|a-z]*>?$/)) {
                    value = substr(word, RSTART + 1)
                    word = substr(word, 1, RSTART - 1)
                    gsub(/[<>]/, "", value)
                }
                if (word ~ /^--?[A-Za-z0-9]/)
                    print word, value
            }
        }'
}

_ruvo_tool()
{
    local cur prev words cword split
    _init_completion -s || return

    local options
    options=$(_ruvo_tool_options "$1")
    [[ -n $options ]] || return

    local i
    for ((i = 1; i < cword; i++)); do
        [[ ${words[i]} == -- ]] && return # after "--" every word is a text
    done

    local value
    value=$(awk -v option="$prev" '$1 == option { print $2 }' <<<"$options")
    if [[ -n $value ]]; then
        case $value in
            ORDNER | ZIEL)
                _filedir -d
                ;;
            SCHRIFT)
                # A font's family, as fontconfig knows it, or a font file.
                local IFS=$'\n' typed
                typed=$(dequote "$cur")
                COMPREPLY=($(compgen -W "$(fc-list : family 2>/dev/null | tr ',' '\n' | sort -u)" -- "$typed"))
                compopt -o filenames
                _filedir '@(ttf|TTF|otf|OTF|ttc|TTC|pfb|PFB|pfa|PFA)'
                ;;
            STIL)
                # The styles of the font named by --schrift: a file's own, or the family's
                # as fontconfig lists them.
                local schrift="" j IFS=$'\n' typed styles=""
                for ((j = 1; j < cword; j++)); do
                    case ${words[j]} in
                        --schrift) schrift=${words[j + 1]-} ;;
                        --schrift=*) schrift=${words[j]#--schrift=} ;;
                    esac
                done
                schrift=$(dequote "$schrift")
                typed=$(dequote "$cur")
                if [[ -f $schrift ]]; then
                    styles=$(fc-query --format '%{style[0]}\n' "$schrift" 2>/dev/null | sort -u)
                elif [[ -n $schrift ]]; then
                    # A pattern's family escapes the characters that separate its parts.
                    styles=$(fc-list --format '%{style[0]}\n' "$(sed 's/[\\:,-]/\\&/g' <<<"$schrift")" 2>/dev/null | sort -u)
                fi
                COMPREPLY=($(compgen -W "$styles" -- "$typed"))
                compopt -o filenames
                ;;
            *FARBE*transparent* | *transparent*FARBE*)
                COMPREPLY=($(compgen -W 'transparent' -- "$cur"))
                ;;
        esac
        return
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(awk '{ print $1 }' <<<"$options") --" -- "$cur"))
    fi
}

complete -F _ruvo_tool ruvo-setzen ruvo-giessen
