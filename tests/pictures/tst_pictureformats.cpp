// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resourcefile.h"
#include "toolkit/jpegpicture.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// Checks the shipped pictures, four 24-bit bitmaps, a JPEG background and an icon, against exact
// sizes, header fields and colours. For the bitmaps, readBitmap loads the file, Bitmap finds
// pixels by offset, and cellPixels tallies one cell of the strip for the tests of transparent and
// ground colours. The JPEG is examined from two sides: its header through a marker scan and
// libjpeg, its pixels through decodeJpeg. Each test loads its own copy of the file, so the tests
// share no state and depend on no order.
constexpr int bitmapHeadersSize = 14 + 40;
// Upper limit for a single channel value on the scale 0 to 255, not for a grey average.
constexpr int brightestChannel = 73;
// The mean limits are per cent of full brightness: 5 to 7 per cent is a mean channel value of
// 12.75 to 17.85.
constexpr double meanBrightnessLow = 5.0; // "about 6 per cent"
constexpr double meanBrightnessHigh = 7.0;
constexpr int jpegBytesLow = 27000; // "about 30 KB"
constexpr int jpegBytesHigh = 35000;
constexpr int bandHeight = 16;
constexpr int bandTolerance = 4;

// A 24-bit bitmap read straight from its bytes, bottom row first, so the tests do not
// depend on the reader they are to confirm.
struct Bitmap
{
    // The whole file, headers included, so offsets count from the start of the file.
    QByteArray bytes;
    int width = 0;
    int height = 0;

    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes up 16, a
    // width of 476 needs 1428 and gets no padding.
    int rowBytes() const { return (width * 3 + 3) / 4 * 4; }
    QRgb pixel(int x, int y) const
    {
        // y counts from the top while the file starts with the bottom row: at a height of 133, y =
        // 132 gives row 0, right behind the headers at byte 54. The coordinates must lie inside
        // the picture.
        const int at = bitmapHeadersSize + (height - 1 - y) * rowBytes() + 3 * x;
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
        // The bytes are stored blue, green, red. qRgb sets alpha to 255, which lets the result be
        // compared with the rgb() of an opaque QColor.
        return qRgb(p[2], p[1], p[0]);
    }
};

// A file too short for its headers leaves width and height at 0, so callers check the height or
// the byte count before asking for a pixel.
Bitmap readBitmap(const QString &name)
{
    Bitmap bitmap;
    bitmap.bytes = readResource(name);
    if (bitmap.bytes.size() >= bitmapHeadersSize) {
        bitmap.width = int(dword(bitmap.bytes, 18));
        bitmap.height = int(dword(bitmap.bytes, 22));
    }
    return bitmap;
}

// What one cell holds: the places of one wanted colour, counted from the cell's own left edge, and
// the number of pixels of every colour found.
struct CellPixels
{
    QSet<QPoint> withColour;
    QHash<QRgb, int> counts;
};

// The cells stand side by side at full bitmap height and count from 0: cell 2 of width 119 begins
// at x = 238.
CellPixels cellPixels(const Bitmap &bitmap, int cell, int cellWidth, QRgb colour)
{
    CellPixels result;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < cellWidth; ++x) {
            const QRgb pixel = bitmap.pixel(cell * cellWidth + x, y);
            ++result.counts[pixel];
            if (pixel == colour)
                result.withColour.insert(QPoint(x, y));
        }
    }
    return result;
}

struct JpegHeader
{
    bool read = false;
    jpeg_decompress_struct info{};
};

struct ErrorManager
{
    // Must stay the first member: libjpeg knows only this part, and onJpegError casts its address
    // back to the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

// libjpeg requires that its error_exit does not return, and the default one ends the process. The
// jump goes back to the setjmp in backgroundHeader, which then returns 1.
[[noreturn]] void onJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->escape, 1);
}

// The start-of-frame marker tells baseline (0xC0) from extended or progressive coding.
int frameMarker(const QByteArray &file)
{
    // Skips the two bytes of the start-of-image marker, which has no length field.
    int at = 2;
    // Four bytes must remain, two for the marker and two for the segment length read below.
    while (at + 4 <= file.size() && uchar(file[at]) == 0xFF) {
        const int marker = uchar(file[at + 1]);
        // The three excluded codes lie in the same range but start no frame: 0xC4 defines Huffman
        // tables, 0xC8 is reserved and 0xCC sets arithmetic coding conditions.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        // The big-endian length counts its own two bytes but not the marker's: a segment at 2 with
        // length 16 is followed by the next one at 20.
        at += 2 + qFromBigEndian<quint16>(file.constData() + at + 2);
    }
    return -1;
}

} // namespace

class TestPictureFormats : public QObject
{
    Q_OBJECT

private slots:
    void bitmapHeader_data();
    void bitmapHeader();
    void transparentPixels_data();
    void transparentPixels();
    void groundColour_data();
    void groundColour();
    void backgroundHeader();
    void backgroundDarkness();
    void backgroundBand();
    void icon();
};

// The sizes are those of whole strips of four cells: 4 x 119 = 476, 4 x 97 = 388 and 4 x 106 =
// 424.
void TestPictureFormats::bitmapHeader_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");

    QTest::newRow("main switch") << QStringLiteral("bitbtn1.bmp") << QSize(476, 175);
    QTest::newRow("STOP button") << QStringLiteral("bitbtn2.bmp") << QSize(388, 133);
    QTest::newRow("mode switch, automatic mode") << QStringLiteral("bitbtn3.bmp") << QSize(424, 86);
    QTest::newRow("mode switch, manual mode") << QStringLiteral("bitbtn4.bmp") << QSize(424, 86);
}

void TestPictureFormats::bitmapHeader()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);

    const Bitmap bitmap = readBitmap(file);
    const QByteArray &b = bitmap.bytes;
    // Has to come first, since the fixed offsets below reach into the 54 header bytes.
    QVERIFY2(b.size() >= bitmapHeadersSize, qPrintable(resourcePath(file)));
    // Uses the file's own width, which is compared with the expected one further down. The main
    // switch has 1428 x 175 = 249900 pixel bytes, hence a file of 249954.
    const quint32 pixelBytes = quint32(bitmap.rowBytes() * size.height());

    QCOMPARE(b.left(2), QByteArray("BM"));
    QCOMPARE(dword(b, 2), quint32(b.size()));
    // Equality also rules out bytes after the last row.
    QCOMPARE(quint32(b.size()), bitmapHeadersSize + pixelBytes);
    QCOMPARE(dword(b, 10), quint32(bitmapHeadersSize)); // no palette between header and pixels
    QCOMPARE(dword(b, 14), 40u);
    QCOMPARE(qint32(dword(b, 18)), size.width());
    QCOMPARE(qint32(dword(b, 22)), size.height()); // positive: bottom-up rows
    QCOMPARE(word(b, 26), quint16(1));
    QCOMPARE(word(b, 28), quint16(24));
    QCOMPARE(dword(b, 30), 0u); // BI_RGB, uncompressed
    QCOMPARE(dword(b, 34), pixelBytes);
    QCOMPARE(dword(b, 46), 0u);

    // Qt's reader, which the program uses, sees the same pixels in the same order.
    const QImage image(resourcePath(file));
    // An unreadable file gives a null image of size 0 x 0, so it fails here before any pixel is
    // asked for.
    QCOMPARE(image.size(), size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (image.pixel(x, y) != bitmap.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
        }
    }
}

// Each row lists every pixel of the cell that has the key colour, with x counted from the cell's
// left edge.
void TestPictureFormats::transparentPixels_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QColor>("key");
    QTest::addColumn<QList<QPoint>>("pixels");

    // x = 1 is left out on purpose of the list: that pixel must have a different colour from its
    // neighbours.
    QTest::newRow("main switch cell 1: three bottom-row pixels")
        << QStringLiteral("bitbtn1.bmp") << 119 << 0 << QColor(252, 18, 252)
        << QList<QPoint>{{0, 174}, {2, 174}, {3, 174}};
    QList<QPoint> corner;
    for (int y = 173; y <= 174; ++y) {
        for (int x = 0; x <= 2; ++x)
            corner.append({x, y});
    }
    QTest::newRow("main switch cell 3: corner of the two bottom rows")
        << QStringLiteral("bitbtn1.bmp") << 119 << 2 << QColor(255, 0, 255) << corner;

    QTest::newRow("STOP cell 1: neutral grey corner")
        << QStringLiteral("bitbtn2.bmp") << 97 << 0 << QColor(137, 137, 137)
        << QList<QPoint>{{0, 132}};
    // Starts at 1 because the first cell has a key colour of its own, given in the row above.
    for (int cell = 1; cell < 4; ++cell) {
        QTest::addRow("STOP cell %d: bluish grey corner", cell + 1)
            << QStringLiteral("bitbtn2.bmp") << 97 << cell << QColor(124, 134, 152)
            << QList<QPoint>{{0, 132}};
    }

    for (const char *file : {"bitbtn3.bmp", "bitbtn4.bmp"}) {
        for (int cell = 0; cell < 4; ++cell) {
            QList<QPoint> bottomRow;
            for (int x = 0; x < 106; ++x) {
                // The last cell lacks x = 61 to 63, which leaves 103 of the 106 pixels in its
                // bottom row.
                if (cell != 3 || x < 61 || x > 63)
                    bottomRow.append({x, 85});
            }
            QTest::addRow("%s cell %d: pale green bottom row%s", file, cell + 1,
                          cell == 3 ? " but three pixels" : "")
                << QString::fromLatin1(file) << 106 << cell << QColor(197, 255, 197) << bottomRow;
        }
    }
}

void TestPictureFormats::transparentPixels()
{
    QFETCH(QString, file);
    QFETCH(int, cellWidth);
    QFETCH(int, cell);
    QFETCH(QColor, key);
    QFETCH(QList<QPoint>, pixels);

    const Bitmap bitmap = readBitmap(file);
    QVERIFY(bitmap.height > 0);
    // The bottom-left pixel names the transparent colour of its cell.
    QCOMPARE(QColor(bitmap.pixel(cell * cellWidth, bitmap.height - 1)), key);
    const CellPixels found = cellPixels(bitmap, cell, cellWidth, key.rgb());
    // Comparing sets catches both a missing pixel and a stray one, so the key colour may not turn
    // up inside the drawing either.
    QCOMPARE(found.withColour, QSet<QPoint>(pixels.begin(), pixels.end()));
}

// leastShare is a fraction of the cell's pixels: 0.4 of 119 x 175 = 20825 pixels means at least
// 8330.
void TestPictureFormats::groundColour_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<double>("leastShare");

    const QColor charcoal(50, 50, 50);
    const QColor amber(208, 135, 30);
    const QColor oliveBrown(70, 66, 46);
    QTest::newRow("main switch cell 1: charcoal")
        << QStringLiteral("bitbtn1.bmp") << 119 << 0 << charcoal << 0.4;
    QTest::newRow("main switch cell 2: white with stripes")
        << QStringLiteral("bitbtn1.bmp") << 119 << 1 << QColor(Qt::white) << 0.98;
    QTest::newRow("main switch cell 3: charcoal")
        << QStringLiteral("bitbtn1.bmp") << 119 << 2 << charcoal << 0.15;
    // A share of 1.0 allows no pixel of another colour.
    QTest::newRow("main switch cell 4: plain white")
        << QStringLiteral("bitbtn1.bmp") << 119 << 3 << QColor(Qt::white) << 1.0;
    for (int cell = 0; cell < 4; ++cell) {
        QTest::addRow("STOP cell %d: amber", cell + 1)
            << QStringLiteral("bitbtn2.bmp") << 97 << cell << amber << 0.3;
        QTest::addRow("automatic-mode switch cell %d: olive brown", cell + 1)
            << QStringLiteral("bitbtn3.bmp") << 106 << cell << oliveBrown << 0.4;
        QTest::addRow("manual-mode switch cell %d: olive brown", cell + 1)
            << QStringLiteral("bitbtn4.bmp") << 106 << cell << oliveBrown << 0.4;
    }
}

void TestPictureFormats::groundColour()
{
    QFETCH(QString, file);
    QFETCH(int, cellWidth);
    QFETCH(int, cell);
    QFETCH(QColor, ground);
    QFETCH(double, leastShare);

    const Bitmap bitmap = readBitmap(file);
    QVERIFY(bitmap.height > 0);
    const CellPixels found = cellPixels(bitmap, cell, cellWidth, ground.rgb());
    // Fully transparent black cannot occur among the opaque pixels, so its count reads as 0 and
    // the first colour visited replaces it.
    QRgb commonest = 0;
    for (auto it = found.counts.cbegin(); it != found.counts.cend(); ++it) {
        if (it.value() > found.counts.value(commonest))
            commonest = it.key();
    }
    QCOMPARE(QColor(commonest), ground);
    const double share = double(found.withColour.size()) / (cellWidth * bitmap.height);
    QVERIFY2(share >= leastShare, qPrintable(QString::number(share)));
}

void TestPictureFormats::backgroundHeader()
{
    const QByteArray file = readResource(QStringLiteral("hintergrund.jpg"));
    QVERIFY2(file.size() >= jpegBytesLow && file.size() <= jpegBytesHigh,
             qPrintable(QString::number(file.size())));
    QCOMPARE(frameMarker(file), 0xC0); // baseline

    jpeg_decompress_struct info{};
    ErrorManager errors{};
    // Fills in all the default handlers, so the own error_exit can only be set afterwards.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    // Returns 0 when set up and 1 after an error. It must precede the first libjpeg call that can
    // fail, or onJpegError would have nowhere to jump to.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        QFAIL("libjpeg cannot read the header");
    }
    jpeg_create_decompress(&info);
    // libjpeg reads from this memory without copying it, so the byte array has to outlive the
    // decoder.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // A flat copy for the checks below. Its pointers lead to memory that goes with the decoder,
    // which is why the sampling factors are copied separately.
    const jpeg_decompress_struct header = info;
    int sampling[3][2] = {};
    // The limit keeps the index inside the array. With fewer components the remaining zeros would
    // not match the 1 expected below.
    for (int c = 0; c < qMin(3, info.num_components); ++c) {
        sampling[c][0] = info.comp_info[c].h_samp_factor;
        sampling[c][1] = info.comp_info[c].v_samp_factor;
    }
    // Comes before the comparisons, because a failing one returns from the test at once and would
    // leave the decoder's memory allocated.
    jpeg_destroy_decompress(&info);

    QCOMPARE(int(header.image_width), 894);
    QCOMPARE(int(header.image_height), 591);
    QCOMPARE(header.num_components, 3);
    QCOMPARE(header.jpeg_color_space, JCS_YCbCr);
    // Without this marker the version and density fields would only hold libjpeg's defaults.
    QVERIFY(header.saw_JFIF_marker);
    QCOMPARE(int(header.JFIF_major_version), 1);
    QCOMPARE(int(header.JFIF_minor_version), 0);
    QCOMPARE(int(header.density_unit), 1); // dots per inch
    QCOMPARE(int(header.X_density), 118);
    QCOMPARE(int(header.Y_density), 118);
    QVERIFY(!header.progressive_mode);
    QVERIFY(!header.arith_code);
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(sampling[c][0], 1); // no chroma subsampling
        QCOMPARE(sampling[c][1], 1);
    }
}

void TestPictureFormats::backgroundDarkness()
{
    const QImage picture = decodeJpeg(readResource(QStringLiteral("hintergrund.jpg")));
    QCOMPARE(picture.size(), QSize(894, 591));
    // The loop below walks raw bytes and relies on three per pixel.
    QCOMPARE(picture.format(), QImage::Format_RGB888);
    int brightest = 0;
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *line = picture.constScanLine(y);
        // Stops at the last channel, short of the padding: 894 pixels fill 2682 bytes of a
        // 2684-byte line.
        for (int x = 0; x < picture.width() * 3; ++x) {
            brightest = qMax(brightest, int(line[x]));
            sum += line[x];
        }
    }
    const double meanPercent = 100.0 * sum / (255.0 * picture.width() * picture.height() * 3);
    QVERIFY2(brightest <= brightestChannel, qPrintable(QString::number(brightest)));
    QVERIFY2(meanPercent >= meanBrightnessLow && meanPercent <= meanBrightnessHigh,
             qPrintable(QString::number(meanPercent)));
}

void TestPictureFormats::backgroundBand()
{
    const QImage picture = decodeJpeg(readResource(QStringLiteral("hintergrund.jpg")));
    QVERIFY(!picture.isNull());
    // Averages each channel over full rows, with both limits included, and rounds to the nearest
    // whole number.
    const auto meanOfRows = [&picture](int top, int bottom) {
        double sum[3] = {0, 0, 0};
        for (int y = top; y <= bottom; ++y) {
            const uchar *line = picture.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x) {
                for (int c = 0; c < 3; ++c)
                    sum[c] += line[3 * x + c];
            }
        }
        const double count = double(picture.width()) * (bottom - top + 1);
        return QList<int>{int(sum[0] / count + 0.5), int(sum[1] / count + 0.5),
                          int(sum[2] / count + 0.5)};
    };
    const QList<int> band = meanOfRows(0, bandHeight - 1);
    const QList<int> slate = {43, 55, 63};
    // Each channel has to fit by itself: red, for one, may lie between 39 and 47.
    for (int c = 0; c < 3; ++c)
        QVERIFY2(qAbs(band[c] - slate[c]) <= bandTolerance, qPrintable(QString::number(band[c])));
    // Takes rows 18 to 22 and leaves out the two directly under the band.
    const QList<int> below = meanOfRows(bandHeight + 2, bandHeight + 6);
    // The band must end sharply: at exactly the slate colour its sum is 161, half of that is 80 in
    // whole numbers, and the rows below must stay under it.
    QVERIFY(below[0] + below[1] + below[2] < (band[0] + band[1] + band[2]) / 2);
}

void TestPictureFormats::icon()
{
    const QByteArray file = readResource(QStringLiteral("ruvo.ico"));
    // 6 bytes of directory header and 16 of the single entry make 22, followed by the 40-byte
    // bitmap header.
    QVERIFY(file.size() > 22 + 40);
    QCOMPARE(word(file, 0), quint16(0));
    QCOMPARE(word(file, 2), quint16(1)); // an icon, not a cursor
    QCOMPARE(word(file, 4), quint16(1)); // one image
    QCOMPARE(uchar(file[6]), uchar(32));
    QCOMPARE(uchar(file[7]), uchar(32));
    QCOMPARE(uchar(file[8]), uchar(16));  // colours
    QCOMPARE(word(file, 12), quint16(4)); // bits per pixel
    const quint32 bytes = dword(file, 14);
    const quint32 offset = dword(file, 18);
    // The image must reach exactly to the end of the file.
    QCOMPARE(offset + bytes, quint32(file.size()));
    QCOMPARE(dword(file, offset), 40u);
    QCOMPARE(dword(file, offset + 4), 32u);
    QCOMPARE(dword(file, offset + 8), 64u); // colour bitmap and mask
    QCOMPARE(word(file, offset + 14), quint16(4));
    // Header, 16 palette entries, 4-bit colours and the 1-bit mask, rows padded to 4 bytes.
    QCOMPARE(bytes, quint32(40 + 16 * 4 + 32 * 16 + 32 * 4));

    const QImage image = QImage::fromData(file, "ICO");
    QCOMPARE(image.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Transparent pixels are left out, as their colour is not seen and would distort the
            // count.
            if (qAlpha(image.pixel(x, y)) == 255)
                colours.insert(image.pixel(x, y));
        }
    }
    // 16 is the size of the palette, and more than 4 shows that the picture is not nearly blank.
    QVERIFY(colours.size() > 4 && colours.size() <= 16);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // rounded corners
}

QTEST_GUILESS_MAIN(TestPictureFormats)
#include "tst_pictureformats.moc"
