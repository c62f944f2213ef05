// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icon.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int iconSize = 32;

constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb darkRed = qRgb(128, 0, 0);
constexpr QRgb darkGreen = qRgb(0, 128, 0);
constexpr QRgb darkYellow = qRgb(128, 128, 0);
constexpr QRgb darkBlue = qRgb(0, 0, 128);
constexpr QRgb darkMagenta = qRgb(128, 0, 128);
constexpr QRgb darkCyan = qRgb(0, 128, 128);
constexpr QRgb lightGrey = qRgb(192, 192, 192);
constexpr QRgb darkGrey = qRgb(128, 128, 128);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb green = qRgb(0, 255, 0);
constexpr QRgb yellow = qRgb(255, 255, 0);
constexpr QRgb blue = qRgb(0, 0, 255);
constexpr QRgb magenta = qRgb(255, 0, 255);
constexpr QRgb cyan = qRgb(0, 255, 255);
constexpr QRgb white = qRgb(255, 255, 255);

// The panel, its lamp and the plate, in icon pixels.
constexpr QRect panel(1, 1, 30, 30);
constexpr int panelCorner = 4;
constexpr double lampX = 16;
constexpr double lampY = 12.5;
constexpr double glassRadius = 5.6;
constexpr double ringRadius = 8.3;
constexpr double rimRadius = 9.3;
constexpr QRect plate(5, 21, 22, 8);

// "RUVO" in a 3 x 5 pixel face, one string per row.
constexpr std::array<std::array<const char *, 5>, 4> plateLetters = {{
    {"##.", "#.#", "##.", "#.#", "#.#"},
    {"#.#", "#.#", "#.#", "#.#", "###"},
    {"#.#", "#.#", "#.#", "#.#", ".#."},
    {"###", "#.#", "#.#", "#.#", "###"},
}};

// The design is drawn on the 32 x 32 grid; a point is given in that grid's pixel numbers,
// so that (x, y) is the centre of pixel x, y and the larger icons sample between them.
bool insidePanel(double x, double y)
{
    const double left = panel.left() + panelCorner;
    const double right = panel.right() - panelCorner;
    const double top = panel.top() + panelCorner;
    const double bottom = panel.bottom() - panelCorner;
    const double cx = qBound(left, x, right);
    const double cy = qBound(top, y, bottom);
    const double dx = x - cx;
    const double dy = y - cy;
    const bool inPanelRect = x >= panel.left() - 0.5 && x <= panel.right() + 0.5 &&
                             y >= panel.top() - 0.5 && y <= panel.bottom() + 0.5;
    return inPanelRect && dx * dx + dy * dy <= (panelCorner + 0.5) * (panelCorner + 0.5);
}

QRgb panelPixel(double x, double y)
{
    // A bevel lit from the upper left: light on the top and left edge, black below right.
    const bool nearTopLeft = !insidePanel(x - 1, y) || !insidePanel(x, y - 1);
    const bool nearBottomRight = !insidePanel(x + 1, y) || !insidePanel(x, y + 1);
    if (nearBottomRight)
        return black;
    if (nearTopLeft)
        return lightGrey;
    return darkGrey;
}

// Lit from the upper left: `light` runs from -1 (facing away) to 1 (facing the light).
QRgb lampPixel(double dx, double dy, double distance)
{
    const double light = -(dx + dy) / (distance * std::sqrt(2.0) + 1e-9);
    if (distance <= glassRadius) {
        const double hx = dx + 2.4;
        const double hy = dy + 2.6;
        if (hx * hx + hy * hy < 2.2)
            return white;
        if (distance < glassRadius - 1.2 || light > 0.2)
            return green;
        return darkGreen;
    }
    if (distance <= ringRadius) {
        if (distance <= glassRadius + 0.9)
            return light > 0 ? darkGrey : white; // the inner slope faces away from the light
        if (light > 0.55)
            return white;
        return light > -0.35 ? lightGrey : darkGrey;
    }
    return black;
}

// The name plate and its letters stay on the pixel grid at every size: a 3 x 5 face.
// Transparent where a pixel is not part of the plate.
QRgb platePixel(int x, int y)
{
    if (!plate.contains(x, y))
        return qRgba(0, 0, 0, 0);
    const int letterWidth = 3;
    const int textWidth = int(plateLetters.size()) * (letterWidth + 1) - 1;
    const int left = plate.left() + (plate.width() - textWidth) / 2;
    const int top = plate.top() + 2;
    const int column = x - left;
    const int row = y - top;
    const int letter = column / (letterWidth + 1);
    const int columnInLetter = column % (letterWidth + 1);
    const bool inText = column >= 0 && column < textWidth && row >= 0 && row < 5;
    if (inText && columnInLetter < letterWidth && plateLetters[letter][row][columnInLetter] == '#')
        return darkRed;
    const bool rivetColumn = x == plate.left() + 1 || x == plate.right() - 1;
    const bool rivetRow = y == plate.top() + 1 || y == plate.bottom() - 1;
    if (rivetColumn && rivetRow)
        return darkYellow;
    if (y == plate.bottom() || x == plate.right())
        return black;
    if (y == plate.top() || x == plate.left())
        return white;
    return lightGrey;
}

// The colour of the design at a point of the 32 x 32 grid; transparent outside the panel.
QRgb designPixel(double x, double y)
{
    const QRgb onPlate = platePixel(int(std::floor(x + 0.5)), int(std::floor(y + 0.5)));
    if (qAlpha(onPlate) != 0)
        return onPlate;
    if (!insidePanel(x, y))
        return qRgba(0, 0, 0, 0);
    const double dx = x + 0.5 - lampX;
    const double dy = y + 0.5 - lampY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    return distance <= rimRadius ? lampPixel(dx, dy, distance) : panelPixel(x, y);
}

QString svgColour(QRgb colour)
{
    return QStringLiteral("#%1").arg(colour & 0xffffff, 6, 16, QLatin1Char('0'));
}

QString svgCircle(double cx, double cy, double radius, QRgb colour)
{
    return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
        .arg(cx)
        .arg(cy)
        .arg(radius)
        .arg(svgColour(colour));
}

// The part of the lamp's disc that faces the light more than `light` (as in lampPixel): a
// sector around the direction to the upper left.
QString svgLitSector(double radius, double light, QRgb colour)
{
    const double centreX = lampX;
    const double centreY = lampY;
    const double towardsLight = 1.25 * std::numbers::pi; // up and to the left, y downwards
    const double halfAngle = std::acos(light);
    const double from = towardsLight - halfAngle;
    const double to = towardsLight + halfAngle;
    return QStringLiteral("<path d=\"M%1 %2L%3 %4A%5 %5 0 %6 1 %7 %8Z\" fill=\"%9\"/>\n")
        .arg(centreX)
        .arg(centreY)
        .arg(centreX + radius * std::cos(from), 0, 'f', 3)
        .arg(centreY + radius * std::sin(from), 0, 'f', 3)
        .arg(radius)
        .arg(2 * halfAngle > std::numbers::pi ? 1 : 0)
        .arg(centreX + radius * std::cos(to), 0, 'f', 3)
        .arg(centreY + radius * std::sin(to), 0, 'f', 3)
        .arg(svgColour(colour));
}

QString svgRoundedRect(double x, double y, double size, double corner, QRgb colour)
{
    return QStringLiteral(
               "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" rx=\"%4\" fill=\"%5\"/>\n")
        .arg(x)
        .arg(y)
        .arg(size)
        .arg(corner)
        .arg(svgColour(colour));
}

} // namespace

QByteArray drawIconSvg()
{
    // The same shapes as the pixels, in the 32 x 32 grid's units with pixel edges at whole
    // numbers: the panel's bevel as three rounded squares, the lamp as discs and sectors lit
    // from the upper left, the plate pixel by pixel, since its letters are a pixel face.
    const double edge = panel.left();
    const double side = panel.width();
    const double corner = panelCorner + 0.5;
    QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                       "viewBox=\"0 0 %1 %1\">\n")
            .arg(iconSize);
    svg += svgRoundedRect(edge, edge, side, corner, black);
    svg += svgRoundedRect(edge, edge, side - 1, corner, lightGrey);
    svg += svgRoundedRect(edge + 1, edge + 1, side - 2, corner - 1, darkGrey);

    svg += svgCircle(lampX, lampY, rimRadius, black);
    svg += svgCircle(lampX, lampY, ringRadius, darkGrey);
    svg += svgLitSector(ringRadius, -0.35, lightGrey);
    svg += svgLitSector(ringRadius, 0.55, white);
    svg += svgCircle(lampX, lampY, glassRadius + 0.9, white);
    svg += svgLitSector(glassRadius + 0.9, 0, darkGrey);
    svg += svgCircle(lampX, lampY, glassRadius, darkGreen);
    svg += svgCircle(lampX, lampY, glassRadius - 1.2, green);
    svg += svgLitSector(glassRadius, 0.2, green);
    svg += svgCircle(lampX - 2.4, lampY - 2.6, std::sqrt(2.2), white);

    svg += QStringLiteral("<g shape-rendering=\"crispEdges\">\n");
    for (int y = plate.top(); y <= plate.bottom(); ++y) {
        int x = plate.left();
        while (x <= plate.right()) {
            const QRgb colour = platePixel(x, y);
            int run = 1;
            while (x + run <= plate.right() && platePixel(x + run, y) == colour)
                ++run;
            svg +=
                QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                    .arg(x)
                    .arg(y)
                    .arg(run)
                    .arg(svgColour(colour));
            x += run;
        }
    }
    svg += QStringLiteral("</g>\n</svg>\n");
    return svg.toUtf8();
}

QList<QRgb> iconPalette()
{
    return {black,    darkRed, darkGreen, darkYellow, darkBlue, darkMagenta, darkCyan, lightGrey,
            darkGrey, red,     green,     yellow,     blue,     magenta,     cyan,     white};
}

QImage drawIcon()
{
    QImage icon(iconSize, iconSize, QImage::Format_ARGB32);
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x)
            icon.setPixel(x, y, designPixel(x, y));
    }
    return icon;
}

QImage drawIcon(int size)
{
    // Each pixel averages a grid of samples of the design, weighted by their opacity, so the
    // small icons keep the design's colours at its edges and the large ones stay smooth.
    constexpr int samples = 8;
    const double step = double(iconSize) / (size * samples);
    QImage icon(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int red = 0, green = 0, blue = 0, opaque = 0;
            for (int j = 0; j < samples; ++j) {
                for (int i = 0; i < samples; ++i) {
                    const QRgb colour = designPixel((x * samples + i + 0.5) * step - 0.5,
                                                    (y * samples + j + 0.5) * step - 0.5);
                    if (qAlpha(colour) == 0)
                        continue;
                    red += qRed(colour);
                    green += qGreen(colour);
                    blue += qBlue(colour);
                    ++opaque;
                }
            }
            const int all = samples * samples;
            icon.setPixel(
                x, y,
                opaque == 0 ? qRgba(0, 0, 0, 0)
                            : qRgba((red + opaque / 2) / opaque, (green + opaque / 2) / opaque,
                                    (blue + opaque / 2) / opaque, (255 * opaque + all / 2) / all));
        }
    }
    return icon;
}
