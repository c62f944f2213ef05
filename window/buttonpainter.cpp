/*
 * Paints a push button with a picture above its caption. The picture is one cell cut from a strip
 * of equally wide cells, and its background takes the face colour before it is drawn. Picture and
 * caption are both placed from one inner area, which focus widens and pressing shifts, so they
 * move together. The focus marks go on last, over both.
 */
#include "buttonpainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <qdrawutil.h>

namespace {

constexpr int frameWidth = 2;     // the raised push-button frame
constexpr int focusedInset = 1;   // with the focus, the black border takes one pixel
constexpr int focusRectInset = 4; // dotted focus rectangle, inside the outer edge
constexpr int restingCell = 0;    // cell 1
constexpr int heldDownCell = 2;   // cell 3

QImage cellOf(const PictureButtonLook &look, int index)
{
    // At least one, as the strip's width is divided by it.
    const int count = qMax(1, look.numGlyphs);
    const int width = look.glyph.width() / count;
    // A strip with too few cells gives its last one, so a single cell serves both states. Four
    // cells in a strip 64 wide are 16 wide each, and the held-down one starts at 32. RGB32 has the
    // four-byte pixels that paintTransparentAsFace reads as QRgb.
    QImage cell = look.glyph.copy(qMin(index, count - 1) * width, 0, width, look.glyph.height())
                      .convertToFormat(QImage::Format_RGB32);
    return cell;
}

// Every pixel of the colour of the cell's bottom-left pixel stands for the button face.
void paintTransparentAsFace(QImage &cell, QRgb face)
{
    if (cell.isNull())
        return;
    const QRgb key = cell.pixel(0, cell.height() - 1);
    for (int y = 0; y < cell.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(cell.scanLine(y));
        for (int x = 0; x < cell.width(); ++x) {
            if (line[x] == key)
                line[x] = face;
        }
    }
}

} // namespace

void paintPictureButton(QPainter &painter, const QRect &rect, const PictureButtonLook &look,
                        PictureButtonState state, const QPalette &palette)
{
    painter.save();
    painter.setClipRect(rect);

    const QColor face = palette.color(QPalette::Button);
    if (state.down) {
        painter.fillRect(rect, face);
        painter.setPen(palette.color(QPalette::Dark));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    } else {
        qDrawWinButton(&painter, rect, palette, false, &palette.brush(QPalette::Button));
    }

    QRect inner = rect.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    // Focus brings the area's edge from 2 pixels inside to 1, so a fixed margin of 4 puts the
    // picture 5 pixels below the top instead of 6.
    if (state.focused)
        inner = rect.adjusted(focusedInset, focusedInset, -focusedInset, -focusedInset);
    if (state.down)
        inner.translate(1, 1);

    QImage cell = cellOf(look, state.down ? heldDownCell : restingCell);
    paintTransparentAsFace(cell, face.rgb());

    const int captionHeight = QFontMetrics(look.font).height();
    // Integer division truncates toward zero, also for a cell larger than the area.
    const int left = (inner.width() - cell.width() + 1) / 2;
    const int top = look.margin == -1
                        ? (inner.height() - (cell.height() + look.spacing + captionHeight) + 1) / 2
                        : look.margin;
    const QPoint cellAt = inner.topLeft() + QPoint(left, top);
    painter.drawImage(cellAt, cell);

    const QRect captionBox(inner.left(), cellAt.y() + cell.height() + look.spacing, inner.width(),
                           captionHeight);
    painter.setFont(look.font);
    painter.setPen(palette.color(QPalette::ButtonText));
    painter.drawText(captionBox, Qt::AlignHCenter | Qt::AlignTop, look.caption);

    if (state.focused) {
        painter.setPen(palette.color(QPalette::Shadow));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        const QRect focusRect =
            rect.adjusted(focusRectInset, focusRectInset, -focusRectInset, -focusRectInset);
        // XOR with white inverts the pixels underneath. restore() takes this mode away again, so
        // the caller's later drawing is not affected.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen dotted(Qt::white, 1, Qt::CustomDashLine);
        dotted.setDashPattern({1, 1});
        painter.setPen(dotted);
        painter.drawRect(focusRect.adjusted(0, 0, -1, -1));
    }

    painter.restore();
}
