// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostilefiles.h"
#include "programrun.h"
#include "tooltexts.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace {

// Both programs run as separate processes: the first casts folders of pictures with their metrics,
// the second writes HTML lines from such folders. The macros must expand to string literals
// holding the programs' paths.
const QString giessen = QStringLiteral(RUVO_GIESSEN);
const QString setzen = QStringLiteral(RUVO_SETZEN);
// The tests open this same file through QRawFont and QFontDatabase, so most expected widths are
// measured from the font and not written down as constants.
const QString fontPath = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
// The size that cast passes on and that layoutFont and the raw font use. They must agree, or
// measured and recorded widths would differ by a factor.
constexpr int fontSize = 48;
// A text with strong kerning (A V, T y, T o), blanks, and a letter twice.
const QString kernedText = QStringLiteral("AVATAR Tyo Wolke");

// One 64th of a pixel: the layout's own step, and the step of the margins.
constexpr double step = 1.0 / 64;

// The numbers of one folder, keyed by picture names as nameOf gives them. A name or pair that is
// not recorded reads as zeros through value(), so tests that care about presence ask contains()
// first.
struct Metrics
{
    QHash<QString, QString> header;
    struct Picture
    {
        // The order of these three fields is the order of the numbers on a "zeichen" line, since
        // readMetrics fills them by position. Left is the room before the letter's pen position
        // and right the room after its advance. Together the three make the picture's width: 10.3,
        // 0 and 0.7 give 11 pixels.
        double advance = 0;
        double left = 0;
        double right = 0;
    };
    QHash<QString, Picture> pictures;
    QHash<QString, double> kerning; // "first second"
};

// The metrics file read as its documentation describes it.
Metrics readMetrics(const QString &folder)
{
    QFile file(folder + QStringLiteral("/satzdaten.txt"));
    Metrics metrics;
    // A missing file gives empty metrics and no failure here. The caller's own checks of header
    // and names then fail.
    if (!file.open(QIODevice::ReadOnly))
        return metrics;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(u' ');
        if (line.startsWith(u'#'))
            continue;
        // The word and the number of fields together decide what a line is. A line of another
        // shape, such as "guss bildformat png" with three fields, is passed over.
        if (fields[0] == QStringLiteral("zeichen") && fields.size() == 5) {
            metrics.pictures.insert(
                fields[1], {fields[2].toDouble(), fields[3].toDouble(), fields[4].toDouble()});
        } else if (fields[0] == QStringLiteral("paar") && fields.size() == 4) {
            metrics.kerning.insert(fields[1] + u' ' + fields[2], fields[3].toDouble());
        } else if (fields.size() == 2) {
            // The remaining lines of two fields are the header, such as "hoehe 29". The values
            // stay text, as some are compared as text and others as numbers.
            metrics.header.insert(fields[0], fields[1]);
        }
    }
    return metrics;
}

// Reads the size from the first ten bytes without decoding the picture. A missing or short file,
// or another signature, gives an invalid size of -1 by -1, which matches no real picture.
QSize gifSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(10);
    if (head.size() < 10 || !head.startsWith("GIF89a"))
        return {};
    // Joins two bytes, the low one first, as GIF stores its numbers. The cast to quint8 keeps
    // bytes above 127 from turning negative: 0x2C and 0x01 give 44 + 256 = 300.
    const auto word = [&head](int at) {
        return int(quint8(head[at])) | int(quint8(head[at + 1])) << 8;
    };
    return {word(6), word(8)};
}

// The picture's name for a character of the test's texts, as the line names it.
QString nameOf(QChar character)
{
    if (character == u' ')
        return QStringLiteral("space");
    // Capitals get an ending, "A" being "acap", so that they stay apart from small letters where a
    // file system ignores case. Other characters stand for themselves.
    if (character >= u'A' && character <= u'Z')
        return character.toLower() + QStringLiteral("cap");
    return character;
}

// One picture of a line, as tagsOf reads it. A size of -1 means that the attribute is absent,
// while an absent margin reads as 0, just like a margin of 0.
struct Tag
{
    QString src;
    int width = -1;
    int height = -1;
    double margin = 0;
    QString srcset;
};

// Takes each attribute by a search of its own within the tag, so their order does not matter. A
// tag ends at the first ">", which works as long as no attribute value contains one.
QList<Tag> tagsOf(const QString &line)
{
    static const QRegularExpression tagPattern(QStringLiteral("<img [^>]*>"));
    static const QRegularExpression srcPattern(QStringLiteral("src=\"([^\"]*)\""));
    static const QRegularExpression widthPattern(QStringLiteral(" width=\"(\\d+)\""));
    static const QRegularExpression heightPattern(QStringLiteral(" height=\"(\\d+)\""));
    static const QRegularExpression marginPattern(
        QStringLiteral(" style=\"margin-left:(-?\\d+(\\.\\d+)?)px\""));
    static const QRegularExpression srcsetPattern(QStringLiteral(" srcset=\"([^\"]*)\""));
    QList<Tag> tags;
    for (const QRegularExpressionMatch &match : tagPattern.globalMatch(line)) {
        const QString tag = match.captured();
        Tag parsed;
        parsed.src = srcPattern.match(tag).captured(1);
        if (const QRegularExpressionMatch width = widthPattern.match(tag); width.hasMatch())
            parsed.width = width.captured(1).toInt();
        if (const QRegularExpressionMatch height = heightPattern.match(tag); height.hasMatch())
            parsed.height = height.captured(1).toInt();
        // Without a margin the capture is empty and converts to 0, which is how the first picture
        // of a row reads.
        parsed.margin = marginPattern.match(tag).captured(1).toDouble();
        parsed.srcset = srcsetPattern.match(tag).captured(1);
        tags.append(parsed);
    }
    return tags;
}

// The attributes --satz adds, taken out again.
QString withoutSatz(QString line)
{
    // Matches the added attributes only in the order width, height, margin, srcset, with the last
    // two optional. A change in the order in which the program writes them has to be followed
    // here.
    static const QRegularExpression added(
        QStringLiteral(" width=\"\\d+\" height=\"\\d+\"( style=\"margin-left:[-0-9.]+px\")?( "
                       "srcset=\"[^\"]*\")?"));
    return line.remove(added);
}

QFont layoutFont()
{
    // A static local, so the font file is registered once however often the function is called.
    static const QString family =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(fontPath))
            .value(0);
    QFont font(family);
    font.setPixelSize(fontSize);
    // Without hinting the advances are not fitted to whole pixels. The raw font in
    // recordsHowTheFontSetsEachPicture is opened the same way.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

} // namespace

// Runs the two programs and compares their files and lines with Qt's own measurements of the font.
// initTestCase casts two folders that many tests share and none may change. Tests that add or
// remove pictures cast folders under names of their own.
class TestSatz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void recordsHowTheFontSetsEachPicture();
    void recordsTheKerningOfEveryPair_data();
    void recordsTheKerningOfEveryPair();
    void addsToTheMetricsOfAFolder();
    void castsDenserPictures_data();
    void castsDenserPictures();
    void refusesWrongDensities_data();
    void refusesWrongDensities();

    void placesPicturesAsTheFontSetsLetters();
    void roundsPositionsNotMargins();
    void keepsTheLineAsItIsBesideTheSatz_data();
    void keepsTheLineAsItIsBesideTheSatz();
    void setsEachPairAsAloneInLinesOfAnyLength_data();
    void setsEachPairAsAloneInLinesOfAnyLength();
    void setsLongerTagsLaterInALine();
    void namesDenserPicturesWhereTheyAreCast();
    void encodesEveryAddressWithKodieren();
    void readsMetricsOfAWebFolderFromItsCopy();
    void refusesWithoutMetrics_data();
    void refusesWithoutMetrics();
    void checksTheDenserPictures();
    void warnsOncePerCharacterInEveryFolder_data();
    void warnsOncePerCharacterInEveryFolder();
    void refusesHostileMetrics_data();
    void refusesHostileMetrics();

    void castsOffsetPictures_data();
    void castsOffsetPictures();
    void placesOffsetPicturesAtWholePixels();
    void setsOffsetLinesAlikeInEveryLength();
    void takesTheFolderOwnPictureWhereAnOffsetLacksIt();
    void combinesOffsetPicturesWithTheLineOptions_data();
    void combinesOffsetPicturesWithTheLineOptions();
    void checksTheOffsetPicturesTheLineNames();

    void keepsWordsWholeWherePicturesStandAsInTheLine_data();
    void keepsWordsWholeWherePicturesStandAsInTheLine();
    void keepsWordsWholeWithoutSatz_data();
    void keepsWordsWholeWithoutSatz();
    void fitsTheLineByItsWidestWord();
    void refusesFormsWhereTheyCannotBe_data();
    void refusesFormsWhereTheyCannotBe();

    void castsPngAsTheGifFolder();
    void setsAndChecksAPngFolder();
    void refusesToMixPictureFormats_data();
    void refusesToMixPictureFormats();

private:
    QString cast(const QString &name, const QStringList &options);

    // Holds the folders that the tests cast or write, and serves as working directory where a line
    // should name its folder by a short relative path. It is deleted with its contents when the
    // test object goes.
    QTemporaryDir m_top;
    QString m_folder;       // kernedText at 1x, 2x and 3x
    QString m_offsetFolder; // kernedText at 1x and 2x, and at the quarter-pixel offsets
};

// Casts into a folder of this name under m_top and returns its full path, or a null string if the
// program failed, after passing on its message. Casting again under the same name adds to the
// folder, which several tests use to get pictures of mixed kinds.
QString TestSatz::cast(const QString &name, const QStringList &options)
{
    const QString folder = m_top.filePath(name);
    const ProgramRun run =
        runProgram(giessen, QStringList{"--schrift", fontPath, "--ordner", folder, "--groesse",
                                        QString::number(fontSize)} +
                                options);
    if (run.status != 0)
        qWarning("%s", run.err.constData());
    return run.status == 0 ? folder : QString();
}

// If a check fails here, QtTest runs none of the test functions, so these can rely on both folders
// being there.
void TestSatz::initTestCase()
{
    QVERIFY(m_top.isValid());
    // Tests that run in m_top refer to this folder as "zeichen" and to the next one as "versetzt".
    m_folder = cast(QStringLiteral("zeichen"), {"--zeichen", kernedText, "--dichten", "1,2,3"});
    QVERIFY(!m_folder.isEmpty());
    m_offsetFolder = cast(QStringLiteral("versetzt"),
                          {"--zeichen", kernedText, "--dichten", "1,2", "--versatz"});
    QVERIFY(!m_offsetFolder.isEmpty());
}

void TestSatz::recordsHowTheFontSetsEachPicture()
{
    const Metrics metrics = readMetrics(m_folder);
    QCOMPARE(metrics.header.value(QStringLiteral("ruvo-satzdaten")), QStringLiteral("1"));
    QCOMPARE(metrics.header.value(QStringLiteral("pixelgroesse")), QString::number(fontSize));
    const QRawFont font(fontPath, fontSize, QFont::PreferNoHinting);
    for (const QChar character : kernedText) {
        const QString name = nameOf(character);
        QVERIFY2(metrics.pictures.contains(name), qPrintable(name));
        const Metrics::Picture picture = metrics.pictures.value(name);
        const QSize size = gifSize(m_folder + u'/' + name + QStringLiteral(".gif"));
        // The three parts are fractions whose sum is a whole number of pixels apart from
        // floating-point error, which the rounding takes away.
        QCOMPARE(std::lround(picture.left + picture.advance + picture.right), size.width());
        QCOMPARE(metrics.header.value(QStringLiteral("hoehe")).toInt(), size.height());
        const quint32 glyph = font.glyphIndexesForString(QString(character)).value(0);
        const double advance = font.advancesForGlyphIndexes({glyph}).value(0).x();
        // Advances are recorded unrounded. The tolerance covers only what writing a number as text
        // and reading it back can lose.
        QVERIFY2(std::abs(picture.advance - advance) < 1e-6, qPrintable(name));
        // The letter's ink before its advance begins is in the picture, to the pixel.
        const double inkLeft = font.pathForGlyph(glyph).boundingRect().left();
        // Ink that starts 1.3 pixels before the pen position needs 2 pixels of room. Ink that
        // starts at or after the pen position needs none, and then left is 0.
        QCOMPARE(picture.left, inkLeft < 0 ? std::ceil(-inkLeft) : 0.0);
    }
}

void TestSatz::recordsTheKerningOfEveryPair_data()
{
    QTest::addColumn<QString>("pair");
    // "To" and "AA" do not stand side by side in kernedText, although their characters occur in
    // it. The metrics have to cover the pairs of the cast characters, not just neighbours in the
    // text.
    for (const char *pair : {"AV", "VA", "AT", "Ty", "To", "Wo", "ol", "ke", "R ", " T", "AA"})
        QTest::newRow(pair) << QString::fromLatin1(pair);
}

void TestSatz::recordsTheKerningOfEveryPair()
{
    QFETCH(QString, pair);
    // The pair set by Qt's text layout as a whole, against its two characters alone.
    const QFontMetricsF measure(layoutFont());
    // What remains of the pair's width after taking off both characters alone is the kerning,
    // negative where the letters move together.
    const double expected = measure.horizontalAdvance(pair) -
                            measure.horizontalAdvance(pair.left(1)) -
                            measure.horizontalAdvance(pair.right(1));
    const Metrics metrics = readMetrics(m_folder);
    const QString key = nameOf(pair[0]) + u' ' + nameOf(pair[1]);
    // The layout measures in steps of a 64th of a pixel, so the recorded value may lie one step
    // beside the measured one.
    QVERIFY2(std::abs(metrics.kerning.value(key) - expected) <= step + 1e-9,
             qPrintable(QStringLiteral("%1: %2, not %3")
                            .arg(key)
                            .arg(metrics.kerning.value(key))
                            .arg(expected)));
    // Pairs without kerning are left out.
    QCOMPARE(metrics.kerning.contains(key), expected != 0);
}

void TestSatz::addsToTheMetricsOfAFolder()
{
    const QString folder = cast(QStringLiteral("added"), {"--zeichen", "AV"});
    QVERIFY(!folder.isEmpty());
    const Metrics before = readMetrics(folder);
    QVERIFY(before.kerning.contains(QStringLiteral("acap vcap")));
    // The second cast names only the new characters. The metrics of A and V must come from the
    // file that the first cast left in the folder.
    QVERIFY(!cast(QStringLiteral("added"), {"--zeichen", "To"}).isEmpty());
    const Metrics after = readMetrics(folder);
    for (const QString name : {"acap", "vcap", "tcap", "o"})
        QVERIFY2(after.pictures.contains(name), qPrintable(name));
    QCOMPARE(after.kerning.value(QStringLiteral("acap vcap")),
             before.kerning.value(QStringLiteral("acap vcap")));
    // Both characters of this pair are new, while the next check crosses an old one with a new
    // one. Metrics put together from two separate casts would lack the crossed pair.
    QVERIFY(after.kerning.contains(QStringLiteral("tcap o")));
    // A pair of a new character and one from before.
    QVERIFY(after.kerning.contains(QStringLiteral("tcap acap")));
    // Written as the pictures are: nothing half-written is left beside it.
    for (const QString &name : QDir(folder).entryList(QDir::Hidden | QDir::Files))
        QVERIFY2(!name.startsWith(u'.'), qPrintable(name));
}

void TestSatz::castsDenserPictures_data()
{
    QTest::addColumn<int>("density");
    QTest::newRow("2x") << 2;
    QTest::newRow("3x") << 3;
}

void TestSatz::castsDenserPictures()
{
    QFETCH(int, density);
    const QString denser = m_folder + QStringLiteral("/%1x").arg(density);
    const Metrics base = readMetrics(m_folder);
    const Metrics metrics = readMetrics(denser);
    QCOMPARE(metrics.header.value(QStringLiteral("pixelgroesse")),
             QString::number(fontSize * density));
    // Height and baseline are exact multiples of the base folder's whole pixels, not roundings of
    // their own. A height of 57 has to become 114 at 2x, or the denser picture would not fill the
    // same box.
    QCOMPARE(metrics.header.value(QStringLiteral("hoehe")).toInt(),
             base.header.value(QStringLiteral("hoehe")).toInt() * density);
    QCOMPARE(metrics.header.value(QStringLiteral("grundlinie")).toInt(),
             base.header.value(QStringLiteral("grundlinie")).toInt() * density);
    for (const QChar character : kernedText) {
        const QString name = nameOf(character) + QStringLiteral(".gif");
        // The same box, drawn at more pixels.
        QCOMPARE(gifSize(denser + u'/' + name), gifSize(m_folder + u'/' + name) * density);
        QCOMPARE(metrics.pictures.value(nameOf(character)).advance,
                 base.pictures.value(nameOf(character)).advance * density);
    }
    // Kerning grows with the density as the advances do, so that each denser folder describes its
    // own pictures.
    QCOMPARE(metrics.kerning.value(QStringLiteral("acap vcap")),
             base.kerning.value(QStringLiteral("acap vcap")) * density);
}

void TestSatz::refusesWrongDensities_data()
{
    QTest::addColumn<QString>("densities");
    // The list must contain 1, name no density twice and stay below 4. Rows that are not lists of
    // numbers are refused with the same message.
    QTest::newRow("without 1") << "2";
    QTest::newRow("twice the same") << "1,1";
    QTest::newRow("too dense") << "1,4";
    QTest::newRow("no number") << "1,zwei";
    QTest::newRow("empty") << "";
}

void TestSatz::refusesWrongDensities()
{
    QFETCH(QString, densities);
    // The rows can share one name because none of them may create the folder, as the last check
    // confirms each time.
    const QString folder = m_top.filePath(QStringLiteral("wrong-density"));
    const ProgramRun run = runProgram(giessen, {"--schrift", fontPath, "--ordner", folder,
                                                "--zeichen", "a", "--dichten", densities});
    // Status 2 stands for refused input. It differs from 3, with which ruvo-setzen --pruefen
    // reports pictures that cannot be shown.
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.startsWith("ruvo-giessen: --dichten: „" + densities.toUtf8() + "“ sind keine"),
             run.err.constData());
    QVERIFY(!QFileInfo::exists(folder));
}

void TestSatz::placesPicturesAsTheFontSetsLetters()
{
    const ProgramRun run = runProgram(setzen, {"--satz", "--ordner", m_folder, kernedText});
    QCOMPARE(run.status, 0);
    // The tags come in text order, one for each character including the blanks, so that tag i
    // belongs to character i.
    const QList<Tag> tags = tagsOf(QString::fromUtf8(run.out));
    QCOMPARE(tags.size(), kernedText.size());
    const Metrics metrics = readMetrics(m_folder);

    // Where each picture's left edge belongs: its letter's pen position, less the picture's
    // room before the advance; the row starts with the first picture.
    double pen = 0;
    double placed = 0; // where the browser puts the picture: widths and margins so far
    for (qsizetype i = 0; i < kernedText.size(); ++i) {
        const QString name = nameOf(kernedText[i]);
        const Metrics::Picture picture = metrics.pictures.value(name);
        const QSize size = gifSize(m_folder + u'/' + name + QStringLiteral(".gif"));
        QCOMPARE(tags[i].width, size.width());
        QCOMPARE(tags[i].height, size.height());
        if (i == 0) {
            // The row starts at the left edge of the first picture, so the first letter's pen
            // position lies that picture's left room further in. The first picture's ideal place
            // is thereby 0.
            pen = picture.left;
            QCOMPARE(tags[i].margin, 0.0);
        } else {
            const QString before = nameOf(kernedText[i - 1]);
            // The pen moves by the font's numbers alone, unrounded, and serves as the reference
            // for the whole line.
            pen += metrics.pictures.value(before).advance +
                   metrics.kerning.value(before + u' ' + name);
            // A picture begins where the one before it ends, moved by its own margin. Adding
            // widths and margins up repeats what the browser does, so an error in a single margin
            // would show in all later places.
            placed += tags[i - 1].width + tags[i].margin;
            const double ideal = pen - picture.left;
            // Rounded once, to the step, however long the line: no error adds up.
            QVERIFY2(std::abs(placed - ideal) <= step / 2 + 1e-9,
                     qPrintable(
                         QStringLiteral("picture %1 at %2, not %3").arg(i).arg(placed).arg(ideal)));
        }
    }
    // The kerned pairs overlap.
    QVERIFY(tags[1].margin < 0);
}

void TestSatz::roundsPositionsNotMargins()
{
    // A font whose advance lies off the layout's grid: each margin on its own would be
    // rounded by the same amount, and the error would grow with every picture.
    QVERIFY(QDir(m_top.path()).mkpath(QStringLiteral("fein")));
    // This folder holds hand-written metrics and no pictures. Writing a line needs only the
    // metrics, so the numbers can be chosen freely.
    QFile file(m_top.filePath(QStringLiteral("fein/satzdaten.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Left, advance and right add up to whole pixels as in real metrics: a has 10.3 + 0 + 0.7 =
    // 11, and b has 1 + 9.91 + 0.09 = 11.
    file.write("ruvo-satzdaten 1\npixelgroesse 20\ngrundlinie 16\nhoehe 20\n"
               "zeichen a 10.3 0 0.7\nzeichen b 9.91 1 0.09\npaar a b -0.27\n");
    // Closing writes the buffered text out before the program reads the file.
    file.close();
    const QString text = QStringLiteral("aaaaaaaaaaabababababaaaaaaaaaaaa");
    const ProgramRun run = runProgram(setzen, {"--satz", "--ordner", "fein", text}, m_top.path());
    QCOMPARE(run.status, 0);
    const QList<Tag> tags = tagsOf(QString::fromUtf8(run.out));
    QCOMPARE(tags.size(), text.size());
    // The text begins with a, whose left room is 0, so both sums start at 0 and the loop can start
    // with the second picture.
    double pen = 0;
    double placed = 0;
    // In a row of a, the exact margin is 10.3 - 11 = -0.7, or -44.8 steps. Rounded alone it would
    // be -45 each time, 0.2 steps too far, and after three pictures the place would be more than
    // half a step off. With rounded places, the first three margins are -45, -45 and -44 steps.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const bool afterA = text[i - 1] == u'a';
        pen += afterA ? 10.3 : 9.91;
        // The metrics kern only a followed by b. The pair b a has no entry and counts as 0.
        if (afterA && text[i] == u'b')
            pen -= 0.27;
        const double left = text[i] == u'b' ? 1 : 0;
        placed += tags[i - 1].width + tags[i].margin;
        QVERIFY2(
            std::abs(placed - (pen - left)) <= step / 2 + 1e-9,
            qPrintable(
                QStringLiteral("picture %1 at %2, not %3").arg(i).arg(placed).arg(pen - left)));
    }
}

void TestSatz::keepsTheLineAsItIsBesideTheSatz_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("plain") << QStringList{};
    QTest::newRow("link") << QStringList{"--link", "seite.html"};
    QTest::newRow("text alternative") << QStringList{"--alt"};
    QTest::newRow("page") << QStringList{"--seite", "--alt"};
    QTest::newRow("code page 1252") << QStringList{"--cp1252", "--link", "x"};
}

void TestSatz::keepsTheLineAsItIsBesideTheSatz()
{
    QFETCH(QStringList, options);
    // Blanks at both ends and an empty text are included, as the lines with and without --satz
    // must also agree where there is no letter or no picture at all.
    const QStringList texts{kernedText, QStringLiteral(" Tyo "), QString()};
    const ProgramRun plain =
        runProgram(setzen, QStringList{"--ordner", m_folder} + options + texts);
    const ProgramRun satz =
        runProgram(setzen, QStringList{"--satz", "--ordner", m_folder} + options + texts);
    QCOMPARE(satz.status, 0);
    // Makes sure that --satz added something. Otherwise the comparison below would hold even if
    // the option did nothing.
    QVERIFY(satz.out != plain.out);
    // Latin-1 turns each byte into one character, so the comparison stays exact for output that is
    // not UTF-8, as with --cp1252.
    QCOMPARE(withoutSatz(QString::fromLatin1(satz.out)), QString::fromLatin1(plain.out));
}

void TestSatz::setsEachPairAsAloneInLinesOfAnyLength_data()
{
    QTest::addColumn<int>("repeats");
    QTest::addColumn<QStringList>("options");
    // kernedText has 16 characters, so the rows give lines of 16, 1,600 and 48,000 pictures.
    QTest::newRow("short line") << 1 << QStringList{};
    QTest::newRow("line of many pictures") << 100 << QStringList{};
    QTest::newRow("line larger than the output's buffer") << 3000 << QStringList{};
    QTest::newRow("line larger than the buffer, with alt") << 3000 << QStringList{"--alt"};
}

void TestSatz::setsEachPairAsAloneInLinesOfAnyLength()
{
    // Every picture's tag after the first depends on its pair alone: the same as in a line
    // of just that pair, wherever in a line of any length it stands.
    QFETCH(int, repeats);
    QFETCH(QStringList, options);
    const QString text = kernedText.repeated(repeats);
    QStringList pairs;
    for (qsizetype i = 1; i < kernedText.size(); ++i)
        pairs.append(kernedText.mid(i - 1, 2));
    // Where two copies of the text meet, "e" is followed by "A". This pair occurs only in the
    // repeated lines, and without it the lookup below would find nothing for it.
    pairs.append(kernedText.right(1) + kernedText.left(1));
    // The line comes first, where its pairs are new, and again once they are all known.
    const ProgramRun run =
        runProgram(setzen, QStringList{"--satz", "--ordner", m_folder} + options +
                               QStringList{text} + pairs + QStringList{text});
    QCOMPARE(run.status, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    // The 16 pair lines, the long line twice, and the empty piece that split leaves after the last
    // line end: 19 in all.
    QCOMPARE(lines.size(), pairs.size() + 3);
    static const QRegularExpression tagPattern(QStringLiteral("<img [^>]*>"));
    QHash<QString, QString> tagOfPair;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        QStringList tags;
        for (const QRegularExpressionMatch &match :
             tagPattern.globalMatch(QString::fromUtf8(lines[i + 1])))
            tags.append(match.captured());
        QCOMPARE(tags.size(), 2);
        // The first tag of a pair line starts a row and has no margin, so the second one is what a
        // longer line must repeat.
        tagOfPair.insert(pairs[i], tags[1]);
    }
    // The long line stands at index 0 and again after the pair lines, at index 17.
    for (const qsizetype at : {qsizetype(0), pairs.size() + 1}) {
        const QString line = QString::fromUtf8(lines[at]);
        qsizetype i = 0;
        for (const QRegularExpressionMatch &match : tagPattern.globalMatch(line)) {
            if (i > 0)
                QCOMPARE(match.captured(), tagOfPair.value(text.mid(i - 1, 2)));
            ++i;
        }
        // The loop compares only the tags it finds. Counting them shows that none is missing from
        // the line.
        QCOMPARE(i, text.size());
        QVERIFY(line.startsWith(QStringLiteral("<p><img ")));
    }
}

void TestSatz::setsLongerTagsLaterInALine()
{
    // A picture without denser ones has a much shorter tag than one with them: a line
    // whose later pairs are longer than all before them sets them as alone all the same.
    const QString folder = QStringLiteral("teils-dichter-in-einem-ordner-langen-namens");
    QVERIFY(!cast(folder, {"--zeichen", "ab"}).isEmpty());
    // Now "a" has a picture at 2x and "b" has none, so tags for a carry a srcset and tags for b do
    // not.
    QVERIFY(!cast(folder, {"--zeichen", "a", "--dichten", "1,2"}).isEmpty());
    const ProgramRun run = runProgram(
        setzen, {"--satz", "--ordner", folder, "bbabbab", "bb", "ba", "ab"}, m_top.path());
    QCOMPARE(run.status, 0);
    static const QRegularExpression tagPattern(QStringLiteral("<img [^>]*>"));
    QList<QStringList> lines;
    for (const QByteArray &line : run.out.split('\n')) {
        QStringList tags;
        for (const QRegularExpressionMatch &match : tagPattern.globalMatch(QString::fromUtf8(line)))
            tags.append(match.captured());
        lines.append(tags);
    }
    // Four lines and the empty piece after the last line end.
    QCOMPARE(lines.size(), 5);
    const QStringList &tags = lines[0];
    QCOMPARE(tags.size(), 7);
    const QString bb = lines[1].value(1);
    const QString ba = lines[2].value(1);
    const QString ab = lines[3].value(1);
    // Checks the premise of the test: the folder's long name stands a second time in the srcset,
    // which makes the tag for a much longer than the one for b.
    QVERIFY(ba.size() > bb.size() + 32);
    // "bbabbab" consists of the pairs bb, ba, ab, bb, ba and ab. The long tag for a therefore
    // first comes up after only short ones have been written.
    QCOMPARE(tags.mid(1), (QStringList{bb, ba, ab, bb, ba, ab}));
}

void TestSatz::namesDenserPicturesWhereTheyAreCast()
{
    const QString folder = cast(QStringLiteral("partly"), {"--zeichen", "Ab"});
    // Adds the denser picture for A alone, so the same folder has one character with and one
    // without.
    QVERIFY(!cast(QStringLiteral("partly"), {"--zeichen", "A", "--dichten", "1,2"}).isEmpty());
    const ProgramRun run = runProgram(setzen, {"--satz", "--ordner", "partly", "Ab"}, m_top.path());
    QCOMPARE(run.status, 0);
    const QList<Tag> tags = tagsOf(QString::fromUtf8(run.out));
    QCOMPARE(tags.size(), 2);
    QCOMPARE(tags[0].srcset, QStringLiteral("partly/2x/acap.gif 2x"));
    QCOMPARE(tags[1].srcset, QString());

    // A srcset splits at blanks: there a blank of the folder is written as a browser asks.
    QVERIFY(!cast(QStringLiteral("mit blank"), {"--zeichen", "A", "--dichten", "1,2"}).isEmpty());
    const ProgramRun blank =
        runProgram(setzen, {"--satz", "--ordner", "mit blank", "A"}, m_top.path());
    const Tag spaced = tagsOf(QString::fromUtf8(blank.out)).value(0);
    // In src the blank may stand, as that attribute holds a single address. Only the list in
    // srcset has to encode it.
    QCOMPARE(spaced.src, QStringLiteral("mit blank/acap.gif"));
    QCOMPARE(spaced.srcset, QStringLiteral("mit%20blank/2x/acap.gif 2x"));

    // With densities 1, 2 and 3 the srcset lists only the last two, because src already names the
    // picture at 1x.
    const ProgramRun all = runProgram(setzen, {"--satz", "--ordner", m_folder, "A"});
    QCOMPARE(tagsOf(QString::fromUtf8(all.out)).value(0).srcset,
             QStringLiteral("%1/2x/acap.gif 2x, %1/3x/acap.gif 3x").arg(m_folder));
}

void TestSatz::encodesEveryAddressWithKodieren()
{
    // "%" and "<" stand as they are in the plain line; encoded, in src and srcset alike.
    QVERIFY(!cast(QStringLiteral("kodiert"), {"--zeichen", "%<", "--dichten", "1,2"}).isEmpty());
    const ProgramRun run =
        runProgram(setzen, {"--satz", "--kodieren", "--ordner", "kodiert", "%<"}, m_top.path());
    QCOMPARE(run.status, 0);
    const QList<Tag> tags = tagsOf(QString::fromUtf8(run.out));
    QCOMPARE(tags.size(), 2);
    // The percent sign is encoded to %25, since a browser would otherwise take it and the next two
    // characters for one encoded byte.
    QCOMPARE(tags[0].src, QStringLiteral("kodiert/%25.gif"));
    QCOMPARE(tags[0].srcset, QStringLiteral("kodiert/2x/%25.gif 2x"));
    QCOMPARE(tags[1].src, QStringLiteral("kodiert/%3C.gif"));
    QCOMPARE(tags[1].srcset, QStringLiteral("kodiert/2x/%3C.gif 2x"));

    // Beside the satz, the line is the encoded line of ruvo-setzen --kodieren.
    const ProgramRun plain =
        runProgram(setzen, {"--kodieren", "--ordner", "kodiert", "%<"}, m_top.path());
    // Taking out the added attributes has to leave the plain encoded line exactly, which shows
    // that --satz does not change how src is encoded.
    QCOMPARE(withoutSatz(QString::fromLatin1(run.out)), QString::fromLatin1(plain.out));
}

void TestSatz::readsMetricsOfAWebFolderFromItsCopy()
{
    const QString web = QStringLiteral("https://www.example.org/zeichen");
    const ProgramRun run =
        runProgram(setzen, {"--satz", "--ordner", web, "--satzdaten", m_folder, "AV"});
    QCOMPARE(run.status, 0);
    const ProgramRun local = runProgram(setzen, {"--satz", "--ordner", m_folder, "AV"});
    // The copy supplies the numbers and also the knowledge of which denser pictures exist, while
    // src and srcset name the web folder. Replacing the folder in the local line is therefore the
    // only difference allowed.
    QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(local.out).replace(m_folder, web));
}

void TestSatz::refusesWithoutMetrics_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder without metrics")
        << QStringList{"--satz", "--ordner", "leer", "a"} << 2
        << "In „leer“ gibt es keine Satzdaten („satzdaten.txt“), die --satz braucht; "
           "ruvo-giessen schreibt sie mit jedem Guss.";
    QTest::newRow("web folder without a copy")
        << QStringList{"--satz", "--ordner", "http://www.example.org/z", "a"} << 2
        << "--satz braucht die Satzdaten des Ordners, und „http://www.example.org/z“ ist eine "
           "Webadresse: --satzdaten ORDNER nennt eine Kopie auf diesem Rechner.";
    QTest::newRow("metrics of another version")
        << QStringList{"--satz", "--ordner", "neu", "a"} << 2
        << "„neu/satzdaten.txt“ sind keine lesbaren Satzdaten: Zeile 1: Satzdaten einer "
           "anderen Fassung („2“).";
    // The metrics are readable here and merely lack one character. That gives status 1, while
    // missing or unreadable metrics give 2.
    QTest::newRow("character without metrics")
        << QStringList{"--satz", "--ordner", "zeichen", "Az"} << 1
        << "„z“ (U+007A) hat keine Satzdaten; ruvo-giessen --zeichen gießt es nach.";
    QTest::newRow("character the folder's file system could not hold")
        << QStringList{"--satz", "--ordner", "eng", "aÀ"} << 1
        << "„À“ (U+00C0) hat keine Satzdaten: Der Ordner der Satzdaten kann sein Bild nicht "
           "halten, da sein Dateisystem den Namen nicht von einem anderen unterscheidet oder ihn "
           "verbietet. Die Satzdaten eines vollständigen Ordners hat das Archiv von "
           "ruvo-giessen --zip; nennen Sie den entpackten Ordner mit --satzdaten.";
    QTest::newRow("metrics without the satz")
        << QStringList{"--satzdaten", "zeichen", "a"} << 2 << "--satzdaten gibt es nur mit --satz.";
}

// The folders are set up again for each row, whether the row uses them or not. That does no harm,
// since mkpath accepts an existing folder and opening for writing empties the old file.
void TestSatz::refusesWithoutMetrics()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    QVERIFY(QDir(m_top.path()).mkpath(QStringLiteral("leer")));
    QVERIFY(QDir(m_top.path()).mkpath(QStringLiteral("neu")));
    QFile future(m_top.filePath(QStringLiteral("neu/satzdaten.txt")));
    QVERIFY(future.open(QIODevice::WriteOnly));
    future.write("ruvo-satzdaten 2\n");
    future.close();
    // Cast where À and à are one name: À left out, and recorded so.
    QVERIFY(QDir(m_top.path()).mkpath(QStringLiteral("eng")));
    QFile narrow(m_top.filePath(QStringLiteral("eng/satzdaten.txt")));
    QVERIFY(narrow.open(QIODevice::WriteOnly));
    // The "ausgelassen" line records that À was left out. That sets it apart from the "z" of
    // another row, which the metrics do not mention at all, and leads to a different message.
    narrow.write("ruvo-satzdaten 1\npixelgroesse 20\nhoehe 24\nzeichen a 10 0 0\n"
                 "zeichen à 10 0 0\nausgelassen À grossklein\n");
    narrow.close();

    const ProgramRun run = runProgram(setzen, arguments, m_top.path());
    QCOMPARE(run.status, status);
    QVERIFY2(QString::fromUtf8(run.err).startsWith(QStringLiteral("ruvo-setzen: ") + message),
             run.err.constData());
}

void TestSatz::refusesHostileMetrics_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("entries"); // after a header of size 24
    QTest::addColumn<QString>("why");

    QTest::newRow("link to an endless device")
        << "link /dev/zero" << QByteArray() << QString(expected::metricsAreALink);
    // The target is the valid metrics file that initTestCase had cast. The refusal thus rests on
    // the entry being a link, not on what it leads to.
    QTest::newRow("link out of the folder")
        << "link ../zeichen/satzdaten.txt" << QByteArray() << QString(expected::metricsAreALink);
    QTest::newRow("named pipe") << "fifo" << QByteArray() << QString(expected::metricsAreNoFile);
    QTest::newRow("sparse file of 2 GB")
        << "sparse" << QByteArray() << QString(expected::metricsTooLarge);
    // The number holds a letter O in place of a zero. A reader that stopped at the first wrong
    // character would take it for 1.
    QTest::newRow("damaged entry") << "file" << QByteArray("zeichen a 1O.5 0 0\n")
                                   << "Zeile 5 („zeichen a 1O.5 0 0“): unlesbares Zeichen.";
    QTest::newRow("negative advance")
        << "file" << QByteArray("zeichen a -20 0 0\n")
        << "Zeile 5 („zeichen a -20 0 0“): „-20“ liegt außerhalb dessen, was eine Schrift bei "
           "Pixelgröße 24 geben kann.";
    // Above 2,147,483,647, the largest 32-bit signed integer, so the width could not be kept in an
    // int.
    QTest::newRow("width beyond an integer")
        << "file" << QByteArray("zeichen a 10 0 3000000000\n")
        << "Zeile 5 („zeichen a 10 0 3000000000“): „3000000000“ liegt außerhalb dessen, was "
           "eine Schrift bei Pixelgröße 24 geben kann.";
    QTest::newRow("advance beyond a double's integers")
        << "file" << QByteArray("zeichen a 1e300 0 0\n")
        << "Zeile 5 („zeichen a 1e300 0 0“): „1e300“ liegt außerhalb dessen, was eine Schrift "
           "bei Pixelgröße 24 geben kann.";
    // The number is minus 2 to the 57th power. Counted in 64ths of a pixel it would be minus 2 to
    // the 63rd, the lowest 64-bit integer.
    QTest::newRow("kerning beyond reach")
        << "file" << QByteArray("zeichen a 10 0 0\npaar a a -144115188075855872\n")
        << "Zeile 6 („paar a a -144115188075855872“): „-144115188075855872“ liegt außerhalb "
           "dessen, was eine Schrift bei Pixelgröße 24 geben kann.";
    QTest::newRow("height beyond reach")
        << "height 1e10" << QByteArray()
        << "Zeile 4 („hoehe 1e10“): „1e10“ liegt außerhalb dessen, was eine Schrift bei "
           "Pixelgröße 24 geben kann.";
    // The message quotes the damaged line, but control bytes must appear spelled out as \x1B and
    // \x07. Written raw, they would act on the terminal that shows the message.
    QTest::newRow("terminal escapes")
        << "file" << QByteArray("zeichen a \x1b]0;x\x07\x1b[2J 0 0\n")
        << "Zeile 5 („zeichen a \\x1B]0;x\\x07\\x1B[2J 0 0“): unlesbares Zeichen.";
}

void TestSatz::refusesHostileMetrics()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, entries);
    QFETCH(QString, why);
    // Each row gets a folder of its own, named after its tag with hyphens for blanks, so that no
    // entry meets the link or pipe of another row.
    const QString name =
        QStringLiteral("feindlich-%1").arg(QTest::currentDataTag()).replace(u' ', u'-');
    QVERIFY(QDir(m_top.path()).mkpath(name));
    const QString path = m_top.filePath(name + QStringLiteral("/satzdaten.txt"));
    const QByteArray header = "ruvo-satzdaten 1\npixelgroesse 24\ngrundlinie 20\n";
    QVERIFY(placeHostileFile(
        path, kind,
        header + (kind == QStringLiteral("height 1e10") ? "hoehe 1e10\n" : "hoehe 29\n") +
            entries));
    const ProgramRun run =
        runWithinMemory(setzen, {"--satz", "--ordner", name, "aa"}, m_top.path());
    // The whole error output is compared, line end included, so exactly one message may appear and
    // nothing beside it.
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("ruvo-setzen: „%1/satzdaten.txt“ sind keine lesbaren Satzdaten: %2\n")
                 .arg(name, why));
    QCOMPARE(run.status, 2);
    // The metrics are refused before any part of a line is written.
    QCOMPARE(run.out, QByteArray());
}

void TestSatz::checksTheDenserPictures()
{
    const QString folder =
        cast(QStringLiteral("checked"), {"--zeichen", "Tor", "--dichten", "1,2"});
    QVERIFY(!folder.isEmpty());
    // Only the denser picture goes. The one at 1x stays, so the two checks below differ solely in
    // whether --satz makes the line name the picture at 2x.
    QVERIFY(QFile::remove(folder + QStringLiteral("/2x/o.gif")));
    const ProgramRun plain =
        runProgram(setzen, {"--pruefen", "--ordner", "checked", "Tor"}, m_top.path());
    QCOMPARE(plain.out, QByteArray());
    QCOMPARE(plain.status, 0);
    const ProgramRun satz =
        runProgram(setzen, {"--pruefen", "--satz", "--ordner", "checked", "Tor"}, m_top.path());
    QCOMPARE(satz.out, QByteArray("checked/2x/o.gif\n"));
    // Status 3 tells a script that pictures are missing, and standard output names them one on a
    // line.
    QCOMPARE(satz.status, 3);
}

void TestSatz::warnsOncePerCharacterInEveryFolder_data()
{
    QTest::addColumn<QStringList>("castWith");
    QTest::addColumn<QString>("summary");

    // The pictures of "a" and "%" at each density.
    QTest::newRow("densities 1, 2 and 3")
        << QStringList{"--dichten", "1,2,3"} << "6 Bilder gefragt, 6 gefunden; 1 Warnung.";
    // An empty summary marks the row whose count cannot be stated beforehand. The test then
    // compares only the two numbers of the summary with each other.
    QTest::newRow("densities 1 and 2, and the offsets")
        << QStringList{"--dichten", "1,2", "--versatz"} << QString();
}

void TestSatz::warnsOncePerCharacterInEveryFolder()
{
    QFETCH(QStringList, castWith);
    QFETCH(QString, summary);

    const QString name = QStringLiteral("prozent-") + QTest::currentDataTag();
    QVERIFY(!cast(name, QStringList{"--zeichen", "a%"} + castWith).isEmpty());
    const QString warning = QStringLiteral("Warnung zu „%“ (U+0025): strenge Webserver lehnen ein "
                                           "„%“ ohne zwei Hexziffern ab\n");
    const QString hash = QStringLiteral("„#“ (U+0023) kann kein Browser zeigen: der Browser liest "
                                        "alles ab „#“ als Sprungmarke und lädt den Ordner\n");
    // However the "%" fall on the offsets, the folder itself among them or not.
    for (const QStringList &texts :
         {QStringList{"a%a%", "%a%"}, QStringList{"a%a%a%"}, QStringList{"aa%", "a%a"}}) {
        // Each round spreads the "%" differently over the line, so it may fall on other offsets
        // and come from other folders. One warning has to remain in every case.
        const ProgramRun check = runProgram(
            setzen, QStringList{"--pruefen", "--satz", "--ordner", name} + texts, m_top.path());
        QCOMPARE(QString::fromUtf8(check.out), warning);
        QCOMPARE(check.status, 0);
        const CheckErrors errors = checkErrors(check.err);
        QCOMPARE(errors.before, QString());
        // The pattern for this case uses a back reference: the number of pictures found must
        // repeat the number asked for, whatever it is.
        if (summary.isEmpty()) {
            // Which offsets' pictures the lines take depends on the font: all are found.
            QVERIFY2(QRegularExpression(QStringLiteral("^ruvo-setzen: (\\d+) Bilder gefragt, "
                                                       "\\1 gefunden; 1 Warnung\\.\n$"))
                         .match(errors.summary)
                         .hasMatch(),
                     qPrintable(errors.summary));
        } else {
            QCOMPARE(errors.summary, "ruvo-setzen: " + summary + u'\n');
        }
    }
    // A character that cannot show is named once too, and makes the status 3.
    const ProgramRun check = runProgram(
        setzen, {"--pruefen", "--satz", "--ordner", name, "a#a#%a%", "#a"}, m_top.path());
    QCOMPARE(QString::fromUtf8(check.out), hash + warning);
    // The "%" alone is only warned about and leaves the status at 0, as the loop above shows. It
    // is the "#" that raises it.
    QCOMPARE(check.status, 3);
}

namespace {

// The quarter-pixel offset of the folder a tag's picture comes from: "v1" to "v3", or 0.
int offsetOf(const QString &src)
{
    // The offset folder must hold the picture directly. "/v2/a.gif" gives 2, while "/v2/2x/a.gif"
    // or a folder whose name merely starts with v gives 0.
    static const QRegularExpression offsetPattern(QStringLiteral("/v([1-3])/[^/]*$"));
    const QRegularExpressionMatch match = offsetPattern.match(src);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

void TestSatz::castsOffsetPictures_data()
{
    QTest::addColumn<int>("offset");
    QTest::newRow("a quarter pixel") << 1;
    QTest::newRow("half a pixel") << 2;
    QTest::newRow("three quarters of a pixel") << 3;
}

void TestSatz::castsOffsetPictures()
{
    QFETCH(int, offset);
    const QString folder = m_offsetFolder + QStringLiteral("/v%1").arg(offset);
    const Metrics base = readMetrics(m_offsetFolder);
    const Metrics metrics = readMetrics(folder);
    // Size, baseline, height and kerning are the same at every offset. Only the room around each
    // letter changes, so a line can mix pictures from the four folders.
    QCOMPARE(metrics.header, base.header);
    QCOMPARE(metrics.kerning, base.kerning);
    for (const QChar character : kernedText) {
        const QString name = nameOf(character);
        const Metrics::Picture own = base.pictures.value(name);
        const Metrics::Picture picture = metrics.pictures.value(name);
        QCOMPARE(picture.advance, own.advance);
        // The letter stands that much further into its picture, which widens where the
        // ink needs it.
        QCOMPARE(picture.left, own.left + offset / 4.0);
        const QSize size = gifSize(folder + u'/' + name + QStringLiteral(".gif"));
        const QSize ownSize = gifSize(m_offsetFolder + u'/' + name + QStringLiteral(".gif"));
        // The parts must again add up to whole pixels. What the shift adds on the left is taken
        // from the right, or the picture gets wider.
        QCOMPARE(std::lround(picture.left + picture.advance + picture.right), size.width());
        QCOMPARE(size.height(), ownSize.height());
        // The shift is less than a pixel, so a single further column is enough to hold it.
        QVERIFY2(size.width() - ownSize.width() >= 0 && size.width() - ownSize.width() <= 1,
                 qPrintable(name));
        // Each offset folder has its denser pictures inside it, as in v1/2x, and these double the
        // size of the shifted picture, not that of the folder's own.
        QCOMPARE(gifSize(folder + QStringLiteral("/2x/") + name + QStringLiteral(".gif")),
                 size * 2);
    }
}

void TestSatz::placesOffsetPicturesAtWholePixels()
{
    // The 320 pictures give the letters enough different fractions for all four offsets to occur,
    // which the last check demands.
    const QString text = kernedText.repeated(20);
    const ProgramRun run = runProgram(setzen, {"--satz", "--ordner", m_offsetFolder, text});
    QCOMPARE(run.status, 0);
    const QList<Tag> tags = tagsOf(QString::fromUtf8(run.out));
    QCOMPARE(tags.size(), text.size());
    const Metrics metrics = readMetrics(m_offsetFolder);
    QSet<int> offsets;
    double pen = 0;
    long placed = 0; // whole pixels, as the browser puts the pictures
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString name = nameOf(text[i]);
        const int offset = offsetOf(tags[i].src);
        offsets.insert(offset);
        // Offset 0 is the folder itself, with no folder v0.
        const QString folder =
            offset == 0 ? m_offsetFolder : m_offsetFolder + QStringLiteral("/v%1").arg(offset);
        QCOMPARE(tags[i].src, folder + u'/' + name + QStringLiteral(".gif"));
        QCOMPARE(tags[i].srcset,
                 folder + QStringLiteral("/2x/") + name + QStringLiteral(".gif 2x"));
        QCOMPARE(QSize(tags[i].width, tags[i].height),
                 gifSize(folder + u'/' + name + QStringLiteral(".gif")));
        // Margins are whole pixels, since the fraction is already drawn into the picture. This
        // also makes the conversion to long further down exact.
        QCOMPARE(tags[i].margin, std::round(tags[i].margin));
        // Taken from the folder's own metrics. The shifted picture has offset / 4 more room on its
        // left, which is why that share is added to the place below and not taken from the pen.
        const double left = metrics.pictures.value(name).left;
        if (i == 0) {
            pen = left;
            // The first picture defines where the row starts, so it needs neither shift nor
            // margin.
            QCOMPARE(offset, 0);
            QCOMPARE(tags[i].margin, 0.0);
            continue;
        }
        const QString before = nameOf(text[i - 1]);
        pen += metrics.pictures.value(before).advance + metrics.kerning.value(before + u' ' + name);
        placed += tags[i - 1].width + long(tags[i].margin);
        // The letter at its quarter pixel, rounded once however long the line.
        const double ideal = pen - left;
        // Half of a quarter pixel is the most that rounding may cost. An ideal place of 30.30
        // becomes 30 with offset 1, and 30.90 becomes 31 with offset 0.
        QVERIFY2(std::abs(placed + offset / 4.0 - ideal) <= 1.0 / 8 + 1e-9,
                 qPrintable(QStringLiteral("picture %1 at %2 + %3/4, not %4")
                                .arg(i)
                                .arg(placed)
                                .arg(offset)
                                .arg(ideal)));
    }
    // Offsets 0 to 3 have all been used. If the program kept to fewer folders, the tolerance above
    // might still hold by chance for some letters.
    QCOMPARE(offsets.size(), 4);
}

void TestSatz::setsOffsetLinesAlikeInEveryLength()
{
    // A line's pictures depend on those before them alone: a short line is the start of a
    // longer one, whether the line fits the output's buffer or not, with alt or without.
    for (const QStringList &options : {QStringList{}, QStringList{"--alt"}}) {
        const QString text = kernedText.repeated(3000);
        const ProgramRun run = runProgram(
            setzen, QStringList{"--satz", "--ordner", m_offsetFolder} + options +
                        QStringList{text, kernedText.repeated(7), kernedText.repeated(3)});
        QCOMPARE(run.status, 0);
        static const QRegularExpression tagPattern(QStringLiteral("<img [^>]*>"));
        QList<QStringList> lines;
        for (const QByteArray &line : run.out.split('\n')) {
            // The text alternatives are cut out before comparing, because one picture carries the
            // whole text of its line, and that differs between lines of different length.
            QStringList tags;
            for (const QRegularExpressionMatch &match :
                 tagPattern.globalMatch(QString::fromUtf8(line)))
                tags.append(
                    match.captured().remove(QRegularExpression(QStringLiteral(" alt=\"[^\"]*\""))));
            lines.append(tags);
        }
        // Three lines and the empty piece after the last line end.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0].size(), text.size());
        // The lines hold 48,000, 112 and 48 pictures. Each shorter one must equal the beginning of
        // the next longer one, tag for tag.
        QCOMPARE(lines[1], lines[0].mid(0, lines[1].size()));
        QCOMPARE(lines[2], lines[1].mid(0, lines[2].size()));
    }
}

void TestSatz::takesTheFolderOwnPictureWhereAnOffsetLacksIt()
{
    // Cast later without offsets: "T" and "o" have only the folder's own pictures.
    const QString folder = cast(QStringLiteral("teils-versetzt"), {"--zeichen", "AV", "--versatz"});
    QVERIFY(!folder.isEmpty());
    // The same folder, this time without --versatz, so the new letters get no pictures in v1 to
    // v3.
    QVERIFY(!cast(QStringLiteral("teils-versetzt"), {"--zeichen", "To"}).isEmpty());
    const QString text = QStringLiteral("AVToAVTo");
    const ProgramRun run = runProgram(setzen, {"--satz", "--ordner", folder, text});
    QCOMPARE(run.status, 0);
    const QList<Tag> tags = tagsOf(QString::fromUtf8(run.out));
    QCOMPARE(tags.size(), text.size());
    const Metrics metrics = readMetrics(folder);
    double pen = 0;
    long placed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString name = nameOf(text[i]);
        const int offset = offsetOf(tags[i].src);
        // A line that named an offset picture for one of these letters would point to a file that
        // does not exist.
        if (text[i] == u'T' || text[i] == u'o')
            QCOMPARE(offset, 0);
        QCOMPARE(tags[i].margin, std::round(tags[i].margin));
        const double left = metrics.pictures.value(name).left;
        if (i == 0) {
            pen = left;
            continue;
        }
        const QString before = nameOf(text[i - 1]);
        // The pen goes on with exact numbers, so the coarser rounding of one letter is not handed
        // on to those after it.
        pen += metrics.pictures.value(before).advance + metrics.kerning.value(before + u' ' + name);
        // A letter without offset pictures can stand only at a whole pixel, up to half a pixel
        // from its ideal place. The check below therefore allows four times the tolerance of a
        // folder with all offsets.
        placed += tags[i - 1].width + long(tags[i].margin);
        // At its nearest whole pixel, then.
        QVERIFY2(std::abs(placed + offset / 4.0 - (pen - left)) <= 0.5 + 1e-9,
                 qPrintable(QStringLiteral("picture %1").arg(i)));
    }
}

void TestSatz::combinesOffsetPicturesWithTheLineOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("plain") << QStringList{};
    QTest::newRow("link") << QStringList{"--link", "seite.html"};
    QTest::newRow("text alternative") << QStringList{"--alt"};
    QTest::newRow("page") << QStringList{"--seite", "--alt"};
    QTest::newRow("code page 1252") << QStringList{"--cp1252", "--link", "x"};
    QTest::newRow("encoded addresses") << QStringList{"--kodieren", "--alt"};
}

void TestSatz::combinesOffsetPicturesWithTheLineOptions()
{
    QFETCH(QStringList, options);
    // In a folder whose name a browser needs encoded.
    const QString folder = QStringLiteral("versetzt 100%");
    QVERIFY(!cast(folder, {"--zeichen", "AVATAR Tyo", "--dichten", "1,2", "--versatz"}).isEmpty());
    const QStringList texts{QStringLiteral("AVATAR Tyo"), QStringLiteral(" Tyo "), QString()};
    const ProgramRun plain =
        runProgram(setzen, QStringList{"--ordner", folder} + options + texts, m_top.path());
    const ProgramRun satz = runProgram(
        setzen, QStringList{"--satz", "--ordner", folder} + options + texts, m_top.path());
    QCOMPARE(satz.status, 0);
    QString line = QString::fromLatin1(satz.out);
    // Shows that at least one picture comes from an offset folder. The replacement below would
    // otherwise have nothing to prove.
    QVERIFY(line.contains(QStringLiteral("/v")));
    // Takes the offset folder out of src only: "/v2/acap.gif" up to its closing quote becomes
    // "/acap.gif". In srcset another folder follows the offset, so the pattern does not match, and
    // withoutSatz removes that attribute whole.
    static const QRegularExpression offset(QStringLiteral("/v[1-3](/[^/\"]*\")"));
    QCOMPARE(withoutSatz(line.replace(offset, QStringLiteral("\\1"))),
             QString::fromLatin1(plain.out));
}

void TestSatz::checksTheOffsetPicturesTheLineNames()
{
    const QString folder =
        cast(QStringLiteral("checked-v"), {"--zeichen", "Tor", "--dichten", "1,2", "--versatz"});
    QVERIFY(!folder.isEmpty());
    const ProgramRun line =
        runProgram(setzen, {"--satz", "--ordner", "checked-v", "Tor"}, m_top.path());
    const QList<Tag> tags = tagsOf(QString::fromUtf8(line.out));
    QCOMPARE(tags.size(), 3);
    // A picture at an offset, its denser one, and its own picture that the line passes by.
    const auto shifted = std::find_if(tags.begin(), tags.end(),
                                      [](const Tag &tag) { return offsetOf(tag.src) != 0; });
    // The rest of the test needs a picture that stands at an offset. Should the font place T, o
    // and r otherwise, it stops here and not at a misleading comparison.
    QVERIFY(shifted != tags.end());
    // Cuts the address off before the blank, so that "checked-v/v1/2x/o.gif 2x" leaves only the
    // path to remove.
    const QString denser = shifted->srcset.section(u' ', 0, 0);
    const QString own = QStringLiteral("checked-v/") + shifted->src.section(u'/', -1);
    // Three files are removed but only two are expected in the report, because the line does not
    // name the letter's own picture.
    for (const QString &path : {shifted->src, denser, own})
        QVERIFY(QFile::remove(m_top.filePath(path)));
    const ProgramRun satz =
        runProgram(setzen, {"--pruefen", "--satz", "--ordner", "checked-v", "Tor"}, m_top.path());
    QStringList missing = QString::fromUtf8(satz.out).split(u'\n', Qt::SkipEmptyParts);
    // Both lists are sorted, so the test does not fix the order in which the program reports
    // missing pictures.
    missing.sort();
    QStringList expected{shifted->src, denser};
    expected.sort();
    QCOMPARE(missing, expected);
    QCOMPARE(satz.status, 3);
}

namespace {

// A line in a form of --woerter or --einpassen, taken apart: each picture's tag, where its
// left edge stands along the row (widths, margins and the blanks between the groups so
// far, in pixels), and the text of each group, by the pictures' names.
struct FormedLine
{
    QStringList tags;
    // Left edges in pixels from the start of the row, one for each entry in tags.
    QList<double> positions;
    QStringList groups;
    QList<double> groupWidths;
    // The opening span that carries the row's word spacing or font size.
    // fitsTheLineByItsWidestWord reads the font size from it.
    QString rowOpening;
};

// Walks through the line's tags once from left to right and keeps a pen as a browser would. Tags
// that move nothing are ignored, and pictures outside any group are recorded without a name.
FormedLine takeApart(const QString &line)
{
    // The small blank between two groups is matched as one piece with its closing tag. Its
    // "</span>" therefore never reaches the branch that ends a group.
    static const QRegularExpression piece(QStringLiteral(
        "<img [^>]*>|<span style=\"white-space:nowrap\">|</span>|"
        "<span style=\"font-size:0\"><wbr> </span>|<span style=\"(word-spacing|font-size:min)"
        "[^\"]*\">"));
    static const QRegularExpression number(QStringLiteral("(-?\\d+(\\.\\d+)?)(px|em)"));
    static const QRegularExpression name(QStringLiteral("/([a-z]+)\\.gif\""));
    FormedLine formed;
    double pen = 0;
    double blank = 0;
    // Below zero while no group is open. A closing tag is then taken for that of the row and
    // changes nothing.
    double groupStart = -1;
    const auto pixels = [](const QRegularExpressionMatch &match) {
        // Fitted lines give sizes in em, where one em stands for 100 pixels of the cast size:
        // 0.48em reads as 48. Lines in px and in em can so be compared with the same numbers.
        return match.captured(1).toDouble() * (match.captured(3) == u"em" ? 100 : 1);
    };
    for (const QRegularExpressionMatch &match : piece.globalMatch(line)) {
        const QString tag = match.captured();
        if (tag.startsWith(u"<span style=\"white-space")) {
            formed.groups.append(QString());
            groupStart = pen;
        } else if (tag == u"</span>" && groupStart >= 0) {
            formed.groupWidths.append(pen - groupStart);
            groupStart = -1;
        } else if (tag.startsWith(u"<span style=\"font-size:0")) {
            // The gap between groups has the width of the row's word spacing and is no part of
            // either group's width.
            pen += blank;
        } else if (tag.startsWith(u"<span style=\"")) {
            formed.rowOpening = tag;
            // The search starts at the word spacing, because a fitted row has its font size in the
            // same attribute, with a px number of its own.
            const qsizetype at = tag.indexOf(u"word-spacing:");
            blank = pixels(number.match(tag, at));
        } else if (tag.startsWith(u"<img")) {
            static const QRegularExpression margin(QStringLiteral("margin-left:([^;\"]*)"));
            static const QRegularExpression width(QStringLiteral(" width=\"(\\d+)\""));
            // The margin is added before the place is noted and the width after it, since a margin
            // moves the picture itself while its width moves only what follows.
            if (const QRegularExpressionMatch found = margin.match(tag); found.hasMatch())
                pen += pixels(number.match(found.captured(1)));
            formed.positions.append(pen);
            pen += width.match(tag).captured(1).toDouble();
            formed.tags.append(tag);
            if (!formed.groups.isEmpty())
                formed.groups.last() += name.match(tag).captured(1) + u' ';
        }
    }
    return formed;
}

} // namespace

void TestSatz::keepsWordsWholeWherePicturesStandAsInTheLine_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("options");
    // Two folders, two forms and two sets of options make eight rows. The form has to be first in
    // the options, as the test drops the first one to get the plain line.
    for (const QString &folder : {QStringLiteral("zeichen"), QStringLiteral("versetzt")}) {
        for (const QString &form : {QStringLiteral("--woerter"), QStringLiteral("--einpassen")}) {
            QTest::addRow("%s %s", qPrintable(folder), qPrintable(form))
                << folder << QStringList{form};
            QTest::addRow("%s %s, link and alt", qPrintable(folder), qPrintable(form))
                << folder << QStringList{form, "--link", "seite.html", "--alt"};
        }
    }
}

void TestSatz::keepsWordsWholeWherePicturesStandAsInTheLine()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, options);
    // Blanks before, after and twice between words.
    const QString text = QStringLiteral(" AVATAR  Tyo Wolke ");
    const QStringList base{"--satz", "--ordner", m_top.filePath(folder)};
    // Leaves out the form but keeps the link and the text alternative, so the two runs differ in
    // nothing else.
    const ProgramRun plain = runProgram(setzen, base + options.mid(1) + QStringList{text});
    const ProgramRun formed = runProgram(setzen, base + options + QStringList{text});
    QCOMPARE(formed.status, 0);
    const FormedLine line = takeApart(QString::fromUtf8(formed.out));
    const QList<Tag> plainTags = tagsOf(QString::fromUtf8(plain.out));
    QCOMPARE(line.tags.size(), plainTags.size());
    // Every picture stands where the plain line has it, to the layout's step.
    double placed = 0;
    // Sums up the plain line's widths and margins and compares each left edge with the one
    // takeApart found. The blanks between groups must make up for the moved margins exactly, or
    // all later pictures would be off.
    for (qsizetype i = 0; i < plainTags.size(); ++i) {
        if (i > 0)
            placed += plainTags[i - 1].width + plainTags[i].margin;
        QVERIFY2(std::abs(line.positions[i] - placed) < 1e-9,
                 qPrintable(QStringLiteral("picture %1 at %2, not %3")
                                .arg(i)
                                .arg(line.positions[i])
                                .arg(placed)));
        // The same picture has to be chosen too, at the same offset and with the same denser ones,
        // not only the same place.
        QVERIFY(line.tags[i].contains(QStringLiteral("src=\"%1\"").arg(plainTags[i].src)));
        QVERIFY(line.tags[i].contains(QStringLiteral("srcset=\"%1\"").arg(plainTags[i].srcset)));
    }
    // A group holds the blanks before its word.
    QCOMPARE(line.groups, (QStringList{"space acap vcap acap tcap acap rcap ",
                                       "space space tcap y o ", "space wcap o l k e ", "space "}));
    // The link and the text alternative stay as they are.
    const QString out = QString::fromUtf8(formed.out);
    QCOMPARE(out.contains(u"<a href=seite.html>"), options.contains(u"--link"));
    // The text has 19 characters. One picture carries the whole text as its alternative and the
    // other 18 have an empty one, so a screen reader says the text once.
    QCOMPARE(out.count(u" alt=\"\""), options.contains(u"--alt") ? text.size() - 1 : 0);
    QCOMPARE(out.contains(u"alt=\"AVATAR  Tyo Wolke\""), options.contains(u"--alt"));
    // The row's span has to close before the link that surrounds it.
    QVERIFY(out.endsWith(options.contains(u"--link") ? u"</span></a>\n" : u"</span>\n"));
}

void TestSatz::keepsWordsWholeWithoutSatz_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("plain") << QStringList{};
    QTest::newRow("link and alt") << QStringList{"--link", "x.html", "--alt"};
    QTest::newRow("encoded addresses") << QStringList{"--kodieren"};
    QTest::newRow("encoded addresses and alt") << QStringList{"--kodieren", "--alt"};
    QTest::newRow("code page 1252") << QStringList{"--cp1252", "--alt"};
}

void TestSatz::keepsWordsWholeWithoutSatz()
{
    QFETCH(QStringList, options);
    const QStringList texts{QStringLiteral(" AVATAR  Tyo Wolke "), QStringLiteral("Wolke"),
                            QString()};
    const QStringList base{"--ordner", m_folder};
    const ProgramRun plain = runProgram(setzen, base + options + texts);
    const ProgramRun words = runProgram(setzen, base + options + QStringList{"--woerter"} + texts);
    QCOMPARE(words.status, 0);
    // Each word and the blanks after it in a group; a line break only before the next.
    const QList<QByteArray> lines = words.out.split('\n');
    QVERIFY(lines[0].contains("<span style=\"white-space:nowrap\"><img src=\"" + m_folder.toUtf8() +
                              "/space.gif\""));
    // The blank at the start forms a group of its own, followed by "AVATAR  ", "Tyo " and "Wolke
    // ". The blanks after a word belong to it, unlike in the lines with --satz, where they go with
    // the next word.
    QCOMPARE(lines[0].count("<span style=\"white-space:nowrap\">"), 4);
    // After the first group none may begin with a blank, or a broken line would start with an
    // empty gap.
    QCOMPARE(lines[0].count("</span><wbr><span style=\"white-space:nowrap\"><img src=\"" +
                            m_folder.toUtf8() + "/space.gif\""),
             0);
    // A single word still gets its group, while the empty text on the next line gets none.
    QCOMPARE(lines[1].count("<span"), 1);
    QVERIFY(!lines[2].contains("<span"));
    QByteArray stripped = words.out;
    stripped.replace("<span style=\"white-space:nowrap\">", "").replace("</span>", "");
    // Without the groups and break marks, the output must be the plain one byte for byte. The
    // forms may only wrap pictures, never change their tags.
    QCOMPARE(stripped.replace("<wbr>", ""), plain.out);
}

void TestSatz::fitsTheLineByItsWidestWord()
{
    const QString text = QStringLiteral("Tyo AVATAR Wolke");
    const ProgramRun run =
        runProgram(setzen, {"--satz", "--einpassen", "--ordner", m_folder, text});
    QCOMPARE(run.status, 0);
    const QString out = QString::fromUtf8(run.out);
    QVERIFY(out.startsWith(u"<p style=\"container-type:inline-size\"><span style=\"font-size:"));
    const FormedLine line = takeApart(out);
    // Every size in em of the cast size's hundredth, the same as the box's attributes.
    static const QRegularExpression sizes(
        QStringLiteral(" width=\"(\\d+)\" height=\"(\\d+)\" style=\"width:([0-9.]+)em;"
                       "height:([0-9.]+)em"));
    // The width and height attributes remain in pixels while the style gives the same box in em. A
    // box of 48 pixels must read 0.48em.
    for (const QString &tag : line.tags) {
        const QRegularExpressionMatch match = sizes.match(tag);
        QVERIFY2(match.hasMatch(), qPrintable(tag));
        QCOMPARE(match.captured(3).toDouble() * 100, match.captured(1).toDouble());
        QCOMPARE(match.captured(4).toDouble() * 100, match.captured(2).toDouble());
    }
    // The widest group, AVATAR with its blank, just fits the paragraph at the font size's
    // share of its width; never more than the cast size.
    static const QRegularExpression size(
        QStringLiteral("font-size:min\\(calc\\(var\\(--ruvo-massstab,1\\)\\*100px\\),"
                       "([0-9.]+)cqw\\)"));
    const QRegularExpressionMatch match = size.match(line.rowOpening);
    QVERIFY2(match.hasMatch(), qPrintable(line.rowOpening));
    // The groups are "Tyo", " AVATAR" and " Wolke", so the one at index 1 is expected to be the
    // widest, which the next lines verify.
    QCOMPARE(line.groupWidths.size(), 3);
    const double widest = line.groupWidths[1];
    QCOMPARE(widest, *std::max_element(line.groupWidths.begin(), line.groupWidths.end()));
    // The size in cqw is a percentage of the paragraph's width, and the widest group is widest /
    // 100 em wide. A group of 200 pixels is 2em, so 50cqw would fill the paragraph exactly, giving
    // 1. A result above 1 would overflow, and one far below would waste room.
    const double fitsAt = match.captured(1).toDouble() / 100 * widest / 100;
    QVERIFY2(fitsAt <= 1 && fitsAt > 0.99, qPrintable(QString::number(fitsAt)));
}

void TestSatz::refusesFormsWhereTheyCannotBe_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("fitted without sizes") << QStringList{"--einpassen", "Ja"};
    QTest::newRow("words in a check") << QStringList{"--pruefen", "--woerter", "Ja"};
    // --satz is given here, so the refusal comes from the check and not, as in the first row, from
    // the missing sizes.
    QTest::newRow("fitted in a check") << QStringList{"--pruefen", "--satz", "--einpassen", "Ja"};
}

void TestSatz::refusesFormsWhereTheyCannotBe()
{
    QFETCH(QStringList, arguments);
    const ProgramRun run = runProgram(setzen, QStringList{"--ordner", m_folder} + arguments);
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    // The message has to begin with the option it is about, and nothing may have been written to
    // standard output.
    QVERIFY(run.err.startsWith("ruvo-setzen: --"));
}

void TestSatz::castsPngAsTheGifFolder()
{
    const QStringList options{"--zeichen", kernedText, "--dichten", "1,2",
                              "--versatz", "--farbe",  "#b22222"};
    const QString gif = cast(QStringLiteral("gif-gleich"), options);
    const QString png = cast(QStringLiteral("png-gleich"), options + QStringList{"--png"});
    QVERIFY(!gif.isEmpty() && !png.isEmpty());
    int pictures = 0;
    // One folder of each nesting is enough: the base, a denser one, two offsets, and a denser one
    // within an offset.
    for (const char *const inside : {"", "/2x", "/v1", "/v2/2x", "/v3"}) {
        // The same metrics, which say the format; the same names but for the ending.
        QFile gifMetrics(gif + inside + QStringLiteral("/satzdaten.txt"));
        QFile pngMetrics(png + inside + QStringLiteral("/satzdaten.txt"));
        QVERIFY(gifMetrics.open(QIODevice::ReadOnly) && pngMetrics.open(QIODevice::ReadOnly));
        const QByteArray gifText = gifMetrics.readAll();
        QByteArray pngText = pngMetrics.readAll();
        // A GIF folder does not state its format. Tools have to take metrics without this line as
        // describing GIF pictures.
        QVERIFY(!gifText.contains("bildformat"));
        // What the folder holds, and as what the cast made it.
        QCOMPARE(pngText.count("\nbildformat png\n"), 1);
        QCOMPARE(pngText.count("\nguss bildformat png\n"), 1);
        // The longer line is removed first, since it ends in the shorter one. The other way round,
        // a lone "guss " would stay behind and the texts would differ.
        QCOMPARE(pngText.replace("guss bildformat png\n", "").replace("bildformat png\n", ""),
                 gifText);
        QStringList gifNames = QDir(gif + inside).entryList({"*.gif"}, QDir::Files);
        const QStringList pngNames = QDir(png + inside).entryList({"*.png"}, QDir::Files);
        gifNames.replaceInStrings(QStringLiteral(".gif"), QStringLiteral(".png"));
        QCOMPARE(pngNames, gifNames);
        QVERIFY(QDir(png + inside).entryList({"*.gif"}, QDir::Files).isEmpty());
        for (const QString &name : pngNames) {
            // The same box; the letter's colour throughout, its coverage as the alpha.
            const QImage picture(png + inside + u'/' + name);
            QCOMPARE(picture.size(), gifSize(gif + inside + u'/' +
                                             QString(name).replace(QStringLiteral(".png"),
                                                                   QStringLiteral(".gif"))));
            QVERIFY(picture.hasAlphaChannel());
            // Set by a pixel that is neither clear nor solid, as on the smoothed edge of a letter.
            // The blank has no ink, so its picture is excepted below.
            bool partly = false;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor pixel = picture.pixelColor(x, y);
                    // A fully clear pixel shows no colour, so the test does not require one.
                    if (pixel.alpha() == 0)
                        continue;
                    partly = partly || pixel.alpha() < 255;
                    // The mask drops the alpha byte and compares red, green and blue only.
                    QCOMPARE(pixel.rgb() & 0xFFFFFF, QColor("#b22222").rgb() & 0xFFFFFF);
                }
            }
            QVERIFY(partly || name == u"space.png");
            ++pictures;
        }
    }
    // kernedText has 11 different characters, which makes 55 pictures in the five folders. The
    // count keeps the test from passing with empty folders, where the loops would check nothing.
    QVERIFY(pictures > 50);
}

void TestSatz::setsAndChecksAPngFolder()
{
    const QString png = cast(QStringLiteral("png"),
                             {"--zeichen", kernedText, "--dichten", "1,2", "--versatz", "--png"});
    const QString gif =
        cast(QStringLiteral("gif"), {"--zeichen", kernedText, "--dichten", "1,2", "--versatz"});
    QVERIFY(!png.isEmpty() && !gif.isEmpty());
    // The line of the GIF folder, the pictures named by their ending; without --satz too,
    // by the folder's metrics.
    for (const QStringList &options :
         {QStringList{"--satz"}, QStringList{"--satz", "--alt", "--kodieren"},
          QStringList{"--satz", "--einpassen"}, QStringList{}, QStringList{"--alt"},
          QStringList{"--kodieren"}, QStringList{"--woerter"}}) {
        const ProgramRun pngLine =
            runProgram(setzen, options + QStringList{"--ordner", "png", kernedText}, m_top.path());
        const ProgramRun gifLine =
            runProgram(setzen, options + QStringList{"--ordner", "gif", kernedText}, m_top.path());
        QCOMPARE(pngLine.status, 0);
        QByteArray expected = gifLine.out;
        // The folder's name and the ending are the only differences allowed. Sizes, margins and
        // offsets must be equal in both formats.
        expected.replace("gif/", "png/").replace(".gif", ".png");
        QCOMPARE(pngLine.out, expected);
    }
    QVERIFY(QFile::remove(png + QStringLiteral("/y.png")));
    const ProgramRun plainCheck =
        runProgram(setzen, {"--pruefen", "--ordner", "png", "Tyo"}, m_top.path());
    QCOMPARE(plainCheck.status, 3);
    // Even without --satz the check looks for PNG files, which it can know only from the folder's
    // metrics.
    QCOMPARE(plainCheck.out, QByteArray("png/y.png\n"));
    QVERIFY(QFile::remove(png + QStringLiteral("/2x/tcap.png")));
    const ProgramRun check =
        runProgram(setzen, {"--pruefen", "--satz", "--ordner", "png", "Tyo"}, m_top.path());
    QCOMPARE(check.status, 3);
    // y.png is still missing but is not reported again, because with --satz this line takes its y
    // from an offset folder. The T starts the row at offset 0, so its denser picture is the one
    // directly under the folder.
    QCOMPARE(check.out, QByteArray("png/2x/tcap.png\n"));
}

void TestSatz::refusesToMixPictureFormats_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("then");
    QTest::newRow("PNG into a GIF folder") << QStringList{} << QStringList{"--png"};
    QTest::newRow("GIF into a PNG folder") << QStringList{"--png"} << QStringList{};
    // The format stays the same in this row, so what is refused is the page colour together with
    // PNG.
    QTest::newRow("PNG for a page colour")
        << QStringList{"--png"} << QStringList{"--png", "--seitenfarbe", "navy"};
}

void TestSatz::refusesToMixPictureFormats()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, then);
    const QString name =
        QStringLiteral("gemischt-%1").arg(QTest::currentDataTag()).replace(u' ', u'-');
    QVERIFY(!cast(name, QStringList{"--zeichen", "Ab"} + first).isEmpty());
    const QStringList before = QDir(m_top.filePath(name)).entryList(QDir::Files);
    // Runs the program directly, since cast would keep back the status and the message that are
    // checked here.
    const ProgramRun run = runProgram(giessen, QStringList{"--schrift", fontPath, "--ordner",
                                                           m_top.filePath(name), "--zeichen", "c"} +
                                                   then);
    QCOMPARE(run.status, 2);
    QVERIFY(run.err.startsWith("ruvo-giessen: "));
    // No picture of "c" may have been added before the refusal. The comparison covers the names of
    // the files, not their contents.
    QCOMPARE(QDir(m_top.filePath(name)).entryList(QDir::Files), before);
}

// Creates an application object, which Qt's font classes need before fonts can be loaded or
// measured.
QTEST_MAIN(TestSatz)
#include "tst_satz.moc"
