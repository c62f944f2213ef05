// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "clibase/wholefolder.h"

#include "clibase/arguments.h"

#include <QFileInfo>

#include <algorithm>

QString archiveOf(QString ordner)
{
    while (ordner.size() > 1 && ordner.endsWith(u'/'))
        ordner.chop(1);
    // The current folder, "" or ".", is cast under a name of its own.
    if (ordner.isEmpty() || ordner == QStringLiteral("."))
        ordner = QStringLiteral("zeichen");
    return ordner + QStringLiteral(".zip");
}

QString shellWord(const QString &word)
{
    const bool plain = !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return c.isLetterOrNumber() || QStringView(u"./_+-:").contains(c);
    });
    if (plain)
        return word;
    // Double quotes read alike in a POSIX shell, cmd and PowerShell, as long as the word
    // holds nothing that one of them reads inside them.
    if (!std::any_of(word.begin(), word.end(),
                     [](QChar c) { return QStringView(u"\"$`!%").contains(c); }))
        return u'"' + word + u'"';
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString wholeFolderAdvice(const QString &ordner)
{
    const QString archive = archiveOf(ordner);
    return QStringLiteral("Einen vollständigen Ordner für einen Webserver gießt ruvo-giessen mit "
                          "denselben Angaben und „--zip %1“ statt „--ordner“ in ein ZIP-Archiv, "
                          "das jeden Namen behält; laden Sie es hoch und entpacken Sie es auf dem "
                          "Server mit „unzip %2“.")
        .arg(visibleText(shellWord(archive)),
             visibleText(shellWord(QFileInfo(archive).fileName())));
}
