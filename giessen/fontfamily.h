// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A font family found through fontconfig, by any name "fc-list : family" prints for it, or
// by the name Qt gives it where several foundries have one family ("Nimbus Roman [urw]").

#include <QString>
#include <QStringList>

#include <optional>

struct FamilyFace
{
    QString file;
    // As fontconfig and FreeType number faces: the face in a collection in the lower 16
    // bits, and above them a variable font's named instance, counted from 1 (0: its
    // default).
    int index = 0;
    QString family;
    QString style;
};

// The face fontconfig gives for the family, when it is one of its names; none when
// fontconfig only stands in for it with another family. With `style`, the face of that
// style (any name fontconfig lists for it): a static face, or a named instance.
std::optional<FamilyFace> findFamily(const QString &family, const QString &style = {});

// The styles of the family, one name each (the first fontconfig lists), by weight, width
// and slant; empty when there is no such family.
QStringList stylesOf(const QString &family);

// The face of the font file in the style, as for a family; its styles, by weight. Both
// read the file's `bytes`, never its path.
std::optional<FamilyFace> findStyleOfFile(const QString &file, const QByteArray &bytes,
                                          const QString &style);
QStringList stylesOfFile(const QString &file, const QByteArray &bytes);

// A family whose name and a blank begin `name` ("Inter" of "Inter Bold"), the longest;
// empty when none does.
QString familyBeginning(const QString &name);

// What fontconfig would give in its place, empty when nothing at all.
QString standIn(const QString &family);

// The families whose name holds `part`, as fc-list prints them, sorted, at most `most`.
QStringList familiesLike(const QString &part, qsizetype most);
