// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/selectiondata.h"

namespace {

// Answers requests for a selection's text, and builds the string only in retrieveData(), from the
// live store or from the piece kept of it.
constexpr char plainText[] = "text/plain";
constexpr char plainUtf8Text[] = "text/plain;charset=utf-8";

} // namespace

QStringList SelectionData::formats() const
{
    return {QString::fromLatin1(plainText)};
}

bool SelectionData::hasFormat(const QString &format) const
{
    // The charset form is accepted too, though formats() lists only the plain one.
    return format == QLatin1String(plainText) || format == QLatin1String(plainUtf8Text);
}

QVariant SelectionData::retrieveData(const QString &format, QMetaType type) const
{
    if (!hasFormat(format))
        return QVariant();
    const QString text = m_text ? m_text->mid(m_from, m_to - m_from) : m_piece.toString();
    if (type.id() == QMetaType::QByteArray)
        return text.toUtf8();
    return text;
}
