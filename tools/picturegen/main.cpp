// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the window's five pictures and the program icon (as .ico for the program and as
// .png for the desktop, and in icons/ at the icon theme's other sizes and as SVG) and writes them
// into a folder:
//
//     picturegen <folder>
//
// The files it writes are the ones committed in resources/; run it after changing a picture.
#include "background.h"
#include "bmpfile.h"
#include "icofile.h"
#include "icon.h"
#include "jpegfile.h"
#include "strips.h"
#include "toolkit/jpegpicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

// The background is to stay very dark on screen: no channel above this after decoding,
// and a mean brightness of about six per cent.
constexpr int brightestChannel = 73;
constexpr int targetJpegBytes = 30921;
constexpr int lowestQuality = 40;
constexpr int highestQuality = 95;

struct Darkness
{
    int brightest = 0;
    double meanPercent = 0;
};

Darkness measure(const QImage &picture)
{
    Darkness d;
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *line = picture.constScanLine(y);
        for (int x = 0; x < picture.width() * 3; ++x) {
            d.brightest = qMax(d.brightest, int(line[x]));
            sum += line[x];
        }
    }
    d.meanPercent = 100.0 * sum / (255.0 * picture.width() * picture.height() * 3);
    return d;
}

bool write(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "picturegen: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    std::printf("%-16s %7lld bytes\n", qPrintable(name), static_cast<long long>(bytes.size()));
    return true;
}

// The quality whose file comes nearest the intended size, among those that keep the
// decoded picture within the darkness bound.
QByteArray backgroundJpeg(const QImage &picture)
{
    QByteArray best;
    for (int quality = lowestQuality; quality <= highestQuality; ++quality) {
        const QByteArray file = encodeJpeg(picture, quality);
        if (measure(decodeJpeg(file)).brightest > brightestChannel)
            continue;
        if (best.isEmpty() ||
            std::abs(file.size() - targetJpegBytes) < std::abs(best.size() - targetJpegBytes))
            best = file;
    }
    return best;
}

// The sizes of the icon theme besides the 32 x 32 of the version record.
constexpr std::array themeIconSizes = {16, 24, 48, 64, 128, 256};

QByteArray png(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The icon as the desktop's icon theme wants it: the same 16-colour image, as PNG.
QByteArray iconPng(const QByteArray &ico)
{
    return png(QImage::fromData(ico, "ICO"));
}

bool writeThemeIcons(const QDir &folder)
{
    if (!folder.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "picturegen: cannot make %s/icons\n", qPrintable(folder.path()));
        return false;
    }
    for (const int size : themeIconSizes) {
        if (!write(folder, QStringLiteral("icons/ruvo-%1.png").arg(size), png(drawIcon(size))))
            return false;
    }
    return write(folder, QStringLiteral("icons/ruvo.svg"), drawIconSvg());
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: picturegen <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "picturegen: no folder %s\n", argv[1]);
        return 1;
    }

    const QByteArray background = backgroundJpeg(drawBackground());
    if (background.isEmpty()) {
        std::fprintf(stderr, "picturegen: the background is too bright at every quality\n");
        return 1;
    }
    const Darkness darkness = measure(decodeJpeg(background));

    const QByteArray icon = encodeIco16(drawIcon(), iconPalette());
    const bool written =
        write(folder, QStringLiteral("hintergrund.jpg"), background) &&
        write(folder, QStringLiteral("bitbtn1.bmp"), encodeBmp24(drawMainSwitchStrip())) &&
        write(folder, QStringLiteral("bitbtn2.bmp"), encodeBmp24(drawStopStrip())) &&
        write(folder, QStringLiteral("bitbtn3.bmp"),
              encodeBmp24(drawModeSwitchStrip(ModeSwitch::ShownInAutomaticMode))) &&
        write(folder, QStringLiteral("bitbtn4.bmp"),
              encodeBmp24(drawModeSwitchStrip(ModeSwitch::ShownInManualMode))) &&
        write(folder, QStringLiteral("ruvo.ico"), icon) &&
        write(folder, QStringLiteral("ruvo.png"), iconPng(icon)) && writeThemeIcons(folder);
    if (!written)
        return 1;
    std::printf("background: brightest channel %d, mean brightness %.2f %%\n", darkness.brightest,
                darkness.meanPercent);
    return 0;
}
