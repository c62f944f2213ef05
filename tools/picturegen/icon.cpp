#include "icon.h"

#include <array>
#include <cmath>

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

bool insidePanel(int x, int y)
{
    const int left = panel.left() + panelCorner;
    const int right = panel.right() - panelCorner;
    const int top = panel.top() + panelCorner;
    const int bottom = panel.bottom() - panelCorner;
    const int cx = qBound(left, x, right);
    const int cy = qBound(top, y, bottom);
    const double dx = x - cx;
    const double dy = y - cy;
    return panel.contains(x, y) && dx * dx + dy * dy <= (panelCorner + 0.5) * (panelCorner + 0.5);
}

QRgb panelPixel(int x, int y)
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

void drawPlate(QImage &icon)
{
    for (int y = plate.top(); y <= plate.bottom(); ++y) {
        for (int x = plate.left(); x <= plate.right(); ++x) {
            QRgb colour = lightGrey;
            if (y == plate.top() || x == plate.left())
                colour = white;
            if (y == plate.bottom() || x == plate.right())
                colour = black;
            icon.setPixel(x, y, colour);
        }
    }
    icon.setPixel(plate.left() + 1, plate.top() + 1, darkYellow);
    icon.setPixel(plate.right() - 1, plate.top() + 1, darkYellow);
    icon.setPixel(plate.left() + 1, plate.bottom() - 1, darkYellow);
    icon.setPixel(plate.right() - 1, plate.bottom() - 1, darkYellow);

    const int letterWidth = 3;
    const int textWidth = int(plateLetters.size()) * (letterWidth + 1) - 1;
    const int left = plate.left() + (plate.width() - textWidth) / 2;
    const int top = plate.top() + 2;
    for (int letter = 0; letter < int(plateLetters.size()); ++letter) {
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < letterWidth; ++column) {
                if (plateLetters[letter][row][column] == '#')
                    icon.setPixel(left + letter * (letterWidth + 1) + column, top + row, darkRed);
            }
        }
    }
}

} // namespace

QList<QRgb> iconPalette()
{
    return {black,    darkRed, darkGreen, darkYellow, darkBlue, darkMagenta, darkCyan, lightGrey,
            darkGrey, red,     green,     yellow,     blue,     magenta,     cyan,     white};
}

QImage drawIcon()
{
    QImage icon(iconSize, iconSize, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) {
            if (!insidePanel(x, y))
                continue;
            const double dx = x + 0.5 - lampX;
            const double dy = y + 0.5 - lampY;
            const double distance = std::sqrt(dx * dx + dy * dy);
            icon.setPixel(x, y,
                          distance <= rimRadius ? lampPixel(dx, dy, distance) : panelPixel(x, y));
        }
    }
    drawPlate(icon);
    return icon;
}
