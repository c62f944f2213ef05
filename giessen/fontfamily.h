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
    int index = 0; // in a collection
    QString family;
    QString style;
};

// The face fontconfig gives for the family, when it is one of its names; none when
// fontconfig only stands in for it with another family.
std::optional<FamilyFace> findFamily(const QString &family);

// What fontconfig would give in its place, empty when nothing at all.
QString standIn(const QString &family);

// The families whose name holds `part`, as fc-list prints them, sorted, at most `most`.
QStringList familiesLike(const QString &part, qsizetype most);
