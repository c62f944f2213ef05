// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// Small drawing helpers shared by the pictures: light, shadow, metal and lettering.
namespace paintkit {

// Deterministic noise, so that regenerating gives the same bytes everywhere; the standard
// library's distributions do not promise that.
class Noise
{
public:
    explicit Noise(quint64 seed) : state(seed) {}
    double next(); // in [0, 1)
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    quint64 state;
};

QColor mixed(const QColor &from, const QColor &to, double amount);

// Fails loudly when fontconfig would hand over another face: the lettering is laid out for
// these faces, and a silent substitute would change the pictures.
QFont requireFont(const QString &family, int pixelSize, int weight = QFont::Normal,
                  bool italic = false);

// Fails loudly when the face lacks a glyph of `text`: Qt would quietly borrow it from
// another face.
void requireGlyphs(const QFont &font, const QString &text);

// Three box-blur passes over a premultiplied picture, close to a Gaussian of that radius.
QImage blurred(const QImage &picture, int radius);

// A soft shadow of `shape`, drawn below whatever comes next.
void dropShadow(QPainter &painter, const QPainterPath &shape, QPointF offset, int blur,
                const QColor &colour);

// Light that is strongest at `centre` and fades to nothing at `radius`.
void glow(QPainter &painter, QPointF centre, double radius, const QColor &colour);

void brassScrew(QPainter &painter, QPointF centre, double radius, double slotDegrees);

// A brushed metal plate with a bevelled edge, lit from the upper left.
void metalPlate(QPainter &painter, const QRectF &plate, double cornerRadius, const QColor &base,
                Noise &noise);

// A groove cut into a panel: a dark line with a light edge below and right of it.
void groove(QPainter &painter, const QRectF &outline, double cornerRadius, const QColor &ground);

// Lettering pressed into a surface: the ink with a light edge below it.
void engravedText(QPainter &painter, const QRectF &box, int flags, const QString &text,
                  const QFont &font, const QColor &ink, const QColor &edge);

// Paints `pixels` of the cell in the key colour and moves every other pixel of exactly that
// colour by one step, so that only the chosen pixels take the button face.
void setTransparentPixels(QImage &strip, const QRect &cell, QRgb key, const QList<QPoint> &pixels);

} // namespace paintkit
