// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/standardtexts.h"

#include <string_view>

namespace {

// Supplies German wording for texts that Qt's widgets ask translators for. The table is compiled
// in, and translate() walks it from the top on each request. An entry matches only if context and
// source are both the same to the character, including the mnemonic's ampersand, so "Undo" would
// not find "&Undo".
struct Text
{
    // Views rather than pointers, so that == in translate() compares the characters and not the
    // addresses.
    std::string_view context;
    std::string_view source;
    const char *german; // UTF-8
};

// The single-line fields and the pane share the menu of an edit control.
constexpr Text texts[] = {
    {"QLineEdit", "&Undo", "&Rückgängig"},
    {"QLineEdit", "&Redo", "&Wiederholen"},
    {"QLineEdit", "Cu&t", "&Ausschneiden"},
    {"QLineEdit", "&Copy", "&Kopieren"},
    {"QLineEdit", "&Paste", "&Einfügen"},
    {"QLineEdit", "Delete", "&Löschen"},
    {"QLineEdit", "Select All", "Alles &markieren"},
    {"QWidgetTextControl", "&Undo", "&Rückgängig"},
    {"QWidgetTextControl", "&Redo", "&Wiederholen"},
    {"QWidgetTextControl", "Cu&t", "&Ausschneiden"},
    {"QWidgetTextControl", "&Copy", "&Kopieren"},
    {"QWidgetTextControl", "Copy &Link Location", "&Linkadresse kopieren"},
    {"QWidgetTextControl", "&Paste", "&Einfügen"},
    {"QWidgetTextControl", "Delete", "&Löschen"},
    {"QWidgetTextControl", "Select All", "Alles &markieren"},
    {"QScrollBar", "Scroll here", "Bildlauf hierher"},
    {"QScrollBar", "Left edge", "Linker Rand"},
    {"QScrollBar", "Top", "Oberer Rand"},
    {"QScrollBar", "Right edge", "Rechter Rand"},
    {"QScrollBar", "Bottom", "Unterer Rand"},
    {"QScrollBar", "Page left", "Seite nach links"},
    {"QScrollBar", "Page up", "Seite nach oben"},
    {"QScrollBar", "Page right", "Seite nach rechts"},
    {"QScrollBar", "Page down", "Seite nach unten"},
    {"QScrollBar", "Scroll left", "Bildlauf nach links"},
    {"QScrollBar", "Scroll up", "Bildlauf nach oben"},
    {"QScrollBar", "Scroll right", "Bildlauf nach rechts"},
    {"QScrollBar", "Scroll down", "Bildlauf nach unten"},
    // Modifier names in the shortcuts beside the menu items.
    {"QShortcut", "Ctrl", "Strg"},
    {"QShortcut", "Shift", "Umschalt"},
};

} // namespace

QString StandardTexts::translate(const char *context, const char *sourceText, const char *,
                                 int) const
{
    // A string_view must not be built from a null pointer, so null arguments are answered first.
    if (!context || !sourceText)
        return QString();
    const std::string_view contextName(context);
    const std::string_view source(sourceText);
    for (const Text &text : texts) {
        if (text.context == contextName && text.source == source)
            return QString::fromUtf8(text.german);
    }
    // A null string tells Qt that this translator has no entry; it then asks the next one or shows
    // the source text.
    return QString();
}
