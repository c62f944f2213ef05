// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clibase/germanparser.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// Answers Qt's lookup of two QCommandLineParser errors from a fixed table, matched by their exact
// English wording, so that the errorText() thrown by Usage::parse() is German.
class GermanParserMessages : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Unknown options get a message of their own, with the hint about "--".
        struct Message
        {
            const char *english;
            const char *german;
        };
        static constexpr Message messages[] = {
            {"Missing value after '%1'.", "Nach „%1“ fehlt der Wert."},
            {"Unexpected value after '%1'.", "„%1“ nimmt keinen Wert."},
        };
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return {};
        for (const Message &message : messages) {
            if (qstrcmp(sourceText, message.english) == 0)
                return QString::fromUtf8(message.german);
        }
        // A null string means no translation: Qt goes on to the next translator and in the end
        // keeps the English text.
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

void installGermanParserMessages()
{
    // Static, because the application keeps the pointer without owning the object.
    static GermanParserMessages messages;
    QCoreApplication::installTranslator(&messages);
}
