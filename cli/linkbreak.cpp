// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/linkbreak.h"

#include "cli/commandline.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Finds the characters of a link that do harm in an unquoted href, words a warning about them, and
// gives the encoded form that avoids them. linkBreakWarning goes through the link once:
// breaksAttribute picks the characters out, nameOf words them, and shown makes the link fit to
// print. encodedLink works apart from these, on bytes and with its own table, which has to cover
// every character that breaksAttribute reports.
bool endsAttribute(QChar character)
{
    return character == u' ' || character == u'\t';
}

bool breaksAttribute(QChar character)
{
    return endsAttribute(character) || QStringView(u"\"'`=<>").contains(character);
}

QString nameOf(QChar character)
{
    // The hex digits come in lower case, so "<" gives U+003c until the last return raises it; 0020
    // and 0009 hold no letters and need no raising.
    const QString code = QStringLiteral("U+%1").arg(character.unicode(), 4, 16, QLatin1Char('0'));
    if (character == u' ')
        return QStringLiteral("ein Leerzeichen (%1)").arg(code);
    if (character == u'\t')
        return QStringLiteral("einen Tabulator (%1)").arg(code);
    return QStringLiteral("„%1“ (%2)").arg(character).arg(code.toUpper());
}

// The link as the terminal shows it: a tab as \t, every other control as U+FFFD.
QString shown(QString text)
{
    // Tabs go first, because the loop below would turn them into U+FFFD as controls.
    text.replace(u'\t', QStringLiteral("\\t"));
    for (QChar &character : text) {
        if (character.category() == QChar::Other_Control)
            character = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

QString linkBreakWarning(const QString &link)
{
    QStringList names;
    QString seen;
    qsizetype end = -1;
    for (qsizetype i = 0; i < link.size(); ++i) {
        const QChar character = link[i];
        if (!breaksAttribute(character))
            continue;
        // Keeps the first place where the browser stops reading. For "a=b c" both "=" and the
        // blank are named, but end is 3, so the warning quotes "a=b" as what is left of the link.
        if (end < 0 && (endsAttribute(character) || character == u'>'))
            end = i;
        if (!seen.contains(character)) {
            seen += character;
            names += nameOf(character);
        }
    }
    if (names.isEmpty())
        return {};
    // One name stands alone; three become "A, B und C".
    const QString listed = names.size() == 1
                               ? names.first()
                               : names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
                                     QStringLiteral(" und ") + names.last();
    QString effect;
    if (end < 0) {
        effect = QStringLiteral("HTML-Prüfer melden das als Fehler, auch wenn Browser den Link "
                                "richtig lesen.");
    } else {
        effect =
            QStringLiteral("Dort endet %1, und der Browser nimmt nur „%2“ als Link.")
                .arg(link[end] == u'>' ? QStringLiteral("das Tag") : QStringLiteral("das Attribut"),
                     shown(link.left(end)));
    }
    // A single arg call fills all four places in one pass. Chained calls would take the "%3" of a
    // "%3C" inside the link for a place of their own.
    return QStringLiteral("%1: Warnung: Der Link „%2“ enthält %3, steht in der Zeile aber ohne "
                          "Anführungszeichen. %4 Mit --kodieren bleibt der Link ein Attribut, "
                          "und die Zeile ist gültiges HTML.\n")
        .arg(QString::fromLatin1(programName), shown(link), listed, effect);
}

std::string encodedLink(std::string_view link)
{
    // What each such character becomes; every other stays as it is.
    static constexpr std::pair<char, std::string_view> forms[] = {
        {' ', "%20"},  {'"', "%22"},    {'<', "%3C"},   {'>', "%3E"},  {'`', "%60"},
        {'\t', "%09"}, {'\'', "&#39;"}, {'=', "&#61;"}, {'&', "&amp;"}};
    std::string encoded;
    encoded.reserve(link.size());
    // Each character of the link is looked up once and the replacements are not read again, so the
    // "&" of an added "&#39;" stays. "%" is not in the table, so a "%20" already in the link is
    // kept.
    for (const char character : link) {
        const auto *form =
            std::find_if(std::begin(forms), std::end(forms),
                         [character](const auto &f) { return f.first == character; });
        if (form != std::end(forms))
            encoded += form->second;
        else
            encoded += character;
    }
    return encoded;
}
