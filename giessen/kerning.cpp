// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "giessen/kerning.h"

#include "giessen/fontfile.h"

#include <QHash>
#include <QList>

#include <hb.h>

#include <new>

namespace {

// Between two characters it keeps them from joining into a ligature; the positioning,
// kerning included, passes over it.
constexpr QChar nonJoiner(0x200C);

// The soft hyphen is hidden by a text layout, so it kerns with nothing.
constexpr QChar softHyphen(0x00AD);

// HarfBuzz positions in 26.6 fixed point, as Qt's text layout does: 64 to a pixel.
constexpr int unitsPerPixel = 64;

} // namespace

struct Kerning::Font
{
    hb_font_t *font = nullptr;
    hb_buffer_t *buffer = nullptr;
    ~Font()
    {
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
    }

    // Where each character of `text` begins, in units, set as one line from left to right.
    std::vector<hb_position_t> positionsOf(const QString &text) const
    {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()),
                            int(text.size()), 0, int(text.size()));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        // No language: the font's default rules, whatever the locale of the run.
        hb_buffer_set_language(buffer, hb_language_from_string("und", -1));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t *glyphs = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t *places = hb_buffer_get_glyph_positions(buffer, &count);
        // A character starts where the glyphs of the clusters before its own end.
        std::vector<hb_position_t> advanceOfCluster(std::size_t(text.size()) + 1, 0);
        for (unsigned i = 0; i < count; ++i)
            advanceOfCluster[glyphs[i].cluster] += places[i].x_advance;
        std::vector<hb_position_t> positions(std::size_t(text.size()) + 1, 0);
        for (std::size_t i = 0; i < std::size_t(text.size()); ++i)
            positions[i + 1] = positions[i] + advanceOfCluster[i];
        return positions;
    }
};

Kerning::Kerning(const QString &file, int faceIndex, int pixelSize)
    : m_font(std::make_unique<Font>())
{
    auto *bytes = new QByteArray(fontFileBytes(file));
    hb_blob_t *blob =
        hb_blob_create_or_fail(bytes->constData(), unsigned(bytes->size()), HB_MEMORY_MODE_READONLY,
                               bytes, [](void *held) { delete static_cast<QByteArray *>(held); });
    if (blob == nullptr)
        throw std::bad_alloc();
    hb_face_t *face = hb_face_create(blob, unsigned(faceIndex) & 0xffff);
    hb_blob_destroy(blob);
    m_font->font = hb_font_create(face);
    hb_face_destroy(face);
    // A variable font's named instance kerns as its own outlines are drawn.
    if (const int instance = faceIndex >> 16; instance > 0)
        hb_font_set_var_named_instance(m_font->font, unsigned(instance - 1));
    hb_font_set_scale(m_font->font, pixelSize * unitsPerPixel, pixelSize * unitsPerPixel);
    m_font->buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(m_font->buffer))
        throw std::bad_alloc();
}

Kerning::~Kerning() = default;

void Kerning::measure(const QString &renewed, const QString &all,
                      const std::function<void(QChar, QChar, qreal)> &kerning) const
{
    QList<QChar> characters;
    for (const QChar character : all) {
        if (character != softHyphen && !characters.contains(character))
            characters.append(character);
    }
    const qsizetype count = characters.size();
    std::vector<hb_position_t> alone;
    alone.reserve(std::size_t(count));
    for (const QChar character : characters)
        alone.push_back(m_font->positionsOf(QString(character)).back());
    // Pairs already handed on, by their places in `characters`.
    std::vector<bool> done(std::size_t(count * count), false);
    const auto hand = [&](qsizetype first, qsizetype second, hb_position_t value) {
        std::vector<bool>::reference pair = done[std::size_t(first * count + second)];
        if (pair)
            return;
        pair = true;
        if (value != 0)
            kerning(characters[first], characters[second], qreal(value) / unitsPerPixel);
    };

    // One line for each renewed character with every other one whose pairs with it are
    // still to measure: renewed, other, renewed, other, ..., renewed, held apart by
    // non-joiners. It sets each other one both after and before the renewed one.
    QString text;
    std::vector<qsizetype> others;
    for (qsizetype first = 0; first < count; ++first) {
        const QChar character = characters[first];
        if (!renewed.contains(character))
            continue;
        others.clear();
        for (qsizetype second = 0; second < count; ++second) {
            if (!done[std::size_t(first * count + second)] ||
                !done[std::size_t(second * count + first)])
                others.push_back(second);
        }
        if (others.empty())
            continue;
        text.clear();
        for (const qsizetype second : others) {
            text += character;
            text += nonJoiner;
            text += characters[second];
            text += nonJoiner;
        }
        text += character;
        const std::vector<hb_position_t> positions = m_font->positionsOf(text);
        for (std::size_t i = 0; i < others.size(); ++i) {
            const qsizetype second = others[i];
            hand(first, second,
                 positions[4 * i + 2] - positions[4 * i] - alone[std::size_t(first)]);
            hand(second, first,
                 positions[4 * i + 4] - positions[4 * i + 2] - alone[std::size_t(second)]);
        }
    }
}
