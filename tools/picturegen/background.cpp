// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "background.h"

#include "paintkit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

#include <cmath>

using namespace paintkit;

namespace {

// Paints a picture in two layers and joins them at a set mean brightness. The painting, made of
// wall, panels and portrait, goes on an opaque image; the band, title and dedication go on a
// transparent one. Both are softened, and then a search finds how far to dim the painting alone so
// that the whole reaches the target. The drawing functions share one painter per layer and take
// their irregularities from Noise objects started with fixed seeds. Coordinates are pixels of the
// full picture, so shapes drawn by different functions line up.
constexpr QSize pictureSize(894, 591);
// In per cent of full scale, so 6.0 asks for an average channel value of 15.3 out of 255. The
// lettering counts towards it, and the search in drawBackground reaches it by changing the
// painting alone.
constexpr double targetMeanPercent = 6.0;

// The band and the lettering keep their colours; the painting under them is dimmed.
constexpr int bandHeight = 16;
constexpr QColor slate(43, 55, 63);
constexpr int titleTop = 15;
constexpr int titleBottom = 160;
// A little narrower than the face, so that the title ends before the buttons' column.
constexpr double titleCondensing = 0.87;
constexpr int dedicationFirstBaseline = 222;
constexpr int dedicationLineStep = 62;
constexpr QColor letteringInk(62, 58, 49);

// The painting, in colours before dimming.
constexpr QColor wall(14, 12, 10);
// The portrait: a lancet arch over straight sides.
constexpr double frameLeft = 350;
constexpr double frameRight = 544;
constexpr double frameSpring = 176;
constexpr double frameBottom = 574;
constexpr double frameWidth = 13;
constexpr QColor deepBlue(16, 30, 120);

constexpr QRectF leftPanel(34, 52, 286, 492);
// Mirrors the left panel: both stand 34 from the picture's edge and 30 from the frame, so moving
// one of them or the frame's sides upsets the symmetry.
constexpr QRectF rightPanel(574, 52, 286, 492);
constexpr QColor ochre(88, 62, 22);
constexpr QColor lampBlack(6, 4, 2);
constexpr QColor underlineRed(150, 22, 14);

// The number of entries sets the line spacing in drawPanel, and the indices in `underlined` count
// through this list from 0, so adding a line moves both the spacing and the red strokes.
const QStringList latinLines = {
    QStringLiteral("Aa Bb Cc Dd Ee Ff Gg"),
    QStringLiteral("Hh Ii Ll Mm Nn Oo Pp"),
    QStringLiteral("Qq Rr Ss Tt Vv Xx Zz"),
    QStringLiteral("Littera scripta manet,"),
    QStringLiteral("verba volant."),
    QStringLiteral("Ars artium omnium"),
    QStringLiteral("conservatrix."),
    QStringLiteral("Ex plumbo et igne"),
    QStringLiteral("nascuntur litterae,"),
    QStringLiteral("ex litteris verba,"),
    QStringLiteral("ex verbis libri."),
    QStringLiteral("Linea post lineam"),
    QStringLiteral("fundimus."),
};

const QStringList greekLines = {
    QStringLiteral("Αα Ββ Γγ Δδ Εε Ζζ"),     QStringLiteral("Ηη Θθ Ιι Κκ Λλ Μμ"),
    QStringLiteral("Νν Ξξ Οο Ππ Ρρ Σσς"),    QStringLiteral("Ττ Υυ Φφ Χχ Ψψ Ωω"),
    QStringLiteral("τα γράμματα μένει,"),    QStringLiteral("τα ρήματα πέτεται."),
    QStringLiteral("τέχνη τεχνών"),          QStringLiteral("φυλάσσουσα πάσας."),
    QStringLiteral("εκ μολύβδου και πυρός"), QStringLiteral("γεννάται το γράμμα,"),
    QStringLiteral("στίχος μετά στίχον."),   QStringLiteral("λόγος και τύπος"),
    QStringLiteral("εν και ταυτόν."),
};
// Lines of each panel that carry a red underline.
const QList<int> underlined = {3, 5, 7, 11};

const QStringList dedication = {
    QStringLiteral("Allen gewidmet, die das Wort in Blei gießen,"),
    QStringLiteral("Zeile um Zeile und Zeichen um Zeichen,"),
    QStringLiteral("beim Licht der Lampe und im Takt der Maschine,"),
    QStringLiteral("damit, was gedacht und geschrieben ist,"),
    QStringLiteral("Gestalt gewinne und Bestand habe"),
    QStringLiteral("über die Zeit hinaus."),
};

// Low-frequency mottling: blurred random blobs, for the look of old paint.
QImage mottle(QSize size, quint64 seed, int blobs, double strength)
{
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    Noise noise(seed);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < blobs; ++i) {
        const QPointF at(noise.between(0, size.width()), noise.between(0, size.height()));
        const double r = noise.between(8, 40);
        const bool light = noise.next() < 0.5;
        // The strength caps the opacity: 0.04 gives an alpha of at most 10, 0.10 at most 25, so
        // the blobs tint what lies under them instead of hiding it.
        const int alpha = int(noise.between(0, 255 * strength));
        p.setBrush(light ? QColor(255, 240, 210, alpha) : QColor(0, 0, 0, alpha));
        p.drawEllipse(at, r, r * noise.between(0.5, 1.0));
    }
    p.end();
    return blurred(layer, 14);
}

// Has to run first on the scene, since its opaque fill is what gives the new image defined pixels
// everywhere.
void drawWall(QPainter &p)
{
    p.fillRect(QRect(QPoint(0, 0), pictureSize), wall);
    p.drawImage(0, 0, mottle(pictureSize, 7, 900, 0.04));
    QRadialGradient vignette(QPointF(447, 320), 620);
    vignette.setColorAt(0.0, QColor(0, 0, 0, 0));
    vignette.setColorAt(0.7, QColor(0, 0, 0, 60));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 170));
    p.fillRect(QRect(QPoint(0, 0), pictureSize), vignette);
}

void drawBand(QPainter &p)
{
    QLinearGradient shade(0, 0, 0, bandHeight);
    shade.setColorAt(0.0, slate.lighter(106));
    shade.setColorAt(0.8, slate);
    shade.setColorAt(1.0, slate.darker(115));
    p.fillRect(QRect(0, 0, pictureSize.width(), bandHeight), shade);
    QLinearGradient below(0, bandHeight, 0, bandHeight + 6);
    below.setColorAt(0, QColor(0, 0, 0, 150));
    below.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, bandHeight, pictureSize.width(), 6), below);
}

// Glyph by glyph, each a little off the line, as a hand would letter it.
void handLetter(QPainter &p, QPointF baseline, const QString &text, const QFont &font,
                const QColor &ink, Noise &noise)
{
    requireGlyphs(font, text);
    const QFontMetricsF metrics(font);
    double x = baseline.x();
    // Goes by UTF-16 units, which suits the Latin and Greek of the panels; a character outside the
    // basic plane would come apart into two halves. Each glyph is placed by itself, so the font's
    // kerning has no effect.
    for (const QChar ch : text) {
        QPainterPath glyph;
        glyph.addText(0, 0, font, QString(ch));
        QTransform hand;
        // Qt applies these to a point in reverse: the glyph is scaled and turned about its own
        // origin on the baseline, and then moved to its place.
        hand.translate(x, baseline.y() + noise.between(-0.8, 0.8));
        hand.rotate(noise.between(-3.5, 3.5));
        hand.scale(noise.between(0.96, 1.04), noise.between(0.95, 1.05));
        p.fillPath(hand.map(glyph), ink);
        x += metrics.horizontalAdvance(ch) + noise.between(-0.3, 0.5);
    }
}

void redUnderline(QPainter &p, double left, double right, double y, Noise &noise)
{
    QPainterPath stroke;
    stroke.moveTo(left, y + noise.between(-0.8, 0.8));
    for (double x = left + 12; x < right; x += 12)
        stroke.lineTo(x, y + noise.between(-1.0, 1.0));
    stroke.lineTo(right, y + noise.between(-0.8, 0.8));
    // Without this a brush left over from earlier drawing would fill the area between the stroke
    // and its chord.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(underlineRed, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(stroke);
}

void drawPanel(QPainter &p, const QRectF &panel, const QStringList &lines, quint64 seed)
{
    Noise noise(seed);
    // A sheet with slightly uneven edges.
    QPainterPath sheet;
    // The outline runs clockwise. The corners stay exact and the points between them, 20 apart,
    // stray by up to 1.5, so the sheet keeps to the panel's rectangle within that margin.
    sheet.moveTo(panel.topLeft());
    for (double x = panel.left() + 20; x < panel.right(); x += 20)
        sheet.lineTo(x, panel.top() + noise.between(-1.5, 1.5));
    sheet.lineTo(panel.topRight());
    for (double y = panel.top() + 20; y < panel.bottom(); y += 20)
        sheet.lineTo(panel.right() + noise.between(-1.5, 1.5), y);
    sheet.lineTo(panel.bottomRight());
    for (double x = panel.right() - 20; x > panel.left(); x -= 20)
        sheet.lineTo(x, panel.bottom() + noise.between(-1.5, 1.5));
    sheet.lineTo(panel.bottomLeft());
    for (double y = panel.bottom() - 20; y > panel.top(); y -= 20)
        sheet.lineTo(panel.left() + noise.between(-1.5, 1.5), y);
    sheet.closeSubpath();

    dropShadow(p, sheet, QPointF(4, 5), 8, QColor(0, 0, 0, 200));
    p.fillPath(sheet, ochre);
    p.save();
    p.setClipPath(sheet);
    p.drawImage(panel.topLeft(), mottle(panel.size().toSize(), seed + 1, 160, 0.10));
    // Darkened edges, as on an old sheet.
    for (int edge = 0; edge < 12; ++edge) {
        // Twelve nested outlines, one pixel apart, fade from an alpha of 80 at the rim to 14. More
        // than 14 steps would make the alpha negative.
        p.setPen(QPen(QColor(0, 0, 0, 80 - edge * 6), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(panel.adjusted(edge, edge, -edge, -edge));
    }

    const QFont hand = requireFont(QStringLiteral("Z003 [urw]"), 25, QFont::Normal, true);
    // For 13 lines in a panel 492 high this is 452 / 13, about 34.8: the baselines run from 44
    // below the top edge to about 31 above the bottom one.
    const double lineStep = (panel.height() - 40) / lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        const QPointF baseline(panel.left() + 20 + noise.between(-2, 2),
                               panel.top() + 44 + i * lineStep);
        handLetter(p, baseline, lines[i], hand, lampBlack, noise);
        if (underlined.contains(i)) {
            // The width comes from the plain metrics, while handLetter lets each advance stray by
            // -0.3 to 0.5. Over the 22 characters of the first underlined Latin line that can add
            // up to 6.6 less or 11 more, so the stroke's end fits the lettering only roughly.
            const double width = QFontMetricsF(hand).horizontalAdvance(lines[i]);
            redUnderline(p, baseline.x() - 2, baseline.x() + width + 2, baseline.y() + 6, noise);
        }
    }
    p.restore();
}

// Goes from the bottom left up the side, over two arcs that meet at the apex, and down the right
// side. It needs left < right and the springing line above the bottom.
QPainterPath archOutline(double left, double right, double spring, double bottom)
{
    // Each side's arc is centred on the far side's springing line, three quarters of the
    // span away: a lancet a little lower than an equilateral arch.
    const double span = right - left;
    const double radius = span * 0.75;
    const double centreOffset = radius - span / 2;
    // By Pythagoras, from a centre that lies past the middle by centreOffset. The outer frame has
    // a span of 194, so the radius is 145.5, the offset 48.5 and the rise about 137.2.
    const double apexRise = std::sqrt(radius * radius - centreOffset * centreOffset);
    // The offset is a third of the radius at any span, so each arc turns about 70.5 degrees.
    const double sweep = std::atan2(apexRise, centreOffset) * 180 / M_PI;
    QPainterPath arch;
    arch.moveTo(left, bottom);
    arch.lineTo(left, spring);
    const QPointF leftCentre(left + radius, spring);
    // Qt counts angles anticlockwise from three o'clock, so a negative sweep goes clockwise: from
    // 180 degrees, the left springing point, to about 109.5, the apex.
    arch.arcTo(QRectF(leftCentre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), 180,
               -sweep);
    const QPointF rightCentre(right - radius, spring);
    arch.arcTo(QRectF(rightCentre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), sweep,
               -sweep);
    arch.lineTo(right, bottom);
    arch.closeSubpath();
    return arch;
}

QColor skinTone(double light)
{
    return mixed(QColor(40, 24, 18), QColor(150, 112, 88), qBound(0.0, light, 1.0));
}

QColor greyHair(double light)
{
    return mixed(QColor(40, 40, 42), QColor(168, 166, 160), qBound(0.0, light, 1.0));
}

// Strands of hair as fine strokes that follow `path`, spread sideways by `spread`.
void strands(QPainter &p, const QPainterPath &path, double spread, int count, Noise &noise)
{
    for (int i = 0; i < count; ++i) {
        const double shift = noise.between(-spread, spread);
        QPainterPath strand = path.translated(shift, noise.between(-2, 2));
        p.setPen(QPen(greyHair(noise.between(0.2, 1.0)), noise.between(0.6, 1.4)));
        // Drawn with the painter's current brush, which would fill a curved strand. The callers
        // must have it off, as drawPortrait leaves it for drawFigure.
        p.drawPath(strand);
    }
}

// An old scholar in a fur-trimmed robe, lit from the upper left.
void drawFigure(QPainter &p, const QRectF &inside)
{
    // One generator serves the strands and the fur in turn, so a part added in between changes the
    // numbers that the later parts get.
    Noise noise(77);
    const double cx = inside.center().x();
    // The robe reaches 2 beyond the opening so that no gap shows at the frame; the clip set by
    // drawPortrait trims it. Across, the figure hangs on the opening's centre, but the face and
    // hair stand at fixed rows, so they would not follow a frame moved up or down.
    const double left = inside.left() - 2;
    const double right = inside.right() + 2;
    const double bottom = inside.bottom() + 2;

    QRadialGradient behind(QPointF(cx - 24, 236), 200);
    behind.setColorAt(0, QColor(66, 58, 40));
    behind.setColorAt(0.55, QColor(32, 30, 22));
    behind.setColorAt(1, QColor(12, 12, 10));
    p.fillRect(inside, behind);

    // Hair falling behind the shoulders.
    QPainterPath mane;
    mane.moveTo(cx - 26, 330);
    mane.cubicTo(cx - 46, 300, cx - 44, 200, cx, 194);
    mane.cubicTo(cx + 44, 200, cx + 48, 300, cx + 28, 330);
    mane.closeSubpath();
    QLinearGradient silver(QPointF(cx - 30, 194), QPointF(cx + 30, 330));
    silver.setColorAt(0, greyHair(0.7));
    silver.setColorAt(0.5, greyHair(0.3));
    silver.setColorAt(1, greyHair(0.0));
    p.fillPath(mane, silver);
    for (int side : {-1, 1}) {
        QPainterPath fall;
        fall.moveTo(cx + side * 16, 200);
        fall.cubicTo(cx + side * 42, 214, cx + side * 44, 290, cx + side * 28, 328);
        strands(p, fall, 5, 30, noise);
    }

    // Robe: shoulders sloping from the neck down to the frame.
    QPainterPath robe;
    robe.moveTo(left, bottom);
    robe.lineTo(left, 404);
    robe.cubicTo(left + 18, 356, cx - 52, 330, cx - 20, 318);
    robe.lineTo(cx + 20, 318);
    robe.cubicTo(cx + 54, 330, right - 16, 358, right, 408);
    robe.lineTo(right, bottom);
    robe.closeSubpath();
    QLinearGradient cloth(QPointF(left, 330), QPointF(right, 560));
    cloth.setColorAt(0, QColor(104, 30, 24));
    cloth.setColorAt(0.5, QColor(66, 16, 14));
    cloth.setColorAt(1, QColor(24, 6, 6));
    p.fillPath(robe, cloth);
    // Setting a clip path replaces the one in force, here the arch opening, so that one is saved
    // and brought back for the parts that follow.
    p.save();
    p.setClipPath(robe);
    QRadialGradient shoulderLight(QPointF(left + 30, 380), 80);
    shoulderLight.setColorAt(0, QColor(190, 80, 60, 70));
    shoulderLight.setColorAt(1, QColor(190, 80, 60, 0));
    p.fillRect(inside, shoulderLight);
    for (double x : {left + 24, left + 48, right - 44, right - 20}) {
        QPainterPath fold;
        fold.moveTo(x, 400);
        fold.cubicTo(x - 6, 450, x + 8, 500, x - 4, bottom);
        p.setPen(QPen(QColor(14, 3, 3, 150), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(fold);
        p.setPen(QPen(QColor(160, 64, 48, 60), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(fold.translated(-4, 0));
    }
    p.restore();

    // Fur along both edges of the robe's opening.
    for (int side : {-1, 1}) {
        QPainterPath fur;
        fur.moveTo(cx + side * 12, 322);
        fur.cubicTo(cx + side * 40, 330, cx + side * 46, 360, cx + side * 40, 400);
        fur.lineTo(cx + side * 30, bottom);
        fur.lineTo(cx + side * 4, bottom);
        fur.cubicTo(cx + side * 10, 420, cx + side * 14, 360, cx + side * 12, 322);
        p.fillPath(fur, QColor(58, 44, 30));
        p.save();
        p.setClipPath(fur);
        for (int i = 0; i < 420; ++i) {
            const QPointF at(cx + side * noise.between(2, 48), noise.between(318, bottom));
            p.setPen(QPen(mixed(QColor(24, 18, 12), QColor(128, 106, 80), noise.next()), 1.1));
            p.drawLine(at, at + QPointF(noise.between(-1.5, 1.5), noise.between(3, 6)));
        }
        p.restore();
    }
    // The dark shirt between the fur edges.
    QPainterPath shirt;
    shirt.moveTo(cx - 12, 322);
    shirt.cubicTo(cx - 14, 380, cx - 8, 440, cx - 4, bottom);
    shirt.lineTo(cx + 4, bottom);
    shirt.cubicTo(cx + 8, 440, cx + 14, 380, cx + 12, 322);
    p.fillPath(shirt, QColor(16, 14, 14));

    QPainterPath neck;
    neck.addRect(QRectF(cx - 13, 272, 26, 52));
    QLinearGradient neckShade(QPointF(cx - 13, 0), QPointF(cx + 13, 0));
    neckShade.setColorAt(0, skinTone(0.4));
    neckShade.setColorAt(1, skinTone(0.08));
    p.fillPath(neck, neckShade);

    // The face, an oval a little narrower at the chin.
    QPainterPath face;
    face.moveTo(cx, 208);
    face.cubicTo(cx + 26, 208, cx + 30, 236, cx + 28, 256);
    face.cubicTo(cx + 26, 278, cx + 14, 294, cx, 296);
    face.cubicTo(cx - 14, 294, cx - 26, 278, cx - 28, 256);
    face.cubicTo(cx - 30, 236, cx - 26, 208, cx, 208);
    QRadialGradient skin(QPointF(cx - 9, 236), 52);
    skin.setColorAt(0, skinTone(0.92));
    skin.setColorAt(0.55, skinTone(0.6));
    skin.setColorAt(1, skinTone(0.2));
    p.fillPath(face, skin);

    p.save();
    p.setClipPath(face);
    QLinearGradient turned(QPointF(cx + 4, 0), QPointF(cx + 30, 0));
    turned.setColorAt(0, QColor(20, 10, 8, 0));
    turned.setColorAt(1, QColor(20, 10, 8, 140));
    p.fillRect(QRectF(cx - 40, 200, 80, 100), turned);
    p.setPen(Qt::NoPen);
    for (double ex : {cx - 11.0, cx + 11.0}) {
        QRadialGradient socket(QPointF(ex, 246), 9);
        socket.setColorAt(0, QColor(26, 14, 10, 140));
        socket.setColorAt(1, QColor(26, 14, 10, 0));
        p.setBrush(socket);
        p.drawEllipse(QPointF(ex, 246), 10, 6.5);
        QPainterPath lid;
        lid.moveTo(ex - 5, 247);
        lid.quadTo(ex, 243.5, ex + 5, 247);
        lid.quadTo(ex, 249, ex - 5, 247);
        p.setBrush(QColor(16, 10, 10));
        p.drawPath(lid);
    }
    QPainterPath nose;
    nose.moveTo(cx + 1, 246);
    nose.cubicTo(cx + 2, 256, cx + 4, 264, cx + 5, 270);
    // The lids' brush is still set and would fill the nose's curve. That curve is then stroked
    // twice, dark to the right and light to the left, to raise the ridge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(24, 12, 10, 110), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(nose.translated(2.5, 0));
    p.setPen(QPen(skinTone(1.0), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(nose.translated(-2, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(22, 12, 10, 170));
    p.drawEllipse(QPointF(cx - 2, 271), 2.2, 1.2);
    p.drawEllipse(QPointF(cx + 5, 271), 2.2, 1.2);
    // Ends the clip to the face, since the beard and the temples' hair reach beyond it.
    p.restore();

    // Grey brows.
    for (double ex : {cx - 11.0, cx + 11.0}) {
        QPainterPath brow;
        brow.moveTo(ex - 7, 240);
        brow.quadTo(ex, 236, ex + 7, 239.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(greyHair(0.75), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(brow);
    }

    // Moustache and a beard that narrows to a rounded point.
    QPainterPath beard;
    beard.moveTo(cx - 27, 262);
    beard.cubicTo(cx - 26, 296, cx - 14, 330, cx, 344);
    beard.cubicTo(cx + 14, 330, cx + 26, 296, cx + 27, 262);
    beard.cubicTo(cx + 20, 280, cx + 12, 276, cx + 6, 282);
    beard.quadTo(cx, 286, cx - 6, 282);
    beard.cubicTo(cx - 12, 276, cx - 20, 280, cx - 27, 262);
    QLinearGradient beardShade(QPointF(cx - 26, 262), QPointF(cx + 26, 344));
    beardShade.setColorAt(0, greyHair(0.85));
    beardShade.setColorAt(1, greyHair(0.25));
    p.fillPath(beard, beardShade);
    for (double x = -20; x <= 20; x += 4) {
        QPainterPath strand;
        strand.moveTo(cx + x, 286);
        // The ends draw together at the tip: a strand that begins 20 left of the centre finishes 4
        // left of it.
        strand.cubicTo(cx + x * 1.05, 304, cx + x * 0.7, 322, cx + x * 0.2, 340);
        strands(p, strand, 1.5, 2, noise);
    }
    for (int side : {-1, 1}) {
        QPainterPath moustache;
        moustache.moveTo(cx + side * 1, 276);
        moustache.cubicTo(cx + side * 8, 274, cx + side * 14, 278, cx + side * 17, 288);
        p.setPen(QPen(greyHair(0.7), 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(moustache);
    }
    p.setPen(QPen(QColor(30, 14, 12, 200), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - 5, 285), QPointF(cx + 6, 285));

    // Hair swept back from a high forehead, over the ears.
    for (int side : {-1, 1}) {
        QPainterPath temple;
        temple.moveTo(cx + side * 4, 206);
        temple.cubicTo(cx + side * 26, 202, cx + side * 34, 222, cx + side * 31, 262);
        strands(p, temple, 3, 26, noise);
    }
}

void drawPortrait(QPainter &p)
{
    const QPainterPath outer = archOutline(frameLeft, frameRight, frameSpring, frameBottom);
    // The inner springing line is 5.2 lower, and the narrower span rises less, so the frame is
    // about 24 thick at the apex against 13 at the sides.
    const QPainterPath inner =
        archOutline(frameLeft + frameWidth, frameRight - frameWidth, frameSpring + frameWidth * 0.4,
                    frameBottom - frameWidth);
    dropShadow(p, outer, QPointF(5, 6), 10, QColor(0, 0, 0, 220));

    QLinearGradient blue(QPointF(frameLeft, 40), QPointF(frameRight, frameBottom));
    blue.setColorAt(0, deepBlue.lighter(125));
    blue.setColorAt(0.5, deepBlue);
    blue.setColorAt(1, deepBlue.darker(170));
    p.fillPath(outer.subtracted(inner), blue);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(26, 34, 72), 1.2));
    p.drawPath(outer.translated(0.6, 0.6));
    p.setPen(QPen(QColor(3, 4, 20), 1.4));
    p.drawPath(outer);
    p.setPen(QPen(QColor(52, 42, 18), 1.4)); // the gilt fillet along the opening
    p.drawPath(inner);

    p.save();
    p.setClipPath(inner);
    drawFigure(p, inner.boundingRect());
    // As large as the whole picture, but the clip keeps it to the opening; coming after the
    // figure, it mottles the figure and its backdrop as one surface.
    p.drawImage(0, 0, mottle(pictureSize, 21, 500, 0.08));
    p.restore();
}

// Lettering raised a little off the wall: a soft shadow below right of it.
void drawLetteringPath(QPainter &p, const QPainterPath &letters)
{
    dropShadow(p, letters, QPointF(2.5, 3), 3, QColor(0, 0, 0, 230));
    const QRectF bounds = letters.boundingRect();
    // The ramp spans the bounds of all that is passed in: the title, or all six lines of the
    // dedication, whose first line is thus the lightest and last the darkest.
    QLinearGradient ink(bounds.topLeft(), bounds.bottomLeft());
    ink.setColorAt(0, letteringInk.lighter(104));
    ink.setColorAt(1, letteringInk.darker(118));
    p.fillPath(letters, ink);
}

void drawTitle(QPainter &p)
{
    const QFont face = requireFont(QStringLiteral("P052 [urw]"), 150);
    const QString word = QStringLiteral("Zeilenguss");
    requireGlyphs(face, word);
    QPainterPath title;
    title.addText(0, 0, face, word);
    // Scale the ink itself to the rows it is to span, whatever the face's metrics.
    const QRectF ink = title.boundingRect();
    // The 150 asked of the font is just a starting size. Ink 120 high would get 146 / 120, about
    // 1.22, and so fill rows 15 to 160.
    const double scale = (titleBottom + 1 - titleTop) / ink.height();
    QTransform place;
    // The scaling acts on the points before this shift, so the ink's centre and top have to be
    // scaled here too. The centre then lands at 447, half the width, and the top at titleTop.
    place.translate(pictureSize.width() / 2.0 - ink.center().x() * scale * titleCondensing,
                    titleTop - ink.top() * scale);
    place.scale(scale * titleCondensing, scale);
    drawLetteringPath(p, place.map(title));
}

void drawDedication(QPainter &p)
{
    const QFont face = requireFont(QStringLiteral("P052 [urw]"), 31, QFont::Normal, true);
    QPainterPath lines;
    for (int i = 0; i < dedication.size(); ++i) {
        requireGlyphs(face, dedication[i]);
        QPainterPath line;
        line.addText(0, 0, face, dedication[i]);
        line.translate(pictureSize.width() / 2.0 - line.boundingRect().center().x(),
                       dedicationFirstBaseline + i * dedicationLineStep);
        lines.addPath(line);
    }
    drawLetteringPath(p, lines);
}

// A 1-2-1 filter across and down: takes the digital edge off, as brush and canvas would, and
// keeps the JPEG's ringing around the lettering within the darkness bound.
QImage softened(const QImage &picture)
{
    // In premultiplied form a transparent pixel has zero in every channel, so averaging at the
    // edge of the lettering does not pull in a stray colour. It also guarantees the 32-bit pixels
    // the casts below rely on.
    QImage in = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out = in.copy();
    const int w = in.width();
    const int h = in.height();
    const auto channel = [](QRgb c, int shift) { return int((c >> shift) & 0xFF); };
    // First across, then down over the result of the first pass, which makes a 3 x 3 kernel with
    // 4/16 at its middle and 1/16 at its corners. Results go into a second image so that no pixel
    // reads a neighbour already changed in the same pass.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Past the border the pixel itself stands in for the missing neighbour: at x = 0
                // it weighs 3/4 and its right neighbour 1/4.
                const int x0 = pass == 0 ? qMax(0, x - 1) : x;
                const int x1 = pass == 0 ? qMin(w - 1, x + 1) : x;
                const int y0 = pass == 1 ? qMax(0, y - 1) : y;
                const int y1 = pass == 1 ? qMin(h - 1, y + 1) : y;
                const QRgb a = reinterpret_cast<const QRgb *>(in.constScanLine(y0))[x0];
                const QRgb b = reinterpret_cast<const QRgb *>(in.constScanLine(y))[x];
                const QRgb c = reinterpret_cast<const QRgb *>(in.constScanLine(y1))[x1];
                QRgb result = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // Adding 2 rounds to the nearest: 10, 20 and 33 sum to 83 with the middle one
                    // doubled, and 85 / 4 gives 21. The weights add up to 4, so four times 255
                    // still gives 255 and nothing spills into the next channel.
                    const int v =
                        (channel(a, shift) + 2 * channel(b, shift) + channel(c, shift) + 2) / 4;
                    result |= QRgb(v) << shift;
                }
                reinterpret_cast<QRgb *>(out.scanLine(y))[x] = result;
            }
        }
        in = out.copy();
    }
    return out;
}

QImage dimmed(const QImage &scene, double scale)
{
    QImage out = scene.copy();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            // Rounds to the nearest, so 90 at 0.25 becomes 23. The scale has to lie in 0 to 1, or
            // a channel could pass 255; the alpha comes out as 255, which fits the opaque scene.
            line[x] = qRgb(int(qRed(c) * scale + 0.5), int(qGreen(c) * scale + 0.5),
                           int(qBlue(c) * scale + 0.5));
        }
    }
    return out;
}

} // namespace

double meanBrightnessPercent(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar *line = rgb.constScanLine(y);
        // Stops after the last pixel's three bytes, so the padding at the end of a row is not
        // counted: at a width of 894 a row has 2682 bytes of colour in 2684.
        for (int x = 0; x < rgb.width() * 3; ++x)
            sum += line[x];
    }
    return 100.0 * sum / (255.0 * rgb.width() * rgb.height() * 3);
}

QImage drawBackground()
{
    QImage scene(pictureSize, QImage::Format_RGB32);
    {
        QPainter p(&scene);
        p.setRenderHint(QPainter::Antialiasing);
        drawWall(p);
        drawPanel(p, leftPanel, latinLines, 101);
        drawPanel(p, rightPanel, greekLines, 202);
        drawPortrait(p);
    }
    // Kept apart so that the dimming passes it by; its transparent pixels later let the painting
    // through.
    QImage lettering(pictureSize, QImage::Format_ARGB32_Premultiplied);
    lettering.fill(Qt::transparent);
    {
        QPainter p(&lettering);
        p.setRenderHint(QPainter::Antialiasing);
        drawBand(p);
        drawTitle(p);
        drawDedication(p);
    }

    scene = softened(scene).convertToFormat(QImage::Format_RGB32);
    lettering = softened(lettering);

    // The painting is drawn at a comfortable brightness and then dimmed as a whole, so
    // that with the lettering over it the picture has the mean brightness it is to have.
    double low = 0;
    double high = 1;
    QImage picture;
    // Each step halves the interval, so 24 leave a width of 2^-24. The first try is 0.5; when that
    // is too dark, low becomes 0.5 and the next try 0.75. If the lettering alone exceeds the
    // target, low stays 0 and the painting goes black.
    for (int step = 0; step < 24; ++step) {
        const double scale = (low + high) / 2;
        picture = dimmed(scene, scale);
        // The painter is a temporary that is gone at the end of the statement, so the picture is
        // complete when it is measured.
        QPainter(&picture).drawImage(0, 0, lettering);
        (meanBrightnessPercent(picture) < targetMeanPercent ? low : high) = scale;
    }
    // The last try may lie on either side of the target. Once moved, low has been measured as
    // below it, so the picture is made again with low and stays just under.
    picture = dimmed(scene, low);
    QPainter(&picture).drawImage(0, 0, lettering);
    return picture;
}
