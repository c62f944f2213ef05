// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The icon theme's icons in resources/icons/: each at its size, with the rounded panel's
// transparent corners, and the same design as the version record's 32 x 32 icon, which is
// checked by shrinking the larger of the two to the other's size and comparing the colours.
#include "resourcefile.h"

#include <QImage>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The mean difference per channel, over the pixels both pictures cover (nearly) fully, and
// the share of pixels whose coverage differs by more than a quarter.
struct Difference
{
    double meanChannel = 0;
    double coverageMismatch = 0;
};

Difference compare(const QImage &a, const QImage &b)
{
    double channels = 0;
    int both = 0;
    int mismatched = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAbs(qAlpha(p) - qAlpha(q)) > 64)
                ++mismatched;
            if (qAlpha(p) < 192 || qAlpha(q) < 192)
                continue;
            channels +=
                qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
            ++both;
        }
    }
    const int all = a.width() * a.height();
    return {both == 0 ? 255.0 : channels / (3.0 * both), double(mismatched) / all};
}

} // namespace

class TestThemeIcons : public QObject
{
    Q_OBJECT

private slots:
    void sizeAndCorners_data();
    void sizeAndCorners();
    void sameDesign_data();
    void sameDesign();
    void scalable();
};

void TestThemeIcons::sizeAndCorners_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 48, 64, 128, 256})
        QTest::addRow("%d x %d", size, size) << size;
}

void TestThemeIcons::sizeAndCorners()
{
    QFETCH(int, size);
    const QImage icon(resourcePath(QStringLiteral("icons/ruvo-%1.png").arg(size)), "PNG");
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
}

void TestThemeIcons::sameDesign_data()
{
    sizeAndCorners_data();
}

void TestThemeIcons::sameDesign()
{
    QFETCH(int, size);
    const QImage original = QImage(resourcePath(QStringLiteral("ruvo.png")), "PNG")
                                .convertToFormat(QImage::Format_ARGB32);
    const QImage icon(resourcePath(QStringLiteral("icons/ruvo-%1.png").arg(size)), "PNG");
    QVERIFY(!original.isNull() && !icon.isNull());
    // Compared at the smaller of the two sizes, each shrunk to it, as a desktop shows them.
    const int common = qMin(size, 32);
    const auto shrunk = [common](const QImage &image) {
        return image.scaled(common, common, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    };
    const Difference difference = compare(shrunk(original), shrunk(icon));
    // The design's one-pixel lines fall between pixels at other sizes; the icon mirrored
    // differs by 22 (at 16 pixels) to 45 per channel.
    QVERIFY2(difference.meanChannel < 20, qPrintable(QString::number(difference.meanChannel)));
    QVERIFY2(difference.coverageMismatch < 0.03,
             qPrintable(QString::number(difference.coverageMismatch)));
}

void TestThemeIcons::scalable()
{
    QFile file(resourcePath(QStringLiteral("icons/ruvo.svg")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    QVERIFY(svg.readNextStartElement());
    QCOMPARE(svg.name(), QLatin1String("svg"));
    QCOMPARE(svg.namespaceUri(), QLatin1String("http://www.w3.org/2000/svg"));
    QCOMPARE(svg.attributes().value(QLatin1String("viewBox")), QLatin1String("0 0 32 32"));
    int shapes = 0;
    while (!svg.atEnd()) {
        if (svg.readNext() == QXmlStreamReader::StartElement)
            ++shapes;
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QVERIFY(shapes > 10);
}

QTEST_GUILESS_MAIN(TestThemeIcons)
#include "tst_themeicons.moc"
