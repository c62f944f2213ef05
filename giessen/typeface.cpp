// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeface.h"

#include "commandline.h"
#include "failure.h"

#include <QFileInfo>
#include <QFont>
#include <QFontInfo>

namespace {

// The outlines are filled as they are drawn, without hinting, so a family and its file
// give the same pictures.
constexpr QFont::HintingPreference hinting = QFont::PreferNoHinting;

Failure noFont(const QString &problem)
{
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

bool looksLikeFile(const QString &schrift)
{
    static const QStringList fontSuffixes = {QStringLiteral("ttf"), QStringLiteral("otf"),
                                             QStringLiteral("ttc"), QStringLiteral("otc")};
    return schrift.contains(u'/') ||
           fontSuffixes.contains(QFileInfo(schrift).suffix(), Qt::CaseInsensitive);
}

QRawFont fromFile(const QString &path, int pixelSize)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw noFont(QStringLiteral("Die Schriftdatei „%1“ gibt es nicht.").arg(path));
    if (!file.isFile() || !file.isReadable())
        throw noFont(QStringLiteral("Die Schriftdatei „%1“ lässt sich nicht lesen.").arg(path));
    QRawFont font(path, pixelSize, hinting);
    if (!font.isValid()) {
        throw noFont(QStringLiteral("„%1“ ist keine TrueType- oder OpenType-Schrift.").arg(path));
    }
    return font;
}

QRawFont fromFamily(const QString &family, int pixelSize)
{
    QFont request(family);
    request.setPixelSize(pixelSize);
    request.setHintingPreference(hinting);
    request.setStyleStrategy(QFont::NoFontMerging);
    // fontconfig answers every request with some font; only the asked-for family will do.
    const QString found = QFontInfo(request).family();
    const QRawFont font = QRawFont::fromFont(request);
    if (found.compare(family, Qt::CaseInsensitive) != 0 || !font.isValid() ||
        font.familyName().compare(family, Qt::CaseInsensitive) != 0) {
        QString problem =
            QStringLiteral("Die Schrift „%1“ gibt es auf diesem Rechner nicht").arg(family);
        if (!found.isEmpty())
            problem += QStringLiteral(" (statt ihrer käme „%1“)").arg(found);
        throw noFont(problem + QStringLiteral(". Die Familien nennt „fc-list : family“; eine "
                                              "Schriftdatei geht mit ihrem Pfad."));
    }
    return font;
}

} // namespace

QRawFont openTypeface(const QString &schrift, int pixelSize)
{
    if (QFileInfo(schrift).isFile() || looksLikeFile(schrift))
        return fromFile(schrift, pixelSize);
    return fromFamily(schrift, pixelSize);
}

bool hasGlyph(const QRawFont &font, QChar character)
{
    if (!font.supportsCharacter(character))
        return false;
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(character));
    return glyphs.size() == 1 && glyphs.first() != 0;
}
