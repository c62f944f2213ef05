// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "hostilefiles.h"
#include "platform/platform.h"
#include "programrun.h"
#include "ruvoversion.h"
#include "tooltexts.h"
#include "typemetrics/satzdaten.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gif_lib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// QStringLiteral takes nothing but a string literal, so the build must define RUVO_GIESSEN and
// RUVO_SETZEN as quoted paths. initTestCase looks whether this one is executable before the first
// case runs.
const QString giessen = QStringLiteral(RUVO_GIESSEN);
const QString setzenProgram = QStringLiteral(RUVO_SETZEN);
const QString family = QStringLiteral("DejaVu Sans");
// Must equal the size the caster takes without --groesse. keepsEveryLetterWhole and
// castsEveryStyle cast without that option and then measure the pictures against outlines drawn at
// this size, so a changed default in the program fails there until this number follows it.
constexpr int defaultSize = 48;

// Compared byte for byte: showsHelp wants --help to begin with this text, and reportsWrongCall
// wants it near the end of a report, just before the line that points to --help. A new or renamed
// option has to be entered here too, with the same indentation and line breaks.
const QByteArray usage = "Aufruf: ruvo-giessen --schrift SCHRIFT [--stil STIL]\n"
                         "                     (--ordner ZIEL | --zip DATEI.zip)\n"
                         "                     [--groesse PIXEL] [--farbe FARBE]\n"
                         "                     [--hintergrund FARBE|transparent] "
                         "[--seitenfarbe FARBE]\n"
                         "                     [--zeichen TEXT] [--ueberschreiben]\n"
                         "                     [--dichten 1,2[,3]] [--versatz] [--png]\n";

// Every character that a picture on the web can stand for, listed as a person reads the
// code page: the printable ASCII characters, the 0x80 row without the five bytes that
// code page 1252 leaves undefined, and 0xA0 to 0xFF; without "#", "\" and "/", whose
// pictures no browser loads.
QString castableText()
{
    const QByteArray undefined("\x81\x8D\x8F\x90\x9D");
    const QByteArray neverLoading("#\\/");
    std::string bytes;
    // The counter is an int because a char could not count up to 0xFF and then end the loop. Of
    // the 224 values from 0x20 to 0xFF, DEL, the five undefined bytes and the three that never
    // load drop out, which leaves 215 characters.
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F || undefined.contains(char(byte)) || neverLoading.contains(char(byte)))
            continue;
        bytes += char(byte);
    }
    // The bytes are collected first and converted in one go, so the text comes out in code page
    // order: byte 0x80 turns into „€“ and stands between „~“ and the 0xA0 row. Counts taken from
    // this text, as in reportsTheCast, are counts of pictures, since no character occurs twice.
    return codepage::toUnicode(bytes);
}

// Not QDir::filePath, which takes ":.gif" for the path of a resource.
QString inFolder(const QString &folder, const QString &name)
{
    return folder + u'/' + name;
}

QString fileNameOf(QChar character)
{
    // The way goes through the character's byte in code page 1252, because the picture names are
    // chosen by byte: „A“ gives acap.gif and the blank space.gif. The character must have such a
    // byte, as front() takes the first one of the converted string.
    return codepage::toUnicode(pictureFileName(codepage::fromUnicode(QString(character)).front()));
}

QSet<QString> fileNamesOf(const QString &text)
{
    // A set, because a character that is repeated in a text still has one picture. „Hallo Welt!“
    // has eleven characters and gives nine names: the second and third „l“ add nothing.
    QSet<QString> names;
    for (const QChar character : text)
        names.insert(fileNameOf(character));
    return names;
}

// What a whole cast leaves in its folder: the pictures of the text's characters, and
// beside them, where there is any, the metrics file.
QSet<QString> castFolderOf(const QString &text)
{
    // An empty text yields an empty set, without the metrics file: a cast that made no picture is
    // expected to leave no record either. Callers add other entries, such as a 2x folder,
    // themselves.
    QSet<QString> names = fileNamesOf(text);
    if (!names.isEmpty())
        names.insert(QStringLiteral("satzdaten.txt"));
    return names;
}

QSet<QString> entriesOf(const QString &folder)
{
    // Hidden and system entries are listed as well, so that a temporary file, a pipe or a dangling
    // link cannot go unnoticed in a comparison. A folder that does not exist gives an empty set,
    // which lets the interrupted and killed runs be polled before they have made their folder.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    return QSet<QString>(entries.begin(), entries.end());
}

QString fontFile(const QString &pattern)
{
    // fc-match answers with the nearest font it has, even when the family is not installed. The
    // result is therefore a path to some font, and cases that depend on a certain face check the
    // file's name before they use it.
    const ProgramRun match = runProgram(QStringLiteral("fc-match"),
                                        {QStringLiteral("-f"), QStringLiteral("%{file}"), pattern});
    return QString::fromUtf8(match.out);
}

// The file and the face index (a named instance in its upper bits) fontconfig gives.
std::pair<QString, int> fontFace(const QString &pattern)
{
    // The index is printed before the path because a path may contain blanks. From „131072
    // /fonts/My Font.ttf“, section 0 is the index and everything after the first blank is the
    // path. The index 131072 is 2 shifted up by sixteen bits: the second named instance of face 0.
    const ProgramRun match =
        runProgram(QStringLiteral("fc-match"),
                   {QStringLiteral("-f"), QStringLiteral("%{index} %{file}"), pattern});
    const QString out = QString::fromUtf8(match.out);
    return {out.section(u' ', 1), out.section(u' ', 0, 0).toInt()};
}

QRawFont dejaVuSans()
{
    // The size is set in pixels rather than points, so that it does not depend on the screen's
    // resolution and agrees with what the caster was asked for.
    QFont request(family);
    request.setPixelSize(defaultSize);
    return QRawFont::fromFont(request);
}

// A picture as the GIF file holds it, read back through giflib.
struct Picture
{
    // Stays false unless the file passed every check in readPicture. The other fields then keep
    // their defaults, apart from the signature, so a case has to look at this flag before it
    // trusts sizes or pixels.
    bool decoded = false;
    QByteArray signature;
    int width = 0;
    int height = 0;
    int paletteSize = 0;
    // giflib's value for „none“ is -1, while indexAt gives 0 to 255. In a picture without a
    // transparent colour transparentAt is thus false for every pixel, with no special case needed.
    int transparentIndex = NO_TRANSPARENT_COLOR;
    QList<QRgb> palette;
    QByteArray indexes;

    // The indexes lie row by row, one byte per pixel, so pixel (3, 2) of a picture 10 wide is byte
    // 23. The cast to uchar matters where char is signed: index 200 would otherwise come out as
    // -56 and match neither palette nor transparent index.
    int indexAt(int x, int y) const { return uchar(indexes[y * width + x]); }
    bool transparentAt(int x, int y) const { return indexAt(x, y) == transparentIndex; }
    // value() gives 0 for an index beyond the palette instead of reading outside the list, so a
    // file with a wrong index shows up as a wrong colour in the comparison.
    QRgb colourAt(int x, int y) const { return palette.value(indexAt(x, y)); }
};

Picture readPicture(const QString &path)
{
    // Each early return hands back a picture that is not decoded. A missing file, a file that is
    // no GIF and a GIF of another shape than expected are thus told by the same flag, and the
    // cases need no separate check that the file exists.
    Picture picture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return picture;
    // Read through Qt's own handle, as giflib opens the file a second time by its name below. The
    // signature is filled even for a file that giflib then refuses.
    picture.signature = file.read(6);
    int error = 0;
    GifFileType *gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (gif == nullptr)
        return picture;
    // Asks for exactly one image, a global palette, and an image that covers the whole screen of
    // the GIF. Given that, the raster can be read as width times height pixels and its indexes
    // looked up in the one palette. An animation or a smaller frame counts as not decoded.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 && gif->SColorMap != nullptr &&
        gif->SavedImages[0].ImageDesc.Width == gif->SWidth &&
        gif->SavedImages[0].ImageDesc.Height == gif->SHeight) {
        picture.decoded = true;
        picture.width = gif->SWidth;
        picture.height = gif->SHeight;
        picture.paletteSize = gif->SColorMap->ColorCount;
        for (int i = 0; i < picture.paletteSize; ++i) {
            const GifColorType &colour = gif->SColorMap->Colors[i];
            picture.palette += qRgb(colour.Red, colour.Green, colour.Blue);
        }
        GraphicsControlBlock control;
        // The call fails for an image without a graphics control block, and the index then stays
        // at „none“. That is how an opaque picture is told from a transparent one.
        if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK)
            picture.transparentIndex = control.TransparentColor;
        // This constructor copies the bytes, which it must, because DGifCloseFile below frees the
        // raster. The width is widened before the multiplication, so the product is formed in
        // qsizetype and not in int.
        picture.indexes = QByteArray(reinterpret_cast<const char *>(gif->SavedImages[0].RasterBits),
                                     qsizetype(picture.width) * picture.height);
    }
    // Reached whether or not the picture passed the checks, so the file is closed in both cases.
    // Nothing that belongs to gif may be used after it.
    DGifCloseFile(gif, &error);
    return picture;
}

// How much of each pixel the letter covers, read back from a black on white picture:
// the grey level is exactly the page's share.
int coverageAt(const Picture &picture, int x, int y)
{
    // Holds for black letters on a white page or ground and for nothing else. A grey of 191 means
    // that 255 - 191 = 64 of 255 parts are covered; black gives 255. A transparent pixel counts as
    // 0 whatever colour its palette entry has.
    return picture.transparentAt(x, y) ? 0 : 255 - qGray(picture.colourAt(x, y));
}

// The letter's ink: the sum of its coverage, and the pixels it touches.
struct Ink
{
    // Two measures, because each misses something: the sum barely changes when a faint edge is cut
    // off, and the number of touched pixels does not change when a stroke gets paler. It is 64
    // bits wide so that large pictures cannot overflow it.
    qint64 sum = 0;
    qint64 pixels = 0;

    void add(int coverage)
    {
        sum += coverage;
        pixels += coverage > 0 ? 1 : 0;
    }
};

Ink inkOf(const Picture &picture)
{
    // Goes through coverageAt, so the picture must be black on white. A picture that could not be
    // decoded has no rows and yields zero ink, which is why callers check the decoding first or
    // demand more than zero pixels.
    Ink ink;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            ink.add(coverageAt(picture, x, y));
    }
    return ink;
}

// The rows that hold ink, first and last; -1 for a picture without any.
std::pair<int, int> inkRows(const Picture &picture)
{
    // The first row is set once, at the first ink met from the top, and the last one is
    // overwritten by every further row with ink. Ink in rows 12, 13 and 40 gives {12, 40}; gaps,
    // as between an accent and its letter, do not matter.
    int first = -1;
    int last = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (coverageAt(picture, x, y) > 0) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
    }
    return {first, last};
}

// The glyph's ink drawn by the test itself, with room all around, so that nothing of it
// can be cut off.
Ink inkWithRoom(const QRawFont &font, QChar character)
{
    // The glyph is taken by its index in the font itself, so no other font can stand in for a
    // missing character. An unlisted character gives glyph 0, which is why keepsEveryLetterWhole
    // first drops what the font does not support.
    const quint32 glyph = font.glyphIndexesForString(QString(character)).value(0);
    QPainterPath outline = font.pathForGlyph(glyph);
    outline.setFillRule(Qt::WindingFill); // as the font format fills it
    // The box is first widened to whole pixels and then by four on each side. An outline from -1.3
    // to 20.2 is given the columns from -6 to 25, so even the softened edges of a letter that
    // leans far out land inside the mask.
    const QRect room = outline.boundingRect().toAlignedRect().adjusted(-4, -4, 4, 4);
    QImage mask(room.size(), QImage::Format_Alpha8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    // The corner has whole coordinates, so the outline keeps its position within the pixel grid. A
    // shift by a fraction would spread the edges over other pixels, and the count of touched
    // pixels could no longer be held against the caster's.
    painter.translate(-room.topLeft());
    painter.fillPath(outline, Qt::black);
    painter.end();
    Ink ink;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x)
            ink.add(mask.constScanLine(y)[x]);
    }
    return ink;
}

int usedColours(const Picture &picture)
{
    // Counts the distinct indexes that occur in the raster, the transparent one among them, and
    // not the entries of the palette. The difference between the two is what
    // blendsEdgesOverTheGround looks at.
    QSet<char> used(picture.indexes.begin(), picture.indexes.end());
    return int(used.size());
}

// Within one step of rounding, `colour` lies between `letter` and `under`.
bool blendsBetween(QRgb colour, const QColor &letter, const QColor &under)
{
    const int span[] = {letter.red() - under.red(), letter.green() - under.green(),
                        letter.blue() - under.blue()};
    const int offset[] = {qRed(colour) - under.red(), qGreen(colour) - under.green(),
                          qBlue(colour) - under.blue()};
    // The share of the letter is read from the channel in which the two colours lie farthest
    // apart, since there one step of rounding weighs least. For red over yellow, only green
    // differs, by 255. The colour (255, 128, 0) is 127 away from yellow in green, a share of about
    // 0.5, and red and blue must then not have moved.
    int longest = 0;
    for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(span[channel]) > std::abs(span[longest]))
            longest = channel;
    }
    // Letter and ground are the same colour, so there is no range to measure a share in and the
    // division below would be by zero. Only the exact colour is right then.
    if (span[longest] == 0)
        return colour == under.rgb();
    const double share = double(offset[longest]) / span[longest];
    // The small margin takes up rounding at the ends. A larger or negative share would mean a
    // colour beyond the letter or beyond the ground, which no mixture of the two can give.
    if (share < -0.01 || share > 1.01)
        return false;
    for (int channel = 0; channel < 3; ++channel) {
        // One share has to explain all three channels at once, within one level each. This is what
        // catches a mixture with a third colour, say with white when the page is cream, even when
        // the first channel happened to fit.
        if (std::abs(offset[channel] - share * span[channel]) > 1.01)
            return false;
    }
    return true;
}

// What ruvo-setzen --pruefen says of a folder that holds every picture of `text`: only
// the warning that strict servers refuse "%".
QByteArray checkOfCompleteFolder(const QString &text)
{
    // The complaint concerns the address and not a lacking file, so a text without „%“ leaves
    // nothing to say. Callers compare the whole output with this, and any line about a missing
    // picture makes them fail.
    if (!text.contains(u'%'))
        return {};
    return "Warnung zu „%“ (U+0025): strenge Webserver lehnen ein „%“ ohne zwei Hexziffern ab\n";
}

// A copy of DejaVu Sans whose glyph table is damaged at three letters, as a file broken
// in transit may be: "B" cannot be loaded, "C" reaches thirty thousand units up (and so
// does "Ç", made of it), "D" is empty.
QByteArray damagedDejaVuSans(const QString &path)
{
    // The path must lead to the installed DejaVu Sans as a TrueType file: the glyph indexes come
    // from the face Qt finds by its family, while the offsets are read from this file. With two
    // different editions the damage would hit other letters. An unreadable file yields empty
    // bytes, which the caller refuses.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray font = file.readAll();
    // Numbers in a font file stand with their highest byte first: the bytes 01 02 make 258. The
    // cast to uchar keeps a byte above 0x7F from being widened with its sign and spoiling the
    // higher bits.
    const auto number = [&font](qsizetype at, int bytes) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | uchar(font[at + i]);
        return value;
    };
    // Writes 16-bit words, highest byte first, over what stands there, and never lengthens the
    // font, so no table moves. A negative value goes in as two's complement: -30000 becomes the
    // bytes 8A D0.
    const auto put = [&font](qsizetype at, std::initializer_list<int> values) {
        for (const int value : values) {
            font[at++] = char(value >> 8 & 0xff);
            font[at++] = char(value & 0xff);
        }
    };
    QHash<QByteArray, qsizetype> tables;
    // The table directory follows a header of 12 bytes and has one record of 16 bytes per table:
    // the tag first, and the table's offset in the file eight bytes further. The number of tables
    // stands at byte 4.
    for (quint32 i = 0; i < number(4, 2); ++i)
        tables.insert(font.mid(12 + 16 * i, 4), number(12 + 16 * i + 8, 4));
    // The head table tells how the list of glyph positions is written. In the short form each
    // entry has two bytes and holds half the offset, in the long form four bytes and the offset
    // itself. Reading the wrong form would damage some unrelated place.
    const bool longOffsets = number(tables["head"] + 50, 2) != 0;
    const auto glyphAt = [&](QChar letter) {
        const quint32 glyph = dejaVuSans().glyphIndexesForString(QString(letter)).value(0);
        const quint32 offset = longOffsets ? number(tables["loca"] + 4 * glyph, 4)
                                           : 2 * number(tables["loca"] + 2 * glyph, 2);
        return tables["glyf"] + offset;
    };
    put(glyphAt(u'B'), {0x7fff}); // more contours than there are bytes
    // One contour of three points: header, end point, no instructions, flags, x, y.
    const qsizetype tall = glyphAt(u'C');
    // The first ten bytes are the glyph's header: one contour and a box from (0, 0) to (1000,
    // 30000). The 2 is the index of the last point and the 0 the length of the instructions,
    // together 14 bytes, so the three flags begin at byte 14.
    put(tall, {1, 0, 0, 1000, 30000, 2, 0});
    // A flag of 1 says that the point lies on the curve and that both its coordinates follow as
    // full 16-bit steps. The lengths written below depend on that.
    font[tall + 14] = font[tall + 15] = font[tall + 16] = 1;
    // Steps from point to point, first the three of x and then the three of y. They add up to the
    // points (0, 0), (1000, 30000) and (1000, 0), a thin spike. What remains of the old glyph
    // behind these 29 bytes is no longer read, as the point count is three.
    put(tall + 17, {0, 1000, 0, 0, 30000, -30000});
    // No contours at all, although the glyph still has its length in the position table. Such a
    // glyph is therefore not one that the font leaves empty in the ordinary way, and the caster is
    // expected to report it as damage.
    put(glyphAt(u'D'), {0});
    return font;
}

QByteArray metricsTextOf(const QString &folder)
{
    // A missing file and an empty one both give empty bytes. Cases that need the file look for a
    // certain line in it and so fail for either.
    QFile file(folder + QStringLiteral("/satzdaten.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What is wrong with the folder's metrics as a description of its pictures: every picture
// as high as the metrics say and as wide as its entry, and no entry without its picture;
// empty when they agree.
QString howMetricsLie(const QString &folder)
{
    int height = 0;
    QHash<QString, int> widths;
    for (const QByteArray &line : metricsTextOf(folder).split('\n')) {
        // Splitting gives at least one field even for an empty line, so the first one can be
        // looked at without a check. Lines of other kinds, or with another number of fields, are
        // passed over.
        const QList<QByteArray> fields = line.split(' ');
        if (fields[0] == "hoehe" && fields.size() == 2)
            height = fields[1].toInt();
        // A record of a cast that did not finish is reported at once, even if the pictures that
        // are there agree with it. An empty result thus also says that the folder is complete by
        // its own account.
        if (fields[0] == "unfertig")
            return QStringLiteral("unfinished");
        if (fields[0] == "zeichen" && fields.size() == 5) {
            // The three numbers of an entry add up to the picture's width, and the rounding comes
            // after the sum. „zeichen a 27.4 1 1“ stands for 29.4 and so for 29 pixels. Rounding
            // the parts one by one could differ by a pixel.
            widths.insert(QString::fromUtf8(fields[1]),
                          int(std::lround(fields[2].toDouble() + fields[3].toDouble() +
                                          fields[4].toDouble())));
        }
    }
    qsizetype pictures = 0;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.gif")}, QDir::Files)) {
        ++pictures;
        const Picture picture = readPicture(inFolder(folder, name));
        // Dropping „.gif“ leaves the name the metrics use, which is the picture's name and not
        // always the character: the entry for „A“ is called acap.
        const QString character = name.chopped(4);
        if (!widths.contains(character))
            return name + QStringLiteral(" has no metrics");
        if (picture.height != height || picture.width != widths.value(character)) {
            return QStringLiteral("%1 is %2 x %3, the metrics say %4 x %5")
                .arg(name)
                .arg(picture.width)
                .arg(picture.height)
                .arg(widths.value(character))
                .arg(height);
        }
    }
    // By now each picture has been found among the entries, so equal numbers mean that no entry is
    // left over without a picture. A folder with neither pictures nor metrics passes; cases that
    // need content check it separately.
    if (widths.size() != pictures)
        return QStringLiteral("%1 entries for %2 pictures").arg(widths.size()).arg(pictures);
    return {};
}

// Whatever the folder holds, byte for byte and link for link, to tell that it stayed.
QMap<QString, QByteArray> contentsOf(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    // Subfolders are entered, but links to folders are not followed, so what a link points at is
    // recorded by its target alone. A change behind the link has to be looked for in a map of its
    // own, as refusesLinkedSubfolders does.
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        QFile file(entry.filePath());
        // The order of the three branches matters. Links are asked for first because isFile()
        // looks through them. Only a regular file below 1 MiB is opened, so a pipe cannot block
        // the test and a sparse file of 2 GB is not read; those, and files that may not be read,
        // are recorded by their size.
        if (entry.isSymLink())
            contents.insert(entry.filePath(), "-> " + QFile::encodeName(entry.symLinkTarget()));
        else if (entry.isFile() && entry.size() < (1 << 20) && file.open(QIODevice::ReadOnly))
            contents.insert(entry.filePath(), file.readAll());
        else
            contents.insert(entry.filePath(), "size " + QByteArray::number(entry.size()));
    }
    return contents;
}

// Runs the caster through bash, whose $'\xff' gives arguments bytes that are not UTF-8;
// $1 in `words` is `top`.
ProgramRun runWithBytes(const QString &words, const QString &top)
{
    // After -c and its script, bash takes the next argument as $0 and the one after as $1. The
    // exec replaces the shell, so the exit status is the caster's own. The words are shell source:
    // quotes and redirections in them work, and a path with blanks must be quoted by the caller.
    return runProgram(QStringLiteral("bash"),
                      {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + words, giessen, top});
}

// What a run killed while writing leaves: hidden temporary files of pictures and of the
// metrics file.
bool isLeftover(const QString &name)
{
    // Anchored at both ends and exact about the six trailing letters or digits.
    // „.a.gif.ruvo-giessen-kurz“ has four and does not match, nor does
    // „.notes.txt.ruvo-giessen-6qXOFl“, which is neither a picture nor the metrics file.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\.(.+\.gif|satzdaten\.txt)\.ruvo-giessen-[A-Za-z0-9]{6}$)"));
    return pattern.match(name).hasMatch();
}

// FreeType's own rendering of the glyph, unhinted, as a coverage mask: the independent
// reference for a picture. The pen stands `pen` pixels from the mask's left edge and
// `baseline` from its top, as in the caster's picture of `width` and `height`.
struct Reference
{
    // Empty when the mask can be used. The mask may be unset otherwise, so callers must check this
    // text before they compare a single pixel.
    QString problem;
    QImage mask;
};

Reference freeTypeRendering(const QString &path, int faceIndex, QChar character, int pixelSize,
                            qreal pen, int baseline, QSize size)
{
    // Draws with FreeType alone and takes nothing from Qt's font engine but the image that holds
    // the result. A mistake the caster shares with Qt's rendering cannot be repeated here, which
    // is what makes the comparison worth having.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return {QStringLiteral("no FreeType"), {}};
    FT_Face face = nullptr;
    Reference reference;
    // The face index may carry a named instance in its upper bits, as fontFace returns it, and
    // FreeType then opens the variable font in that instance. On failure the face stays null; the
    // calls at the end are reached all the same.
    if (FT_New_Face(library, QFile::encodeName(path).constData(), faceIndex, &face) != 0) {
        reference.problem = QStringLiteral("FreeType cannot open ") + path;
    } else if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0 ||
               FT_Load_Char(face, character.unicode(), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
                   0) {
        reference.problem = QStringLiteral("FreeType cannot load the glyph");
    } else {
        // The pen's fraction of a pixel moves the outline; its whole pixels the bitmap.
        const int whole = int(std::floor(pen));
        // Outline coordinates are 64ths of a pixel. A pen at 3.25 gives 3 whole pixels and a shift
        // of 16; a pen at -0.5 gives -1 and 32, because floor() goes down and keeps the fraction
        // positive. The shift has to come before rendering, since a finished bitmap can only move
        // by whole pixels.
        FT_Outline_Translate(&face->glyph->outline, FT_Pos(std::lround((pen - whole) * 64)), 0);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            reference.problem = QStringLiteral("FreeType cannot render the glyph");
        } else {
            const FT_Bitmap &bitmap = face->glyph->bitmap;
            reference.mask = QImage(size, QImage::Format_Alpha8);
            reference.mask.fill(0);
            // FreeType gives the bitmap's left edge from the pen and its top as a distance upwards
            // from the baseline, while rows here count downwards. With the baseline at 45 and a
            // top of 35, the first row of the bitmap is row 10 of the picture.
            const int left = whole + face->glyph->bitmap_left;
            const int top = baseline - face->glyph->bitmap_top;
            for (int y = 0; y < int(bitmap.rows); ++y) {
                for (int x = 0; x < int(bitmap.width); ++x) {
                    // Rows are stepped by the pitch and not by the width, as FreeType may pad
                    // them. A level runs from 0 to 255, the scale that coverageAt uses too.
                    const uchar level = bitmap.buffer[y * bitmap.pitch + x];
                    if (!reference.mask.rect().contains(left + x, top + y)) {
                        // An empty pixel of the bitmap may fall outside without harm. Ink there
                        // means that the picture of this width and height, with this pen and
                        // baseline, cuts the letter off, and that is reported rather than silently
                        // dropped.
                        if (level != 0)
                            reference.problem = QStringLiteral("ink beyond the picture");
                        continue;
                    }
                    reference.mask.scanLine(top + y)[left + x] = level;
                }
            }
        }
    }
    // Both calls stand behind all the branches. The mask is a copy of the levels and does not
    // depend on the face, so it can be returned after the face is gone.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return reference;
}

// The first of `characters` that the face fontconfig gives for `family` lists, one with
// ink before any blank; none when it lists none of them.
QString firstListedOf(const QString &family, const QString &characters)
{
    // A pattern's family escapes the characters that separate its parts.
    QString escaped;
    for (const QChar character : family) {
        // In a fontconfig pattern a hyphen begins the size, a colon the properties and a comma
        // another name. A family called „Foo-Bar“ has to be asked for as „Foo\-Bar“, or fontconfig
        // would look for „Foo“.
        if (QStringView(u"\\-:,").contains(character))
            escaped += u'\\';
        escaped += character;
    }
    const ProgramRun match = runProgram(
        QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{charset}"), escaped});
    QList<std::pair<uint, uint>> ranges;
    for (const QString &range : QString::fromLatin1(match.out).split(u' ', Qt::SkipEmptyParts)) {
        // The character set comes as hexadecimal ranges separated by blanks, for example „20-7e
        // a0“. A single code has no hyphen, so the split gives one part that serves as both first
        // and last.
        const QStringList ends = range.split(u'-');
        ranges.append({ends.first().toUInt(nullptr, 16), ends.last().toUInt(nullptr, 16)});
    }
    const auto listed = [&ranges](QChar character) {
        return std::any_of(ranges.begin(), ranges.end(), [character](const auto &range) {
            return character.unicode() >= range.first && character.unicode() <= range.second;
        });
    };
    QString blank;
    for (const QChar character : characters) {
        if (!listed(character))
            continue;
        // A character with ink is returned at once. Blanks and invisible format characters such as
        // the soft hyphen are only remembered, because a font that lists them proves little by a
        // blank picture; the first of them is the answer when nothing better is listed.
        if (!character.isSpace() && character.category() != QChar::Other_Format)
            return QString(character);
        if (blank.isEmpty())
            blank = character;
    }
    return blank;
}

// Two rasterizers of the same outline agree but for rounding at the edges; a hole, or a
// glyph of another face, would differ by all of 255 levels.
constexpr int edgeRounding = 48;

int largestDifference(const Picture &picture, const QImage &reference)
{
    // The reference must be at least as large as the picture, since its rows are read at the
    // picture's coordinates; freeTypeRendering is given the picture's size for that. The result is
    // the worst single pixel, not an average, so a small hole in a large letter is not smoothed
    // away.
    int largest = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            largest = std::max(largest,
                               std::abs(coverageAt(picture, x, y) - reference.constScanLine(y)[x]));
        }
    }
    return largest;
}

std::optional<FolderMetrics> metricsOf(const QString &folder)
{
    QFile file(inFolder(folder, QStringLiteral("satzdaten.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    return parseMetrics(std::string_view(text.constData(), std::size_t(text.size()))).metrics;
}

} // namespace

// Qt Test runs the slots in the order they are declared, with initTestCase before them, and calls
// a slot ending in _data to fill the table for the case of the same name. The cases share the
// default folder that initTestCase casts and only read it; those that change a folder work in
// others below m_top. A case that wrote into the shared one would upset the later ones.
class TestGiessen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void servesEveryCastableCharacter();
    void reportsTheCast();
    void picturesLineUp();
    void keepsEveryLetterWhole_data();
    void keepsEveryLetterWhole();
    void lettersHaveTheirOwnShapes();
    void fillsOverlappingContours_data();
    void fillsOverlappingContours();
    void blendsEdgesOverTheGround_data();
    void blendsEdgesOverTheGround();
    void castsWhatTheTextNeeds_data();
    void castsWhatTheTextNeeds();
    void leavesOutWhatTheFontLacks();
    void castsOnlyWhatTheFontDraws_data();
    void castsOnlyWhatTheFontDraws();
    void keepsExistingPictures_data();
    void keepsExistingPictures();
    void refusesUnwritableTarget_data();
    void refusesUnwritableTarget();
    void interruptedRunLeavesNoHalfPicture();
    void refusesToMixCasts_data();
    void refusesToMixCasts();
    void keepsCastsApart();
    void measuresAnewWhatNoRecordVouchesFor();
    void keepsMetricsItCannotRead_data();
    void keepsMetricsItCannotRead();
    void refusesLinkedSubfolders_data();
    void refusesLinkedSubfolders();
    void failsWhenTheReportIsLost_data();
    void failsWhenTheReportIsLost();
    void clearsWhatAKilledRunLeft_data();
    void clearsWhatAKilledRunLeft();
    void refusesCharacterOutsideCodePage_data();
    void refusesCharacterOutsideCodePage();
    void refusesFontFilesItCannotRead_data();
    void refusesFontFilesItCannotRead();
    void refusesFontsWithoutOutlines_data();
    void refusesFontsWithoutOutlines();
    void showsOutsideNamesVisibly_data();
    void showsOutsideNamesVisibly();
    void findsFamiliesByTheirListedNames_data();
    void findsFamiliesByTheirListedNames();
    void castsEveryStyle_data();
    void castsEveryStyle();
    void offersTheFamilysStyles_data();
    void offersTheFamilysStyles();
    void takesEveryListedFamily();
    void leavesOutDamagedGlyphs_data();
    void leavesOutDamagedGlyphs();
    void readsColoursAsTheWebWritesThem_data();
    void readsColoursAsTheWebWritesThem();
    void takesPathsInUtf8Only_data();
    void takesPathsInUtf8Only();
    void castsAWholeFolderIntoAnArchive();
    void keepsAnArchiveThatIsThere();
    void reportsWrongCall_data();
    void reportsWrongCall();
    void showsHelp();
    void showsVersion();

private:
    // Gives a path and creates nothing. Several cases rely on that: after a refused call they
    // check that the folder does not exist.
    QString folder(const QString &name) const { return m_top.filePath(name); }

    // Removes itself with all folders below it when the test object goes. A folder left without
    // write permission could stand in the way of that, so refusesUnwritableTarget gives the
    // permission back.
    QTemporaryDir m_top;
    QString m_cast; // the default set from DejaVu Sans at the default size
    // Kept beyond initTestCase so that reportsTheCast can examine the report of this very run,
    // without casting the whole set a second time.
    ProgramRun m_castRun;
};

void TestGiessen::initTestCase()
{
    QVERIFY(QFileInfo(giessen).isExecutable());
    QVERIFY(m_top.isValid());
#ifdef Q_OS_UNIX
    // Pictures are for a web server to read, as the user's files are.
    ::umask(022);
#endif
    m_cast = folder(QStringLiteral("zeichen"));
    // No --zeichen and no --groesse, so this run shows the caster's defaults. If a check fails
    // here, Qt Test skips the cases, which would otherwise fail one after another for want of the
    // folder.
    m_castRun = runProgram(giessen, {"--schrift", family, "--ordner", m_cast});
    // Done is the right status although the set has gaps and one picture comes with a warning:
    // characters that were not asked for by name are no failure of the cast.
    QCOMPARE(m_castRun.status, 0);
}

void TestGiessen::servesEveryCastableCharacter()
{
    // The folder holds exactly the pictures the lines ask for and their metrics, and
    // nothing half-written.
    QCOMPARE(entriesOf(m_cast), castFolderOf(castableText()));
    // The second program is the judge here: ruvo-setzen looks up the addresses it would write for
    // the same text. If the two programs ever named a picture differently, the folder would look
    // complete and this check would still report pictures missing.
    const ProgramRun check =
        runProgram(setzenProgram, {"--pruefen", "--ordner", m_cast, castableText()});
    QCOMPARE(check.out, checkOfCompleteFolder(castableText()));
    const CheckErrors errors = checkErrors(check.err);
    QCOMPARE(errors.before, QString());
    // The \1 repeats the first number, so the pattern demands as many pictures found as asked for,
    // without fixing how many that is. The single warning is the one for „%“.
    QVERIFY(QRegularExpression(QStringLiteral("^ruvo-setzen: (\\d+) Bilder gefragt, \\1 gefunden; "
                                              "1 Warnung\\.\n$"))
                .match(errors.summary)
                .hasMatch());
    QCOMPARE(check.status, 0);
    for (const QString &name : entriesOf(m_cast)) {
        const QFileInfo picture(inFolder(m_cast, name));
        // Depends on the umask set in initTestCase. The caster writes under temporary names first,
        // and a temporary file that kept permissions for its owner alone would be caught here.
        QVERIFY2(picture.permissions().testFlag(QFile::ReadOther), qPrintable(name));
    }
}

void TestGiessen::reportsTheCast()
{
    QCOMPARE(m_castRun.out, QByteArray());
    // Not on a terminal: no progress line to overwrite.
    QVERIFY(!m_castRun.err.contains('\r'));
    const QString report = QString::fromUtf8(m_castRun.err);
    QVERIFY2(report.contains(QStringLiteral("ruvo-giessen: „%“ (U+0025) gegossen als „%1/%.gif“, "
                                            "aber: strenge Webserver")
                                 .arg(m_cast)),
             qPrintable(report));
    QVERIFY2(report.endsWith(QStringLiteral("ruvo-giessen: %1 Bilder in „%2“ gegossen, 0 behalten, "
                                            "0 ausgelassen, 1 mit Warnung.\n")
                                 .arg(castableText().size())
                                 .arg(m_cast)),
             qPrintable(report));
    // One line for „%“ and the summary. Any further line, say a message from the font engine or a
    // note on characters silently left out, would change the count.
    QCOMPARE(report.count(u'\n'), 2);
}

void TestGiessen::picturesLineUp()
{
    const QRawFont font = dejaVuSans();
    QVERIFY(font.isValid());
    // The two parts are rounded up one by one because the baseline falls between whole rows. An
    // ascent of 44.6 and a descent of 11.3 need 45 + 12 = 57 rows, while their sum of 55.9 would
    // suggest 56.
    const int leastHeight = int(std::ceil(font.ascent()) + std::ceil(font.descent()));

    const QString text = castableText();
    int height = -1;
    for (const QChar character : text) {
        const Picture picture = readPicture(inFolder(m_cast, fileNameOf(character)));
        QVERIFY2(picture.decoded, qPrintable(fileNameOf(character)));
        QCOMPARE(picture.signature, QByteArray("GIF89a"));
        if (height < 0)
            height = picture.height;
        QCOMPARE(picture.height, height);
    }
    QVERIFY(height >= leastHeight);

    // Letters that stand flat on the baseline end on one row; descenders reach below it.
    const auto lastInkRow = [this](QChar character) {
        return inkRows(readPicture(inFolder(m_cast, fileNameOf(character)))).second;
    };
    // The reference is taken from a picture and not from the metrics, so that the case judges what
    // a reader sees on a line. The letters compared with it have flat feet; round ones like „o“
    // dip a little below the baseline and are left out for that reason.
    const int baseline = lastInkRow(u'x');
    for (const QChar character : QStringLiteral("HEz1ÄÉ"))
        QCOMPARE(lastInkRow(character), baseline);
    for (const QChar character : QStringLiteral("gpjÇ"))
        QVERIFY(lastInkRow(character) > baseline);
    const auto firstInkRow = [this](QChar character) {
        return inkRows(readPicture(inFolder(m_cast, fileNameOf(character)))).first;
    };
    // Rows count from the top, so the smaller number is higher up: accent, then capital, then
    // small letter. Together with the common height this rules out pictures that were cropped one
    // by one and lost their place on the line.
    QVERIFY(firstInkRow(u'Ä') < firstInkRow(u'A'));
    QVERIFY(firstInkRow(u'A') < firstInkRow(u'a'));
}

void TestGiessen::keepsEveryLetterWhole_data()
{
    // The rows differ in where the letters come from. With an empty entry the pictures already in
    // m_cast are measured, and with a file a fresh folder is cast from it.
    QTest::addColumn<QString>("schrift"); // empty: the folder cast from the family
    QTest::addColumn<QString>("text");

    QTest::newRow("family, every castable character") << QString() << castableText();
    // The oblique face's letters lean beyond their advance and their neighbours.
    QTest::newRow("oblique font file, overhanging letters")
        << fontFile(QStringLiteral("DejaVu Sans:style=Oblique")) << QStringLiteral("fjWÅ_ÿ|»");
    // Its accents and descenders reach beyond the font's own ascent and descent.
    QTest::newRow("font whose letters outgrow its ascent and descent")
        << fontFile(QStringLiteral("DejaVu Math TeX Gyre")) << castableText();
}

void TestGiessen::keepsEveryLetterWhole()
{
    QFETCH(QString, schrift);
    QFETCH(QString, text);

    QString target = m_cast;
    QRawFont font = dejaVuSans();
    if (!schrift.isEmpty()) {
        // Opened from the same file and without hinting, because hinting would move the outlines
        // to the pixel grid and change the ink this case compares.
        font = QRawFont(schrift, defaultSize, QFont::PreferNoHinting);
        QVERIFY2(font.isValid(), qPrintable(schrift));
        // Characters that the font lacks must go before the cast. Asked for by name, they would be
        // left out and turn the status from 0 to 3.
        text.removeIf([&font](QChar character) { return !font.supportsCharacter(character); });
        target = folder(QStringLiteral("whole-") + QTest::currentDataTag());
        const ProgramRun cast =
            runProgram(giessen, {"--schrift", schrift, "--ordner", target, "--zeichen", text});
        QCOMPARE(cast.status, 0);
    }
    int height = -1;
    for (const QChar character : text) {
        const Picture picture = readPicture(inFolder(target, fileNameOf(character)));
        QVERIFY2(picture.decoded, qPrintable(QString(character)));
        height = height < 0 ? picture.height : height;
        QCOMPARE(picture.height, height);
        const Ink expected = inkWithRoom(font, character);
        const Ink ink = inkOf(picture);
        // The same outline at another whole-pixel offset: rounding alone may differ. The
        // transparent colour stands exactly where the letter leaves the pixel untouched.
        QVERIFY2(std::abs(ink.sum - expected.sum) <= std::max<qint64>(expected.sum / 200, 255) &&
                     std::abs(ink.pixels - expected.pixels) <= 2,
                 qPrintable(QStringLiteral("„%1“: ink %2 on %3 pixels, drawn with room %4 on %5")
                                .arg(character)
                                .arg(ink.sum)
                                .arg(ink.pixels)
                                .arg(expected.sum)
                                .arg(expected.pixels)));
        // The advance is the room the letter claims on the line. A picture may be wider, where a
        // letter leans out of it, but a narrower one would pull the next letter towards it.
        const quint32 glyph = font.glyphIndexesForString(QString(character)).value(0);
        const qreal advance = font.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x();
        QVERIFY(picture.width >= std::lround(advance));
    }
}

void TestGiessen::lettersHaveTheirOwnShapes()
{
    const auto picture = [this](QChar character) {
        return readPicture(inFolder(m_cast, fileNameOf(character)));
    };
    // Guards against a set in which every picture shows the same thing, a missing-glyph box for
    // instance. Such a set could still be complete and of one height.
    QVERIFY(picture(u'W').width > picture(u'i').width);
    QVERIFY(picture(u'a').indexes != picture(u'b').indexes);
    QVERIFY(picture(u'e').indexes != picture(u'é').indexes);

    // The blank is a picture of the blank's width, with no ink.
    const Picture blank = picture(u' ');
    const QRawFont font = dejaVuSans();
    const quint32 glyph = font.glyphIndexesForString(QStringLiteral(" ")).value(0);
    // A blank has no outline to take a width from, so its picture must get it from the advance,
    // rounded to whole pixels. A width of zero or of the empty outline would run the words
    // together.
    QCOMPARE(blank.width,
             int(std::lround(font.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x())));
    QCOMPARE(inkOf(blank).pixels, 0);
    // Two entries are the least a GIF palette can have, although the blank uses one colour.
    QCOMPARE(blank.paletteSize, 2);
}

void TestGiessen::fillsOverlappingContours_data()
{
    // The path goes to the caster and to FreeType alike. How the file's name begins is checked
    // apart from it, since fc-match would hand over some other font where this one is not
    // installed, possibly one whose contours do not overlap.
    QTest::addColumn<QString>("schrift");  // a file, drawn by FreeType from the same file
    QTest::addColumn<QString>("fileName"); // how its name begins
    QTest::addColumn<QChar>("character");
    QTest::addColumn<int>("size");

    // Where the contours overlap, an odd-even fill leaves a hole.
    QTest::newRow("Å of Liberation Sans, its ring on the apex")
        << fontFile(QStringLiteral("Liberation Sans"))
        << QStringLiteral("LiberationSans-Regular.ttf") << QChar(u'Å') << 96;
    QTest::newRow("Ç of Liberation Serif Bold, its cedilla on the bowl")
        << fontFile(QStringLiteral("Liberation Serif:bold"))
        << QStringLiteral("LiberationSerif-Bold.ttf") << QChar(u'Ç') << 64;
    QTest::newRow("+ of Inter, where its bars cross")
        << fontFile(QStringLiteral("Inter:style=Regular")) << QStringLiteral("Inter") << QChar(u'+')
        << 48;
}

void TestGiessen::fillsOverlappingContours()
{
    QFETCH(QString, schrift);
    QFETCH(QString, fileName);
    QFETCH(QChar, character);
    QFETCH(int, size);

    QVERIFY2(QFileInfo(schrift).fileName().startsWith(fileName), qPrintable(schrift));
    const QString target = folder(QStringLiteral("overlap-") + QTest::currentDataTag());
    // One run gives the three densities in each of the offset folders. The white ground makes
    // every pixel opaque, so the coverage is read from the grey alone.
    const ProgramRun run =
        runProgram(giessen, {"--schrift", schrift, "--ordner", target, "--zeichen",
                             QString(character), "--groesse", QString::number(size), "--dichten",
                             "1,2,3", "--versatz", "--hintergrund", "white"});
    QVERIFY2(run.status == 0, run.err.constData());
    const char byte = codepage::fromUnicode(QString(character)).front();
    // Every density and offset: each its own picture, and each compared with FreeType's.
    for (int step = 0; step < offsetSteps; ++step) {
        // Step 0 has no folder of its own, its pictures lie in the target itself. The other steps
        // have a folder each, and the density folders are nested inside, as in v2/3x and not
        // 3x/v2.
        const QString offset =
            step == 0 ? target : inFolder(target, QString::fromStdString(offsetFolderName(step)));
        for (int density = 1; density <= 3; ++density) {
            const QString where =
                density == 1 ? offset : inFolder(offset, QStringLiteral("%1x").arg(density));
            const std::optional<FolderMetrics> metrics = metricsOf(where);
            QVERIFY2(metrics && metrics->has(byte), qPrintable(where));
            const Picture picture = readPicture(inFolder(where, fileNameOf(character)));
            QVERIFY(picture.decoded);
            // The pen and the baseline come from the folder's own metrics, so a picture and its
            // metrics have to be right together: a wrong left margin shifts the reference and
            // shows up as a large difference. The size grows with the density, 96 pixels at
            // density 3 being 288.
            const Reference reference = freeTypeRendering(
                schrift, 0, character, size * density, metrics->picture(byte)->left,
                metrics->baseline, QSize(picture.width, picture.height));
            QVERIFY2(reference.problem.isEmpty(), qPrintable(reference.problem));
            // Without this a blank picture beside a blank reference would count as perfect
            // agreement.
            QVERIFY(inkOf(picture).pixels > 0);
            const int worst = largestDifference(picture, reference.mask);
            QVERIFY2(worst <= edgeRounding,
                     qPrintable(QStringLiteral("%1: %2").arg(where).arg(worst)));
        }
    }
}

void TestGiessen::blendsEdgesOverTheGround_data()
{
    // The last column holds what matters most. On a transparent ground the edges are mixed with
    // the colour of the page, as a GIF pixel cannot be half transparent; on an opaque ground they
    // are mixed with that ground, and the page's colour must leave no trace.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QColor>("letter");
    QTest::addColumn<QColor>("ground"); // invalid: transparent
    QTest::addColumn<QColor>("under");  // what the edges are blended over

    QTest::newRow("transparent ground, black letters for a white page")
        << QStringList{} << QColor(Qt::black) << QColor() << QColor(Qt::white);
    QTest::newRow("transparent ground, navy letters for a cream page")
        << QStringList{"--farbe", "navy", "--seitenfarbe", "#fff8e7"} << QColor("navy") << QColor()
        << QColor("#fff8e7");
    QTest::newRow("transparent ground named in capitals")
        << QStringList{"--hintergrund", "Transparent", "--farbe", "#c00000"} << QColor("#c00000")
        << QColor() << QColor(Qt::white);
    QTest::newRow("opaque ground: blended over it, the page does not count")
        << QStringList{"--hintergrund", "yellow", "--farbe", "#ff0000", "--seitenfarbe", "blue"}
        << QColor("#ff0000") << QColor("yellow") << QColor("yellow");
    QTest::newRow("opaque ground of the letters' own colour")
        << QStringList{"--hintergrund", "black"} << QColor(Qt::black) << QColor(Qt::black)
        << QColor(Qt::black);
}

void TestGiessen::blendsEdgesOverTheGround()
{
    QFETCH(QStringList, options);
    QFETCH(QColor, letter);
    QFETCH(QColor, ground);
    QFETCH(QColor, under);

    const QString target = folder(QStringLiteral("colours-") + QTest::currentDataTag());
    const QString text = QStringLiteral("aW. ");
    const ProgramRun cast = runProgram(
        giessen, QStringList{"--schrift", family, "--ordner", target, "--zeichen", text} + options);
    QCOMPARE(cast.status, 0);

    bool letterColourSeen = false;
    for (const QChar character : text) {
        const Picture picture = readPicture(inFolder(target, fileNameOf(character)));
        QVERIFY(picture.decoded);
        // The palette is the smallest power of two that holds the colours used.
        const int used = usedColours(picture);
        // bit_ceil rounds up to a power of two: 5 colours need 8 entries, 8 need 8, and 9 need 16.
        // A picture of one colour still has 2. The transparent colour is counted among the used
        // ones.
        QVERIFY2(picture.paletteSize == std::max(2, int(std::bit_ceil(unsigned(used)))),
                 qPrintable(QStringLiteral("„%1“: %2 colours in a palette of %3")
                                .arg(character)
                                .arg(used)
                                .arg(picture.paletteSize)));
        if (ground.isValid()) {
            QCOMPARE(picture.transparentIndex, NO_TRANSPARENT_COLOR);
            // The corner stands for the bare ground, since none of these four characters reaches
            // into the top left pixel. A ground that was filled only around the letter would miss
            // it.
            QCOMPARE(picture.colourAt(0, 0), ground.rgb());
        } else {
            QVERIFY(picture.transparentIndex != NO_TRANSPARENT_COLOR);
            QVERIFY(picture.transparentAt(0, 0));
        }
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.transparentAt(x, y))
                    continue;
                const QRgb colour = picture.colourAt(x, y);
                // Transparent pixels were passed over above, so every remaining one must be a
                // mixture of letter and underlay. When the two are equal, as in the row with black
                // on black, the only colour accepted is that one.
                QVERIFY2(blendsBetween(colour, letter, under),
                         qPrintable(QStringLiteral("„%1“ at %2,%3: %4")
                                        .arg(character)
                                        .arg(x)
                                        .arg(y)
                                        .arg(QColor(colour).name())));
                // Set by one fully covered pixel anywhere in the text. Letters that came out too
                // pale throughout would pass the check of mixtures, since each of their colours
                // lies between the two, but not this one.
                letterColourSeen = letterColourSeen || colour == letter.rgb();
            }
        }
    }
    QVERIFY(letterColourSeen);
}

void TestGiessen::castsWhatTheTextNeeds_data()
{
    // The text is what is asked for and the cast what gets a picture, so their difference is what
    // is left out. Status 3 goes with a difference; a warning about a picture that was cast leaves
    // the status at 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cast"); // the characters that get a picture
    QTest::addColumn<QStringList>("reportLines");
    QTest::addColumn<int>("status");

    QTest::newRow("words, each character once") << "Hallo Welt!"
                                                << "Hallo Welt!" << QStringList{} << 0;
    QTest::newRow("umlauts, sharp s, euro and the named characters")
        << "äÄöÖüÜß€!?.\"|, "
        << "äÄöÖüÜß€!?.\"|, " << QStringList{} << 0;
    QTest::newRow("capital and small letter are two pictures") << "Aa"
                                                               << "Aa" << QStringList{} << 0;
    QTest::newRow("a name that looks like a resource path") << ":"
                                                            << ":" << QStringList{} << 0;
    QTest::newRow("percent sign is cast, with a warning")
        << "5%"
        << "5%"
        << QStringList{"„%“ (U+0025) gegossen als „%1/%.gif“, aber: strenge Webserver lehnen ein "
                       "„%“ ohne zwei Hexziffern ab."}
        << 0;
    QTest::newRow("number sign is cast for encoded lines only")
        << "a#"
        << "a#"
        << QStringList{"„#“ (U+0023) gegossen als „%1/#.gif“, aber: nur Zeilen von „ruvo-setzen "
                       "--kodieren“ zeigen es."}
        << 0;
    QTest::newRow("backslash is cast for encoded lines only")
        << "a\\"
        << "a\\"
        << QStringList{"„\\“ (U+005C) gegossen als „%1/\\.gif“, aber: nur Zeilen von „ruvo-setzen "
                       "--kodieren“ zeigen es."}
        << 0;
    QTest::newRow("slash never loads")
        << "a/"
        << "a" << QStringList{"„/“ (U+002F) ausgelassen: kein Dateiname kann „/“ enthalten."} << 3;
    QTest::newRow("tab and line breaks never load, named by code point")
        << "a\tb\r\nc"
        << "abc"
        << QStringList{"U+0009 ausgelassen: der Browser streicht Tabulatoren und Zeilenumbrüche "
                       "aus Adressen.",
                       "U+000D ausgelassen: der Browser streicht Tabulatoren und Zeilenumbrüche "
                       "aus Adressen.",
                       "U+000A ausgelassen: der Browser streicht Tabulatoren und Zeilenumbrüche "
                       "aus Adressen."}
        << 3;
    QTest::newRow("empty text casts nothing") << ""
                                              << "" << QStringList{} << 0;
}

void TestGiessen::castsWhatTheTextNeeds()
{
    QFETCH(QString, text);
    QFETCH(QString, cast);
    QFETCH(QStringList, reportLines);
    QFETCH(int, status);

    const QString target = folder(QStringLiteral("text-") + QTest::currentDataTag());
    const ProgramRun run =
        runProgram(giessen, {"--schrift", family, "--ordner", target, "--zeichen", text});
    QCOMPARE(run.out, QByteArray());
    // The folder must hold the pictures of the cast characters and the metrics and nothing else.
    // For the empty text both sides are empty, whether or not the folder was created.
    QCOMPARE(run.status, status);
    QCOMPARE(entriesOf(target), castFolderOf(cast));

    QStringList expected;
    // Uses replace() and not arg(), since some of the lines have no %1 in them and arg() would
    // complain about those.
    for (const QString &line : reportLines)
        expected +=
            QStringLiteral("ruvo-giessen: ") + QString(line).replace(QStringLiteral("%1"), target);
    QStringList report = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!report.isEmpty());
    // The summary ends every report of a cast, so the rest can be compared line by line and in
    // order. The check before it is needed, as an empty list has no last entry to remove.
    report.removeLast(); // the summary
    QCOMPARE(report, expected);

    // "#" and "\\" show only in lines with encoded addresses, which need no warning.
    const bool encoded = cast.contains(u'#') || cast.contains(u'\\');
    // The check asks for the cast characters and not for the whole text, so those left out on
    // purpose do not count as missing pictures.
    QStringList checkCall = {"--pruefen", "--ordner", target, cast};
    if (encoded)
        checkCall.prepend(QStringLiteral("--kodieren"));
    const ProgramRun check = runProgram(setzenProgram, checkCall);
    QCOMPARE(check.out, encoded ? QByteArray() : checkOfCompleteFolder(cast));
    QCOMPARE(check.status, 0);
}

void TestGiessen::leavesOutWhatTheFontLacks()
{
    // DejaVu Sans ExtraLight has neither the bullet nor the trade mark sign.
    const QString lightFace = fontFile(QStringLiteral("DejaVu Sans:style=ExtraLight"));
    // If fontconfig gave the ordinary DejaVu Sans, both signs would be found and the case would
    // fail with a confusing status. This check names the wrong file at once.
    QVERIFY2(lightFace.endsWith(QStringLiteral("DejaVuSans-ExtraLight.ttf")),
             qPrintable(lightFace));
    const QString target = folder(QStringLiteral("lacking"));
    const ProgramRun run =
        runProgram(giessen, {"--schrift", lightFace, "--ordner", target, "--zeichen", "a•b™"});
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.status, 3);
    QCOMPARE(entriesOf(target), castFolderOf(QStringLiteral("ab")));
    // The whole report is compared, so it also fixes the order: the characters left out come in
    // the order of the text, the summary last. The family's name is shown although the font was
    // given as a file.
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("ruvo-giessen: „•“ (U+2022) ausgelassen: die Schrift „DejaVu Sans“ hat "
                            "keine Glyphe dafür.\n"
                            "ruvo-giessen: „™“ (U+2122) ausgelassen: die Schrift „DejaVu Sans“ hat "
                            "keine Glyphe dafür.\n"
                            "ruvo-giessen: 2 Bilder in „%1“ gegossen, 0 behalten, 2 ausgelassen, 0 "
                            "mit Warnung.\n")
                 .arg(target));
}

void TestGiessen::castsOnlyWhatTheFontDraws_data()
{
    QTest::addColumn<QString>("schrift");
    QTest::addColumn<QString>("fileName"); // of the face fontconfig gives
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("reportLines"); // %1: the target folder
    QTest::addColumn<QString>("blank");           // the characters cast as blank pictures
    QTest::addColumn<int>("status");

    // FontAwesome has no no-break space, which Qt would stand in for with its blank; its
    // glyphs for a few letters are empty by design, in its CFF and its TrueType file.
    const QString lacking = QStringLiteral("ruvo-giessen: „\u00A0“ (U+00A0) ausgelassen: die "
                                           "Schrift „FontAwesome“ hat keine Glyphe dafür.");
    const QString empty = QStringLiteral("ruvo-giessen: „©“ (U+00A9) gegossen als „%1/©.gif“, "
                                         "aber: die Schrift hat dafür eine leere Glyphe, das "
                                         "Bild bleibt leer.");
    // The same expectations are run for both file formats, because an empty glyph is recorded
    // differently in each and has to lead to the same warning. The format's name is part of the
    // fontconfig pattern that selects the file.
    for (const auto &[format, fileName] :
         {std::pair(QStringLiteral("CFF"), QStringLiteral("FontAwesome.otf")),
          std::pair(QStringLiteral("TrueType"), QStringLiteral("fontawesome-webfont.ttf"))}) {
        QTest::addRow("FontAwesome in %s: no no-break space, an empty copyright sign",
                      qPrintable(format))
            << fontFile(QStringLiteral("FontAwesome:fontformat=") + format) << fileName
            << QStringList{"--zeichen", QStringLiteral("\u00A0©")}
            << QStringList{lacking, empty,
                           QStringLiteral("ruvo-giessen: 1 Bild in „%1“ gegossen, 0 behalten, 1 "
                                          "ausgelassen, 1 mit Warnung.")}
            << QStringLiteral("©") << 3;
    }
    // A font of another script, with none of the characters a picture stands for.
    QTest::newRow("font with none of the set")
        << fontFile(QStringLiteral("Noto Sans Tamil Supplement"))
        << QStringLiteral("NotoSansTamilSupplement-Regular.ttf") << QStringList{}
        << QStringList{QStringLiteral("ruvo-giessen: Kein Bild gegossen: jedes Zeichen wurde "
                                      "ausgelassen."),
                       QStringLiteral("ruvo-giessen: 0 Bilder in „%1“ gegossen, 0 behalten, ") +
                           QString::number(castableText().size()) +
                           QStringLiteral(" ausgelassen, 0 mit Warnung.")}
        << QString() << 3;
}

void TestGiessen::castsOnlyWhatTheFontDraws()
{
    QFETCH(QString, schrift);
    QFETCH(QString, fileName);
    QFETCH(QStringList, options);
    QFETCH(QStringList, reportLines);
    QFETCH(QString, blank);
    QFETCH(int, status);

    QVERIFY2(QFileInfo(schrift).fileName() == fileName, qPrintable(schrift));
    const QString target = folder(QStringLiteral("draws-") + QTest::currentDataTag());
    const ProgramRun run =
        runProgram(giessen, QStringList{"--schrift", schrift, "--ordner", target} + options);
    QCOMPARE(run.status, status);
    QStringList report = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    // The rows were built before the target's name was known, as it contains the row's own name.
    // The placeholder is filled in here, in place.
    for (QString &line : reportLines)
        line.replace(QStringLiteral("%1"), target);
    // Of the characters a whole cast leaves out as the font lacks them, the rows name some.
    report.removeIf([&reportLines](const QString &line) {
        // A cast of the default set names each character that the font lacks, far too many for a
        // table. Those lines are dropped unless the row expects them, while a line of another kind
        // stays and makes the comparison fail.
        return line.contains(QStringLiteral("hat keine Glyphe dafür")) &&
               !reportLines.contains(line);
    });
    QCOMPARE(report, reportLines);
    // A blank picture is as wide as the character's advance, and the metrics say so.
    QCOMPARE(entriesOf(target), castFolderOf(blank));
    for (const QChar character : blank) {
        const Picture picture = readPicture(inFolder(target, fileNameOf(character)));
        QVERIFY(picture.decoded);
        QCOMPARE(inkOf(picture).pixels, 0);
        const std::optional<FolderMetrics> metrics = metricsOf(target);
        QVERIFY(metrics);
        const char byte = codepage::fromUnicode(QString(character)).front();
        // The advance must be positive for an empty glyph too. If the entry had fallen back to
        // zero, picture and metrics could still agree with each other on a width that swallows the
        // character.
        QVERIFY(metrics->has(byte) && metrics->picture(byte)->advance > 0);
        QCOMPARE(picture.width, metrics->picture(byte)->width());
    }
}

void TestGiessen::keepsExistingPictures_data()
{
    // Four combinations of whose picture is there and whether replacing was asked for. Only the
    // foreign picture without the option is a refusal, with status 2.
    QTest::addColumn<bool>("castBefore"); // the folder's picture is this cast's own
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("own picture kept") << true << QStringList{} << 0 << false;
    QTest::newRow("own picture replaced with --ueberschreiben")
        << true << QStringList{"--ueberschreiben"} << 0 << true;
    // The metrics would describe a picture the cast did not make.
    QTest::newRow("foreign picture refused") << false << QStringList{} << 2 << false;
    QTest::newRow("foreign picture replaced with --ueberschreiben")
        << false << QStringList{"--ueberschreiben"} << 0 << true;
}

void TestGiessen::keepsExistingPictures()
{
    QFETCH(bool, castBefore);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(bool, replaced);

    const QString target = folder(QStringLiteral("existing-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(target));
    QFile mine(inFolder(target, QStringLiteral("acap.gif")));
    if (castBefore) {
        // The picture is made by the caster itself with the same settings, so the folder holds a
        // record that vouches for it. The other branch writes bytes that are not even a GIF and
        // leaves no record.
        QCOMPARE(
            runProgram(giessen, {"--schrift", family, "--ordner", target, "--zeichen", "A"}).status,
            0);
    } else {
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("das eigene Bild");
        mine.close();
    }
    QVERIFY(mine.open(QIODevice::ReadOnly));
    const QByteArray before = mine.readAll();
    mine.close();
    QFile metrics(inFolder(target, QStringLiteral("satzdaten.txt")));
    // A foreign picture comes without a metrics file, and the text is then empty. It is looked at
    // again only in the branch where the picture was kept.
    const QByteArray metricsBefore = metrics.open(QIODevice::ReadOnly) ? metrics.readAll() : "";
    metrics.close();

    const ProgramRun run = runProgram(
        giessen, QStringList{"--schrift", family, "--ordner", target, "--zeichen", "Ab"} + options);
    QCOMPARE(run.status, status);
    QVERIFY(mine.open(QIODevice::ReadOnly));
    const QByteArray now = mine.readAll();
    if (status != 0) {
        // Refused before anything is written: the folder is as it was.
        QCOMPARE(now, before);
        // Not even a metrics file may appear. „b“, which nothing stood in the way of, must not
        // have been cast before the refusal.
        QCOMPARE(entriesOf(target), QSet<QString>{QStringLiteral("acap.gif")});
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("ruvo-giessen: 1 Bild in „%1“ („%1/acap.gif“) stammt nicht aus "
                                "diesem Guss, und die Satzdaten sagen nicht, woraus: sie "
                                "beschriebe keine Satzdaten dieses Gusses. Gießen Sie in einen "
                                "anderen Ordner, oder gießen Sie mit --ueberschreiben neu.\n")
                     .arg(target));
        return;
    }
    QCOMPARE(entriesOf(target), castFolderOf(QStringLiteral("Ab")));
    QVERIFY(readPicture(inFolder(target, QStringLiteral("b.gif"))).decoded);
    // Replacing one's own picture with the same settings can give the same bytes, so a comparison
    // with the old ones would prove nothing. The report tells instead: 2 cast and 0 kept.
    if (replaced) {
        QVERIFY(readPicture(mine.fileName()).decoded);
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("ruvo-giessen: 2 Bilder in „%1“ gegossen, 0 behalten, 0 "
                                "ausgelassen, 0 mit Warnung.\n")
                     .arg(target));
    } else {
        QCOMPARE(now, before);
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("ruvo-giessen: „A“ (U+0041) behalten: „%1/acap.gif“ gibt es schon "
                                "(--ueberschreiben ersetzt es).\n"
                                "ruvo-giessen: 1 Bild in „%1“ gegossen, 1 behalten, 0 "
                                "ausgelassen, 0 mit Warnung.\n")
                     .arg(target));
        // The kept picture's metrics stay as they were.
        QVERIFY(metrics.open(QIODevice::ReadOnly));
        const QByteArray metricsNow = metrics.readAll();
        // The blank after the name belongs to the search, so that an entry whose name merely
        // begins alike is not taken. A missing entry yields empty bytes, which is checked before
        // the comparison, as two missing ones would be equal.
        const auto entryOf = [](const QByteArray &text) {
            for (const QByteArray &line : text.split('\n')) {
                if (line.startsWith("zeichen acap "))
                    return line;
            }
            return QByteArray();
        };
        QVERIFY(!entryOf(metricsBefore).isEmpty());
        QCOMPARE(entryOf(metricsNow), entryOf(metricsBefore));
    }
}

void TestGiessen::refusesUnwritableTarget_data()
{
    // The names decide how the case prepares the ground: read-only is a folder without write
    // permission, a-file a plain file in the path, and taken a folder that occupies a picture's
    // name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message"); // %1: the target folder
    QTest::addColumn<QString>("written"); // the characters whose pictures are whole

    // The first file a cast writes is the record of what it casts.
    QTest::newRow("folder that cannot be written")
        << "read-only" << QStringList{}
        << "ruvo-giessen: „%1/satzdaten.txt“ lässt sich nicht schreiben: keine Berechtigung.\n"
        << "";
    QTest::newRow("folder whose parent is a file")
        << "a-file/zeichen" << QStringList{}
        << "ruvo-giessen: Der Ordner „%1“ lässt sich nicht anlegen: ein Teil des Pfades ist kein "
           "Ordner.\n"
        << "";
    QTest::newRow("folder that is a file")
        << "a-file" << QStringList{}
        << "ruvo-giessen: Der Ordner „%1“ lässt sich nicht anlegen: ein Teil des Pfades ist kein "
           "Ordner.\n"
        << "";
    // Fails for root too: no file can replace a folder.
    QTest::newRow("picture's name taken by a folder, to be replaced")
        << "taken" << QStringList{"--ueberschreiben"}
        << "ruvo-giessen: „%1/b.gif“ lässt sich nicht schreiben: das ist ein Ordner.\n"
        << "a";
}

void TestGiessen::refusesUnwritableTarget()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QFETCH(QString, written);

    const QString top = folder(QStringLiteral("unwritable-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(top));
    const QString target = inFolder(top, name);
    if (name == QStringLiteral("read-only")) {
        QVERIFY(QDir().mkpath(target));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner));
        // Root passes over the permission; the suite runs this case once more without
        // that right (tst_giessen_without_override).
        QFile probe(inFolder(target, QStringLiteral("probe")));
        // Tried with a real file rather than by asking for the user's name, since the right to
        // pass over permissions may be given or taken separately. The permission is restored
        // before the skip, so that the folder can be removed.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("This user writes into a folder without write permission.");
        }
    } else if (name.startsWith(QStringLiteral("a-file"))) {
        QFile file(inFolder(top, QStringLiteral("a-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // Makes b.gif a folder, so the cast gets through „a“ and fails at the second of its three
        // characters.
        QVERIFY(QDir().mkpath(inFolder(target, QStringLiteral("b.gif"))));
    }

    const ProgramRun run = runProgram(
        giessen,
        QStringList{"--schrift", family, "--ordner", target, "--zeichen", "abc"} + options);
    // Given back right after the run and before the checks: each failing check leaves the
    // function, and a folder that stays read-only could not be cleared away. For the rows whose
    // target is no folder this changes nothing that is looked at later.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(QString::fromUtf8(run.err), message.arg(target));
    QCOMPARE(run.status, 4);
    QCOMPARE(run.out, QByteArray());
    if (QFileInfo(target).isDir()) {
        // What was written is recorded as the work of a cast that did not finish.
        QSet<QString> expected = castFolderOf(written);
        // In this row the folder in the way is itself an entry. The expected set is a.gif,
        // satzdaten.txt and that b.gif; c.gif is absent because the cast stopped before it.
        if (name == QStringLiteral("taken"))
            expected.insert(QStringLiteral("b.gif"));
        if (!written.isEmpty())
            QVERIFY(metricsTextOf(target).contains("\nunfertig\n"));
        QCOMPARE(entriesOf(target), expected);
        for (const QChar character : written)
            QVERIFY(readPicture(inFolder(target, fileNameOf(character))).decoded);
    }
}

void TestGiessen::interruptedRunLeavesNoHalfPicture()
{
#ifdef Q_OS_WIN
    // A console program is interrupted through its console (Ctrl+C), which a test run
    // under Wine does not have; a request to close reaches a window only.
    QSKIP("Ctrl+C reaches a program only through a console of its own");
#endif
    // Large pictures, so that the run is stopped while it casts.
    const QString target = folder(QStringLiteral("interrupted"));
    QProcess process;
    process.start(giessen, {"--schrift", family, "--ordner", target, "--groesse", "700"});
    QVERIFY(process.waitForStarted());
    // Waits until the run has demonstrably begun to write, rather than for a fixed time. At three
    // entries most of the set is still to come, so the signal arrives in the middle of the cast.
    QTRY_VERIFY_WITH_TIMEOUT(entriesOf(target).size() >= 3, 60000);
    // On Unix this sends SIGTERM, which a program can catch and answer by tidying up.
    // clearsWhatAKilledRunLeft covers the signal that it cannot catch.
    process.terminate();
    QVERIFY(process.waitForFinished(60000));

    const QSet<QString> entries = entriesOf(target);
    QVERIFY(!entries.isEmpty());
    for (const QString &name : entries) {
        // A name with a leading dot would be a picture still under its temporary name. The run has
        // to remove the one it was working on, and those under their final names must be whole.
        QVERIFY2(!name.startsWith(u'.'), qPrintable(name));
        if (name != QStringLiteral("satzdaten.txt"))
            QVERIFY2(readPicture(inFolder(target, name)).decoded, qPrintable(name));
    }
    // The metrics say that the folder is not done, so that no later cast takes it on trust:
    // another font is refused, and the same cast finishes it, every picture described.
    QVERIFY(metricsTextOf(target).contains("\nunfertig\n"));
    const QMap<QString, QByteArray> before = contentsOf(target);
    // Two settings differ at once, font and size. The check below looks only for the name of the
    // font that the folder was cast from.
    const ProgramRun other = runProgram(giessen, {"--schrift", QStringLiteral("DejaVu Serif"),
                                                  "--ordner", target, "--groesse", "100"});
    QCOMPARE(other.status, 2);
    QVERIFY2(other.err.contains("„DejaVu Sans“"), other.err.constData());
    QCOMPARE(contentsOf(target), before);
    const ProgramRun same =
        runProgram(giessen, {"--schrift", family, "--ordner", target, "--groesse", "700"});
    QCOMPARE(same.status, 0);
    // An empty answer says three things here: the mark of the unfinished cast is gone, each
    // picture has an entry of its size, and there is no entry without a picture.
    QCOMPARE(howMetricsLie(target), QString());
}

void TestGiessen::refusesToMixCasts_data()
{
    // Each row changes one setting, and the refusal must name what the folder was cast with, not
    // the new value. The colours appear in their full form, so black given by default is
    // „#000000“.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("named"); // what the refusal says of the folder's cast

    QTest::newRow("another font") << QStringList{"--schrift", "DejaVu Serif"}
                                  << "Schrift „DejaVu Sans“";
    QTest::newRow("another size") << QStringList{"--groesse", "60"} << "Größe „24“";
    QTest::newRow("another colour") << QStringList{"--farbe", "navy"} << "Farbe „#000000“";
    QTest::newRow("another ground")
        << QStringList{"--hintergrund", "white"} << "Hintergrund „transparent“";
}

void TestGiessen::refusesToMixCasts()
{
    QFETCH(QStringList, options);
    QFETCH(QString, named);
    const QString target = folder(QStringLiteral("mixed-") + QTest::currentDataTag());
    const QStringList first{"--schrift", family, "--ordner", target, "--groesse", "24"};
    QCOMPARE(
        runProgram(giessen, first + QStringList{"--zeichen", "abc", "--dichten", "1,2"}).status, 0);
    // Taken before the second call and compared as a whole afterwards, both densities included, so
    // a refusal that came after the first written file would be noticed.
    const QMap<QString, QByteArray> before = contentsOf(target);

    // Later options win: the same call with one setting changed.
    const QStringList again = first + QStringList{"--zeichen", "ab", "--dichten", "1,2"} + options;
    const ProgramRun refused = runProgram(giessen, again);
    QCOMPARE(refused.status, 2);
    QVERIFY2(
        QString::fromUtf8(refused.err)
            .startsWith(
                QStringLiteral("ruvo-giessen: Die Bilder in „%1“ sind gegossen mit ").arg(target)),
        refused.err.constData());
    QVERIFY2(QString::fromUtf8(refused.err).contains(named), refused.err.constData());
    QVERIFY2(refused.err.contains("--ueberschreiben"), refused.err.constData());
    QCOMPARE(contentsOf(target), before);

    // Recast whole: "c", not asked for, too, in both densities.
    const ProgramRun recast = runProgram(giessen, again + QStringList{"--ueberschreiben"});
    QCOMPARE(recast.status, 0);
    // The call asks for „ab“ only, yet „c“ must be there and belong to the new cast. Had it been
    // left as it was, the folder would hold two fonts or sizes, which is what the refusal was
    // meant to prevent.
    QCOMPARE(entriesOf(target), castFolderOf(QStringLiteral("abc")) + QSet{QStringLiteral("2x")});
    QCOMPARE(howMetricsLie(target), QString());
    QCOMPARE(howMetricsLie(inFolder(target, QStringLiteral("2x"))), QString());
    // The bytes prove that „c“ was really recast: each of the four changed settings alters its
    // picture. Its presence alone would also be given if it had been left untouched.
    QVERIFY(contentsOf(target).value(inFolder(target, QStringLiteral("c.gif"))) !=
            before.value(inFolder(target, QStringLiteral("c.gif"))));
}

void TestGiessen::keepsCastsApart()
{
    const QString target = folder(QStringLiteral("at-once"));
    QProcess first;
    // The large size keeps the first run busy long enough for the second to start and be turned
    // away while the folder is still in use.
    first.start(giessen, {"--schrift", family, "--ordner", target, "--groesse", "1500"});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(entriesOf(target).size() >= 3, 60000);
    const ProgramRun second =
        runProgram(giessen, {"--schrift", family, "--ordner", target, "--groesse", "100"});
    // The second call also asks for another size, which alone would be refused with status 2 as a
    // mixed cast. Status 4 and the message show that the other run is noticed first, before the
    // unfinished record is judged.
    QCOMPARE(second.status, 4);
    QVERIFY2(second.err.contains("gießt gerade ein anderer Lauf"), second.err.constData());
    // The first run must come to its end undisturbed, and its folder must then be consistent. A
    // second run that had cleared away temporary files or rewritten the record would be seen in
    // one of the two.
    QVERIFY(first.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(howMetricsLie(target), QString());
}

void TestGiessen::measuresAnewWhatNoRecordVouchesFor()
{
    // A folder of an older caster, or one whose record was lost: its metrics say nothing of
    // where they come from, and one of them is wrong.
    const QString target = folder(QStringLiteral("unrecorded"));
    QCOMPARE(
        runProgram(giessen, {"--schrift", family, "--ordner", target, "--zeichen", "ab"}).status,
        0);
    QByteArray unrecorded;
    for (const QByteArray &line : metricsTextOf(target).split('\n')) {
        // The lines beginning with „guss“ say what the pictures were cast from. Without them the
        // file is still readable but vouches for nothing.
        if (line.startsWith("guss "))
            continue;
        unrecorded += line.startsWith("zeichen a ") ? QByteArray("zeichen a 99 0 0") : line;
        unrecorded += '\n';
    }
    // Splitting a text that ends in a line break gives an empty last part, which the loop also
    // closes with a break. „x\n“ would become „x\n\n“; one character is taken off so that the file
    // ends as before.
    unrecorded.chop(1);
    QFile file(inFolder(target, QStringLiteral("satzdaten.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(unrecorded);
    file.close();
    // Makes sure that the preparation worked: the entry for „a“ now claims a width of 99.
    // Otherwise the case could pass without anything having been measured anew.
    QVERIFY(!howMetricsLie(target).isEmpty());

    // Its pictures are this cast's to the byte, so they are kept; their metrics are measured.
    const ProgramRun run =
        runProgram(giessen, {"--schrift", family, "--ordner", target, "--zeichen", "a"});
    QCOMPARE(run.status, 0);
    // Only „a“ is asked for, but „b“ lies in the folder and its metrics are in doubt as well.
    // Whether the report counts it as kept is left open; that both entries are right is checked
    // next.
    QVERIFY2(run.err.contains("1 behalten") || run.err.contains("2 behalten"), run.err.constData());
    QCOMPARE(howMetricsLie(target), QString());
    QVERIFY(metricsTextOf(target).contains("\nguss schrift DejaVu Sans\n"));
}

void TestGiessen::keepsMetricsItCannotRead_data()
{
    // The first word of the kind tells placeHostileFile what to put in the metrics file's place.
    // The last column is the reason that the refusal gives, down to the line and the entry that
    // cannot be read.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("why"); // after "lassen sich nicht fortschreiben: "

    QTest::newRow("damaged entry")
        << "file"
        << QByteArray("ruvo-satzdaten 1\npixelgroesse 48\ngrundlinie 45\nhoehe 57\n"
                      "zeichen a 27 1 1\nzeichen b 1O.5 0 0\n")
        << "Zeile 6 („zeichen b 1O.5 0 0“): unlesbares Zeichen.";
    QTest::newRow("a file of the user's")
        << "file" << QByteArray("Meine Notizen\n") << "Zeile 1: keine Satzdaten von ruvo-giessen.";
    QTest::newRow("link to an endless device")
        << "link /dev/zero" << QByteArray() << QString(expected::metricsAreALink);
    QTest::newRow("named pipe") << "fifo" << QByteArray() << QString(expected::metricsAreNoFile);
    QTest::newRow("sparse file of 2 GB")
        << "sparse" << QByteArray() << QString(expected::metricsTooLarge);
    QTest::newRow("folder of that name") << "folder" << QByteArray() << "die Datei ist ein Ordner.";
    QTest::newRow("unreadable file")
        << "unreadable" << QByteArray("ruvo-satzdaten 1\n") << "keine Berechtigung.";
}

void TestGiessen::keepsMetricsItCannotRead()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    QFETCH(QString, why);
    const QString target = folder(QStringLiteral("unread-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(target));
    const QString path = inFolder(target, QStringLiteral("satzdaten.txt"));
    QVERIFY(placeHostileFile(path, kind, text));
    // A user who may read everything would not meet the error, and the row would fail for no fault
    // of the caster.
    if (kind == QStringLiteral("unreadable") && QFile(path).open(QIODevice::ReadOnly))
        QSKIP("This user reads a file without read permission.");
    const QMap<QString, QByteArray> before = contentsOf(target);
    const ProgramRun run =
        runWithinMemory(giessen, {"--schrift", family, "--ordner", target, "--zeichen", "a"});
    // Read before the permission is given back below. The map holds an unreadable file by its size
    // and a readable one by its bytes, so after the change the same untouched file would look
    // different.
    const QMap<QString, QByteArray> after = contentsOf(target);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("ruvo-giessen: Die Satzdaten „%1“ lassen sich nicht fortschreiben: %2 "
                            "ruvo-giessen ersetzt sie nicht; sie bleiben, wie sie sind. Bitte "
                            "berichtigen oder entfernen Sie die Datei.\n")
                 .arg(path, why));
    QCOMPARE(run.status, 4);
    // The whole folder is compared, so beside the metrics themselves this shows that no picture
    // was cast and no temporary file stayed behind.
    QCOMPARE(after, before);
}

void TestGiessen::failsWhenTheReportIsLost_data()
{
    QTest::addColumn<QString>("redirection");
    // Two ways to lose a report: /dev/full accepts being opened and fails at the write, while 2>&-
    // leaves the program without a standard error from the start.
    QTest::newRow("standard error on a full device") << "2>/dev/full";
    QTest::newRow("standard error closed") << "2>&-";
}

void TestGiessen::failsWhenTheReportIsLost()
{
    QFETCH(QString, redirection);
    const QString target = QStringLiteral("lost-") + QTest::currentDataTag();
    // The redirection can only be written in shell words, hence the way through bash. The row's
    // name contains blanks and is part of the folder, so both values stand in quotes.
    const ProgramRun run =
        runWithBytes(QStringLiteral("--schrift \"%1\" --ordner \"$1/%2\" --zeichen a %3")
                         .arg(family, target, redirection),
                     m_top.path());
    QCOMPARE(run.status, 4);
    // The cast itself succeeded, and its picture stays. The status speaks of the lost report, so
    // that a script does not take silence for a cast without warnings.
    QVERIFY(readPicture(inFolder(folder(target), QStringLiteral("a.gif"))).decoded);
}

void TestGiessen::refusesLinkedSubfolders_data()
{
    // One row for each way a subfolder can be something else: a density folder that is a link, one
    // that is a plain file, and an offset folder that is a link. The options make the cast need
    // exactly that subfolder.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("link"); // a link to another folder, or else a file
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("what");

    QTest::newRow("2x a link") << "2x" << true << QStringList{"--dichten", "1,2"}
                               << "ist eine symbolische Verknüpfung";
    QTest::newRow("3x a file") << "3x" << false << QStringList{"--dichten", "1,3"}
                               << "ist kein Ordner";
    QTest::newRow("v2 a link") << "v2" << true << QStringList{"--versatz"}
                               << "ist eine symbolische Verknüpfung";
}

void TestGiessen::refusesLinkedSubfolders()
{
    QFETCH(QString, name);
    QFETCH(bool, link);
    QFETCH(QStringList, options);
    QFETCH(QString, what);
    const QString target = folder(QStringLiteral("linked-") + QTest::currentDataTag());
    const QString elsewhere = folder(QStringLiteral("elsewhere-") + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QDir().mkpath(elsewhere));
    // The file has the name of a temporary picture from a killed run. A cast that followed the
    // link would take the linked folder for its own and clear this file away, so its survival
    // shows more than the absence of new pictures.
    QVERIFY(QFile(inFolder(elsewhere, QStringLiteral(".a.gif.ruvo-giessen-Ab12Cd")))
                .open(QIODevice::WriteOnly));
    if (link)
        QVERIFY(QFile::link(elsewhere, inFolder(target, name)));
    else
        QVERIFY(QFile(inFolder(target, name)).open(QIODevice::WriteOnly));
    const QMap<QString, QByteArray> before = contentsOf(elsewhere);

    const ProgramRun run = runProgram(
        giessen, QStringList{"--schrift", family, "--ordner", target, "--zeichen", "a"} + options);
    QCOMPARE(run.status, 4);
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("ruvo-giessen: „%1“ %2; ruvo-giessen gießt nur in einen Ordner, der im "
                            "Zeichenordner selbst liegt, und folgt keiner Verknüpfung.\n")
                 .arg(inFolder(target, name), what));
    // Compares what lies behind the link. Looking at the target would not do, since a link is
    // recorded there by its destination alone.
    QCOMPARE(contentsOf(elsewhere), before);
}

void TestGiessen::clearsWhatAKilledRunLeft_data()
{
    QTest::addColumn<bool>("anotherRunCasting");
    QTest::addColumn<bool>("metricsHalfWritten");

    QTest::newRow("folder no run casts into") << false << false;
    QTest::newRow("folder another run casts into") << true << false;
    QTest::newRow("metrics file half written") << false << true;
}

void TestGiessen::clearsWhatAKilledRunLeft()
{
    QFETCH(bool, anotherRunCasting);
    QFETCH(bool, metricsHalfWritten);

    // A run killed outright cannot clean up; large pictures, so that it dies while casting.
    const QString target = folder(QStringLiteral("killed-") + QTest::currentDataTag());
    QProcess process;
    process.start(giessen, {"--schrift", family, "--ordner", target, "--groesse", "1500"});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(entriesOf(target).size() >= 3, 60000);
    // SIGKILL on Unix: the program gets no chance to run any code of its own, so whatever
    // temporary file it had open stays, together with an unfinished record.
    process.kill();
    QVERIFY(process.waitForFinished(60000));

    // What such runs left, caught in the act: a picture half written and one just begun;
    // and hidden files that are not the caster's.
    QMap<QString, QByteArray> left = {{QStringLiteral(".&.gif.ruvo-giessen-6qXOFl"), "GIF89a\x10"},
                                      {QStringLiteral(".quote.gif.ruvo-giessen-Uy7EMB"), {}}};
    // This file has the beginning of a metrics file, cut off in the middle of a word. It lies
    // beside the real record under its temporary name, and it must be removed without being read
    // as metrics.
    if (metricsHalfWritten)
        left.insert(QStringLiteral(".satzdaten.txt.ruvo-giessen-p4Rz0c"),
                    "ruvo-satzdaten 1\npixel");
    for (auto file = left.begin(); file != left.end(); ++file) {
        QFile leftover(inFolder(target, file.key()));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write(file.value());
    }
    // Hidden files of the user's, named like a picture or the metrics and six characters.
    const QStringList foreign = {QStringLiteral(".htaccess"),
                                 QStringLiteral(".a.gif.short"),
                                 QStringLiteral(".notes.txt.6qXOFl"),
                                 QStringLiteral(".satzdaten.txt.sicher"),
                                 QStringLiteral(".acap.gif.backup"),
                                 QStringLiteral(".a.gif.kopie1"),
                                 QStringLiteral(".a.gif.ruvo-giessen-kurz"),
                                 QStringLiteral(".notes.txt.ruvo-giessen-6qXOFl")};
    for (const QString &name : foreign)
        QVERIFY(QFile(inFolder(target, name)).open(QIODevice::WriteOnly));
    // The files of a probe of the folder's names, made and removed at once, but for a kill.
    const QStringList probes = {QStringLiteral(".Ruvo-Namensprobe"),
                                QStringLiteral(".Ruvo*Namensprobe")};
    for (const QString &name : probes)
        QVERIFY(QFile(inFolder(target, name)).open(QIODevice::WriteOnly));
    // Collected from the folder and not from the names placed above, because the killed run may
    // have left a temporary file of its own. The report's number must count that one too.
    QSet<QString> leftovers;
    for (const QString &name : entriesOf(target)) {
        if (isLeftover(name) && !foreign.contains(name))
            leftovers.insert(name);
    }

    // Held as a cast holds it.
    std::unique_ptr<platform::FolderLock> lock;
    if (anotherRunCasting) {
        lock = std::make_unique<platform::FolderLock>(target.toStdString());
        // The lock must really be held by the test before the caster starts. Otherwise the second
        // run would cast undisturbed, and the row would fail far from the cause.
        QCOMPARE(lock->outcome(), platform::FolderLock::Outcome::held);
    }
    // At the killed run's size: the same cast, which finishes what that one began.
    const ProgramRun run = runProgram(
        giessen, {"--schrift", family, "--ordner", target, "--groesse", "1500", "--zeichen", "a"});
    // Kept until the run has ended, then released. The pointer is empty in the other rows, and
    // resetting it does nothing there.
    lock.reset();
    QCOMPARE(run.status, anotherRunCasting ? 4 : 0);
    const QSet<QString> entries = entriesOf(target);
    for (const QString &name : foreign)
        QVERIFY2(entries.contains(name), qPrintable(name));
    // The number is that of the recognised temporary files. The two probe files are removed as
    // well but are not counted, as isLeftover does not know their names.
    const QString removedLine =
        QStringLiteral("ruvo-giessen: %1 halb geschriebene Bilder eines abgebrochenen Laufs "
                       "entfernt.\n")
            .arg(leftovers.size());
    if (anotherRunCasting) {
        // They may be that run's pictures in the making; and no two casts write at once.
        QVERIFY(entries.contains(leftovers));
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("ruvo-giessen: In „%1“ gießt gerade ein anderer Lauf von "
                                "ruvo-giessen; zwei Güsse zugleich gäben Bilder und Satzdaten, "
                                "die nicht zueinander passen. Bitte gießen Sie, wenn er fertig "
                                "ist.\n")
                     .arg(target));
    } else {
        QVERIFY(!entries.intersects(leftovers));
        // Asked separately from the leftovers, since these names do not have the form of a
        // temporary picture. Another „*“ in a name shows that a probe really tries what it asks
        // about.
        QVERIFY(!entries.intersects(QSet<QString>(probes.begin(), probes.end())));
        // Must be the first thing the report says, before any character is mentioned. The rest is
        // left open, because how many pictures the killed run had finished depends on when it was
        // stopped.
        QVERIFY2(QString::fromUtf8(run.err).startsWith(removedLine), run.err.constData());
    }
}

void TestGiessen::refusesCharacterOutsideCodePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    QTest::newRow("character of another script")
        << QStringLiteral("ab中") << QStringLiteral("Spalte 3: „中“ (U+4E2D)");
    // Iterated as UTF-16 units: here the control characters U+0081 and so on are meant, which a
    // text may contain although code page 1252 has no byte for them. The report is to treat them
    // like a character of another script.
    for (const char16_t undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        // Columns are counted from 1, so the control character after „a“ is in column 2. It is
        // named by its code point alone, without the quoted character, which would not be visible;
        // the padding makes 81 into U+0081.
        QTest::addRow("U+%04X, left undefined by the code page", unsigned(undefined))
            << QStringLiteral("a") + QChar(undefined)
            << QStringLiteral("Spalte 2: U+%1")
                   .arg(QString::number(undefined, 16).toUpper().rightJustified(4, u'0'));
    }
}

void TestGiessen::refusesCharacterOutsideCodePage()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);

    const QString target = folder(QStringLiteral("outside"));
    const ProgramRun run =
        runProgram(giessen, {"--schrift", family, "--ordner", target, "--zeichen", text});
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("ruvo-giessen: --zeichen, %1 gibt es in Codepage 1252 nicht.\n")
                 .arg(problem));
    // Its own status, different from the 2 of a wrong call: the call was well formed, but the text
    // has a character that cannot be served. One such character stops the cast before the folder
    // is made.
    QCOMPARE(run.status, 1);
    QVERIFY(!QFileInfo::exists(target));
}

void TestGiessen::refusesFontFilesItCannotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem"); // after the file's name
    // None of these can be read to the end like an ordinary file: the pipe would wait for a
    // writer, the device has no end, and the third is far larger than a font. They are refused as
    // files, before their contents matter.
    QTest::newRow("named pipe") << "fifo"
                                << "lässt sich nicht lesen.";
    QTest::newRow("link to an endless device") << "link /dev/zero"
                                               << "lässt sich nicht lesen.";
    QTest::newRow("sparse file of 2 GB that starts as TrueType")
        << "sparse"
        << "ist größer als 256 MiB; so groß ist keine Schrift.";
}

void TestGiessen::refusesFontFilesItCannotRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    const QString path =
        folder(QStringLiteral("font-") + QTest::currentDataTag()).replace(u' ', u'-') +
        QStringLiteral(".ttf");
    // The length is given explicitly because the first byte is zero; without it the array would
    // end before it began. These four bytes open a TrueType file, so the large one is refused for
    // its size and not for its beginning.
    QVERIFY(placeHostileFile(path, kind, QByteArray("\x00\x01\x00\x00", 4)));
    const QString target = folder(QStringLiteral("from-unread-font"));
    const ProgramRun run =
        runWithinMemory(giessen, {"--schrift", path, "--ordner", target, "--zeichen", "a"});
    QCOMPARE(QString::fromUtf8(run.err),
             QStringLiteral("ruvo-giessen: Die Schriftdatei „%1“ %2\n").arg(path, problem));
    QCOMPARE(run.status, 2);
    QVERIFY(!QFileInfo::exists(target));
}

void TestGiessen::refusesFontsWithoutOutlines_data()
{
    QTest::addColumn<QString>("schrift");
    QTest::addColumn<QString>("problem");

    // The path is shown in the expected message, so it is asked of fontconfig, while the packed
    // PCF file is named outright: it is the test machine's own copy and has to be installed there.
    const QString bitmapFile = fontFile(QStringLiteral("Terminus"));
    const QString pcfFile = QStringLiteral("/usr/share/fonts/X11/misc/ter-u16n_iso-8859-1.pcf.gz");
    const QString colourFile = fontFile(QStringLiteral("Noto Color Emoji"));
    QTest::newRow("bitmap font by its family")
        << "Terminus"
        << QStringLiteral("Die Schrift „Terminus“ (%1) ist eine Bitmap-Schrift, nur in 12, 14, "
                          "16, 18, 20, 22, 24, 28, 32 Pixeln Höhe")
               .arg(bitmapFile);
    QTest::newRow("bitmap font as an OpenType file")
        << bitmapFile
        << QStringLiteral("„%1“ ist eine Bitmap-Schrift, nur in 12, 14").arg(bitmapFile);
    QTest::newRow("bitmap font as a packed PCF file")
        << pcfFile
        << QStringLiteral("„%1“ ist eine Bitmap-Schrift, nur in 16 Pixeln Höhe").arg(pcfFile);
    QTest::newRow("colour font by its family")
        << "Noto Color Emoji"
        << QStringLiteral("Die Schrift „Noto Color Emoji“ (%1) ist eine Farbschrift")
               .arg(colourFile);
    QTest::newRow("colour font as a file")
        << colourFile << QStringLiteral("„%1“ ist eine Farbschrift").arg(colourFile);
}

void TestGiessen::refusesFontsWithoutOutlines()
{
    QFETCH(QString, schrift);
    QFETCH(QString, problem);

    // Their pictures would be blank: they have no outlines to fill.
    const QString target = folder(QStringLiteral("no-outlines"));
    const ProgramRun run = runProgram(
        giessen, {"--schrift", schrift, "--ordner", target, "--zeichen", "A1*", "--groesse", "16"});
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QStringLiteral("ruvo-giessen: ") + problem), qPrintable(err));
    // One line break means one message. A usage text would add more lines, and so would a warning
    // for each of the three characters.
    QCOMPARE(err.count(u'\n'), 1);
    QCOMPARE(run.status, 2);
    QVERIFY(!QFileInfo::exists(target));
}

void TestGiessen::showsOutsideNamesVisibly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown"); // what stands for the escape in the report
    QTest::addColumn<int>("status");

    const QString escaped = QStringLiteral("dir\\x1B[31mred");
    // The folder's name contains a real escape character, and the expected text has a backslash
    // and letters in its place. A terminal that received the original would switch to red.
    const QString target = folder(QStringLiteral("visible")) + QStringLiteral("/dir\033[31mred");
    QTest::newRow("target folder in the summary")
        << QStringList{"--schrift", "DejaVu Sans", "--ordner", target, "--zeichen", "a"} << escaped
        << 0;
    QTest::newRow("font file that is not there")
        << QStringList{"--schrift", folder(QStringLiteral("visible")) + "/dir\033[31mred.ttf",
                       "--ordner",  folder(QStringLiteral("visible-none")),
                       "--zeichen", "a"}
        << escaped << 2;
    QTest::newRow("family with a C1 control")
        << QStringList{"--schrift", QStringLiteral("Dej\u009BaVu"),
                       "--ordner",  folder(QStringLiteral("visible-none")),
                       "--zeichen", "a"}
        << QStringLiteral("Dej\\u009BaVu") << 2;
}

void TestGiessen::showsOutsideNamesVisibly()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    QFETCH(int, status);

    // A name from outside never reaches the terminal as the command it may spell.
    const ProgramRun run = runProgram(giessen, arguments);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(shown), qPrintable(err));
    // Lets through line breaks, tabs and what is printable. Refused are the other characters below
    // the blank, DEL, and the range from 0x80 to 0x9F. Checking the entire report catches a name
    // that was made visible in one message and forgotten in another.
    for (const QChar c : err)
        QVERIFY2(c == u'\n' || c == u'\t' ||
                     (c >= u' ' && c != u'\x7F' && (c < u'\x80' || c > u'\x9F')),
                 qPrintable(QString::number(c.unicode(), 16)));
    QCOMPARE(run.status, status);
}

void TestGiessen::findsFamiliesByTheirListedNames_data()
{
    // The first column is what a user would type, the second a pattern by which fc-match finds the
    // file of the same face. Both lead to the same glyphs if the caster understood the name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern"); // fc-match's, for the file of the same face

    // The names "fc-list : family" prints, and the ones Qt gives a family of two foundries.
    QTest::newRow("family of two foundries, by its listed name") << "Nimbus Roman"
                                                                 << "Nimbus Roman";
    QTest::newRow("family of two foundries, with the foundry as Qt names it")
        << "Nimbus Roman [UKWN]"
        << "Nimbus Roman:foundry=UKWN";
    QTest::newRow("URW family with a name of letters and digits") << "C059"
                                                                  << "C059";
    QTest::newRow("URW family of a style name") << "URW Bookman"
                                                << "URW Bookman";
    QTest::newRow("second family name of a face") << "DejaVu Sans Light"
                                                  << "DejaVu Sans Light";
    QTest::newRow("family in other capitals") << "dejavu sans"
                                              << "DejaVu Sans";
}

void TestGiessen::findsFamiliesByTheirListedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);

    const QString byName = folder(QStringLiteral("family-") + QTest::currentDataTag());
    // The second folder is cast from the file and serves as the reference. A family that was
    // quietly replaced by a similar one would give other pixels here, though the cast itself
    // succeeded.
    const QString byFile = byName + QStringLiteral("-file");
    const QString text = QStringLiteral("Ag");
    const ProgramRun run =
        runProgram(giessen, {"--schrift", name, "--ordner", byName, "--zeichen", text});
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(
        runProgram(giessen, {"--schrift", fontFile(pattern), "--ordner", byFile, "--zeichen", text})
            .status,
        0);
    for (const QChar character : text) {
        const Picture picture = readPicture(inFolder(byName, fileNameOf(character)));
        QVERIFY(picture.decoded);
        // Two blank pictures would be equal as well, so ink is asked for before the indexes are
        // compared.
        QVERIFY(inkOf(picture).pixels > 0);
        QCOMPARE(picture.indexes, readPicture(inFolder(byFile, fileNameOf(character))).indexes);
    }
}

void TestGiessen::castsEveryStyle_data()
{
    // The third column names the same font without the style. A caster that ignored --stil would
    // produce those pictures, and they must come out lighter.
    QTest::addColumn<QStringList>("font"); // the options that name the face
    QTest::addColumn<QString>("pattern");  // fc-match's, for the same face
    QTest::addColumn<QString>("regular");  // the face without the style, to differ from

    QTest::newRow("style of a family")
        << QStringList{"--schrift", family, "--stil", "Bold"} << "DejaVu Sans:style=Bold" << family;
    QTest::newRow("style of a family, in other capitals")
        << QStringList{"--schrift", family, "--stil", "bold oblique"}
        << "DejaVu Sans:style=Bold Oblique" << family;
    // Qt opens only a variable font's default instance; these come from their own outlines.
    QTest::newRow("named instance of a variable font")
        << QStringList{"--schrift", "Inter", "--stil", "Bold"} << "Inter:style=Bold"
        << "Inter";
    // The file fontconfig has the instance in; without a style, its default instance.
    const QString blackFile = fontFace(QStringLiteral("Inter:style=Black")).first;
    QTest::newRow("named instance of a variable font file")
        << QStringList{"--schrift", blackFile, "--stil", "Black"} << "Inter:style=Black"
        << blackFile;
}

void TestGiessen::castsEveryStyle()
{
    QFETCH(QStringList, font);
    QFETCH(QString, pattern);
    QFETCH(QString, regular);

    // The index belongs to the file: for a named instance it carries the instance's number in its
    // upper bits, and it is passed on unchanged to both places that open the face with FreeType.
    const auto [file, index] = fontFace(pattern);
    QVERIFY2(QFileInfo::exists(file), qPrintable(pattern));
    const QString text = QStringLiteral("AVg+");
    const QString target = folder(QStringLiteral("style-") + QTest::currentDataTag());
    const QString plain = target + QStringLiteral("-regular");
    const ProgramRun run = runProgram(giessen, font + QStringList{"--ordner", target, "--zeichen",
                                                                  text, "--hintergrund", "white"});
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(runProgram(giessen, {"--schrift", regular, "--ordner", plain, "--zeichen", text,
                                  "--hintergrund", "white"})
                 .status,
             0);
    const std::optional<FolderMetrics> metrics = metricsOf(target);
    const std::optional<FolderMetrics> plainMetrics = metricsOf(plain);
    QVERIFY(metrics && plainMetrics);

    // Each picture is that face's glyph as FreeType draws it from the same face, heavier
    // than the regular one's, and the metrics are that face's own.
    FT_Library library = nullptr;
    QCOMPARE(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    QCOMPARE(FT_New_Face(library, QFile::encodeName(file).constData(), index, &face), 0);
    QCOMPARE(FT_Set_Pixel_Sizes(face, 0, defaultSize), 0);
    for (const QChar character : text) {
        const char byte = codepage::fromUnicode(QString(character)).front();
        const Picture picture = readPicture(inFolder(target, fileNameOf(character)));
        QVERIFY(picture.decoded && metrics->has(byte));
        // Draws the expected weight directly from the font file. If the caster had thickened the
        // regular outline instead of using the named face, the edges would differ by far more than
        // rounding.
        const Reference reference =
            freeTypeRendering(file, index, character, defaultSize, metrics->picture(byte)->left,
                              metrics->baseline, QSize(picture.width, picture.height));
        QVERIFY2(reference.problem.isEmpty(), qPrintable(reference.problem));
        const int worst = largestDifference(picture, reference.mask);
        QVERIFY2(worst <= edgeRounding,
                 qPrintable(QStringLiteral("%1: %2").arg(character).arg(worst)));
        const Picture plainPicture = readPicture(inFolder(plain, fileNameOf(character)));
        // More ink at the same size means a heavier face. This is what separates the style from
        // the regular picture if the pattern itself had led to the regular face, in which case the
        // reference would agree with it.
        QVERIFY(inkOf(picture).sum > inkOf(plainPicture).sum);

        QCOMPARE(FT_Load_Char(face, character.unicode(), FT_LOAD_NO_HINTING), 0);
        // FreeType gives this advance in 16.16 fixed point, so 65536 stands for one pixel. The
        // tolerance is a 64th of a pixel, which is too fine for an advance that was rounded to
        // whole pixels or taken from another weight.
        QVERIFY(std::abs(metrics->picture(byte)->advance -
                         qreal(face->glyph->linearHoriAdvance) / 65536) < 1.0 / 64);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // Kerned as that face sets its pairs: "A" and "V" differently in a bolder weight.
    QVERIFY(metrics->kerning('A', 'V') < 0);
    // Negative in the bold face, as „A“ and „V“ are drawn together, and different from the regular
    // one. Equal numbers would mean that the pairs were read from the default face while the
    // outlines came from the styled one.
    QVERIFY(metrics->kerning('A', 'V') != plainMetrics->kerning('A', 'V'));
}

void TestGiessen::offersTheFamilysStyles_data()
{
    QTest::addColumn<QStringList>("font");
    // Fragments and not the whole message, because the list of styles depends on the fonts of the
    // machine beyond the ones written here. Their order within a fragment does count.
    QTest::addColumn<QStringList>("parts"); // of the message, each in it

    // As a browser's menu names a face: the family, then the style.
    QTest::newRow("family and style as one name")
        << QStringList{"--schrift", "Inter Bold"}
        << QStringList{"Die Schrift „Inter Bold“ gibt es auf diesem Rechner nicht",
                       "es gibt die Familie „Inter“ mit den Stilen „Thin“, „Extra Light“, "
                       "„Light“, „Regular“, „Medium“, „Semi Bold“, „Bold“, „Extra Bold“, "
                       "„Black“, „Thin Italic“,",
                       "etwa --schrift \"Inter\" --stil \"Bold\"."};
    QTest::newRow("style the family does not have")
        << QStringList{"--schrift", family, "--stil", "Fett"}
        << QStringList{"ruvo-giessen: Die Schrift „DejaVu Sans“ hat keinen Stil „Fett“; ihre "
                       "Stile sind „ExtraLight“, „Book“, „Bold“, „Oblique“, „Bold Oblique“, "
                       "„Condensed“, ",
                       "(--stil).\n"};
    // Asked for as a file, the font is that file alone. It holds one style, so „Bold“ is refused
    // although the family has a bold face in another file.
    const QString file = fontFile(family);
    QTest::newRow("style the file does not have")
        << QStringList{"--schrift", file, "--stil", "Bold"}
        << QStringList{QStringLiteral("ruvo-giessen: Die Schriftdatei „%1“ hat keinen Stil "
                                      "„Bold“; ihre Stile sind „Book“ (--stil).\n")
                           .arg(file)};
}

void TestGiessen::offersTheFamilysStyles()
{
    QFETCH(QStringList, font);
    QFETCH(QStringList, parts);

    const QString target = folder(QStringLiteral("never-made"));
    const ProgramRun run = runProgram(giessen, font + QStringList{"--ordner", target});
    const QString err = QString::fromUtf8(run.err);
    for (const QString &part : parts)
        QVERIFY2(err.contains(part), qPrintable(err));
    QCOMPARE(err.count(u'\n'), 1);
    QCOMPARE(run.status, 2);
    QVERIFY(!QFileInfo::exists(target));
}

void TestGiessen::takesEveryListedFamily()
{
    // The lone colon is the pattern that matches every font, and „family“ limits the output to the
    // names. A face with several names has them on one line, separated by commas.
    const ProgramRun list =
        runProgram(QStringLiteral("fc-list"), {QStringLiteral(":"), QStringLiteral("family")});
    QCOMPARE(list.status, 0);
    QSet<QString> families;
    for (const QString &line : QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts)) {
        for (const QString &name : line.split(u','))
            families.insert(name);
    }
    // This family exists only as the second name of a face. Finding it shows that the lines were
    // split at their commas, without which the loop below would look up joined names.
    QVERIFY(families.contains(QStringLiteral("DejaVu Sans Light")));
    // Each casts a character that the face fontconfig gives for it has, or is refused for
    // what it is; none is said not to be there. A family of other scripts, with none of
    // the characters a picture can stand for, says that it casts nothing.
    const QString castable = castableText();
    for (const QString &name : families) {
        const QString target = folder(QStringLiteral("listed"));
        const QString has = firstListedOf(name, castable);
        // All families are cast into one folder, one after the other. Without --ueberschreiben the
        // second would already be refused, because the folder holds pictures of another font.
        QStringList call{"--schrift", name, "--ordner", target, "--ueberschreiben"};
        if (!has.isEmpty())
            call += {"--zeichen", has};
        const ProgramRun run = runProgram(giessen, call);
        const QString err = QString::fromUtf8(run.err);
        // Three outcomes are accepted: a picture for a character that fontconfig lists, nothing
        // cast where it lists none, and a refusal because the font has no outlines. A family from
        // the list that is said not to exist fits none of them.
        if (run.status == 0) {
            QVERIFY2(!has.isEmpty(), qPrintable(name + u' ' + err));
            QVERIFY2(readPicture(inFolder(target, fileNameOf(has.front()))).decoded,
                     qPrintable(name));
        } else if (has.isEmpty() && run.status == 3) {
            QVERIFY2(err.contains(QStringLiteral("Kein Bild gegossen")), qPrintable(name + err));
        } else {
            QVERIFY2(run.status == 2 && (err.contains(QStringLiteral("ist eine Bitmap-Schrift")) ||
                                         err.contains(QStringLiteral("ist eine Farbschrift"))),
                     qPrintable(name + u' ' + has + u' ' + err));
        }
    }
}

void TestGiessen::leavesOutDamagedGlyphs_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("cast");
    QTest::addColumn<int>("status");

    QString rest = castableText();
    // „Ç“ goes too, although its own data is intact: the font builds it from „C“ and so inherits
    // the damage. In this row nobody asked for the four by name, and the status stays 0.
    rest.removeIf([](QChar character) { return QStringLiteral("BCDÇ").contains(character); });
    QTest::newRow("default set, the damaged ones named") << QStringList{} << rest << 0;
    QTest::newRow("text that asks for them")
        << QStringList{"--zeichen", "ABCDÇE"} << QStringLiteral("AE") << 3;
}

void TestGiessen::leavesOutDamagedGlyphs()
{
    QFETCH(QStringList, options);
    QFETCH(QString, cast);
    QFETCH(int, status);

    const QString damaged = folder(QStringLiteral("damaged.ttf"));
    QFile copy(damaged);
    QVERIFY(copy.open(QIODevice::WriteOnly));
    const QByteArray bytes = damagedDejaVuSans(fontFile(family));
    // Empty if the font could not be read. Writing it regardless would give a file that is no font
    // and a refusal of quite another kind.
    QVERIFY(!bytes.isEmpty());
    copy.write(bytes);
    copy.close();

    const QString target = folder(QStringLiteral("damaged-") + QTest::currentDataTag());
    const ProgramRun run =
        runProgram(giessen, QStringList{"--schrift", damaged, "--ordner", target} + options);
    QCOMPARE(run.status, status);
    QCOMPARE(entriesOf(target), castFolderOf(cast));
    // Named as a missing glyph is, and nothing of the font engine's own on the report.
    QStringList expected;
    const QString broken = QStringLiteral("ruvo-giessen: %1 ausgelassen: seine Glyphe %2, die "
                                          "Schriftdatei ist beschädigt.");
    // The expected lines come in code page order, B, C, D, then Ç, which is also the order within
    // the text of the second row. One list therefore serves both rows.
    expected +=
        broken.arg(QStringLiteral("„B“ (U+0042)"), QStringLiteral("lässt sich nicht laden"));
    const QString tooTall = QStringLiteral("reicht weit über die Schrift hinaus");
    expected += broken.arg(QStringLiteral("„C“ (U+0043)"), tooTall);
    expected += broken.arg(QStringLiteral("„D“ (U+0044)"), QStringLiteral("ist leer"));
    expected += broken.arg(QStringLiteral("„Ç“ (U+00C7)"), tooTall);
    QStringList report = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    // The default set contains „%“ and draws its usual warning, which has nothing to do with the
    // damage. The other row has no such line, and removing it changes nothing there.
    report.removeIf([](const QString &line) { return line.contains(QStringLiteral("„%“")); });
    QVERIFY(!report.isEmpty());
    report.removeLast(); // the summary
    QCOMPARE(report, expected);

    // The others are whole, and as high as the intact font's.
    const int height = readPicture(inFolder(m_cast, QStringLiteral("a.gif"))).height;
    for (const QChar character : cast) {
        const Picture picture = readPicture(inFolder(target, fileNameOf(character)));
        // The common height is worked out from the glyphs, and the damaged „C“ reaches thirty
        // thousand units up. Had it been counted before it was rejected, all the other pictures
        // would have grown with it.
        QCOMPARE(picture.height, height);
        QCOMPARE(picture.indexes, readPicture(inFolder(m_cast, fileNameOf(character))).indexes);
    }
}

void TestGiessen::readsColoursAsTheWebWritesThem_data()
{
    // An invalid colour in the second column stands for a refusal, with the reason in the third.
    // Forms with four or eight digits are taken when the alpha is full, so what is refused is the
    // transparency and not the notation.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("colour"); // invalid: refused
    QTest::addColumn<QString>("problem");

    const QString noColour = QStringLiteral(
        "ist keine Farbe; gemeint ist #rgb, #rrggbb oder ein Farbname wie black, white, navy.");
    const QString notOpaque =
        QStringLiteral("ist nicht deckend; ein GIF-Pixel ist entweder durchsichtig oder deckend.");
    QTest::newRow("#rrggbb") << "#1e90ff" << QColor(0x1e, 0x90, 0xff) << QString();
    QTest::newRow("#RRGGBB in capitals") << "#1E90FF" << QColor(0x1e, 0x90, 0xff) << QString();
    QTest::newRow("#rgb") << "#f80" << QColor(0xff, 0x88, 0x00) << QString();
    QTest::newRow("#rgba, opaque") << "#f80f" << QColor(0xff, 0x88, 0x00) << QString();
    QTest::newRow("#rrggbbaa, opaque") << "#1e90ffff" << QColor(0x1e, 0x90, 0xff) << QString();
    QTest::newRow("name") << "darkred" << QColor(0x8b, 0, 0) << QString();
    QTest::newRow("name in capitals") << "DarkRed" << QColor(0x8b, 0, 0) << QString();
    // Alpha last, as CSS writes it: red at half opacity, not navy.
    QTest::newRow("#rrggbbaa at half opacity") << "#ff000080" << QColor() << notOpaque;
    QTest::newRow("#rrggbbaa with alpha zero") << "#80ff0000" << QColor() << notOpaque;
    QTest::newRow("#rgba at half opacity") << "#f008" << QColor() << notOpaque;
    QTest::newRow("transparent by name") << "transparent" << QColor() << notOpaque;
    QTest::newRow("nine digits") << "#fff000000" << QColor() << noColour;
    QTest::newRow("twelve digits") << "#fff000000fff" << QColor() << noColour;
    QTest::newRow("five digits") << "#12345" << QColor() << noColour;
    QTest::newRow("a sign in the digits") << "#+12345" << QColor() << noColour;
    QTest::newRow("digits without #") << "1e90ff" << QColor() << noColour;
    QTest::newRow("unknown name") << "grünlich" << QColor() << noColour;
    QTest::newRow("CSS function") << "rgb(255,0,0)" << QColor() << noColour;
}

void TestGiessen::readsColoursAsTheWebWritesThem()
{
    QFETCH(QString, value);
    QFETCH(QColor, colour);
    QFETCH(QString, problem);

    const QString target = folder(QStringLiteral("colour-") + QTest::currentDataTag());
    const ProgramRun run = runProgram(giessen, {"--schrift", family, "--ordner", target,
                                                "--zeichen", " ", "--seitenfarbe", value});
    if (colour.isValid()) {
        QCOMPARE(run.status, 0);
        // The page's colour stands in the transparent pixels, for viewers that ignore it.
        QCOMPARE(readPicture(inFolder(target, QStringLiteral("space.gif"))).colourAt(0, 0),
                 colour.rgb());
    } else {
        QCOMPARE(run.status, 2);
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.startsWith(
                     QStringLiteral("ruvo-giessen: --seitenfarbe: „%1“ %2\n").arg(value, problem)),
                 qPrintable(err));
        QVERIFY(!QFileInfo::exists(target));
    }
}

void TestGiessen::takesPathsInUtf8Only_data()
{
    QTest::addColumn<QString>("words"); // for bash; $1 is a fresh folder
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("status");

    const QString notUtf8 = QStringLiteral("ist kein gültiges UTF-8; ruvo-giessen nimmt Pfade nur "
                                           "in UTF-8.");
    // A raw string, so that backslashes reach bash as they stand. There $'\xff' becomes a single
    // byte that is not valid UTF-8, which could not be passed through a QString.
    QTest::newRow("folder path in UTF-8, beyond ASCII")
        << R"(--schrift "DejaVu Sans" --ordner "$1/grüße/€" --zeichen a)" << QString() << 0;
    QTest::newRow("folder path that is not UTF-8")
        << R"(--schrift "DejaVu Sans" --ordner "$1"/$'ab\xffcd/sub' --zeichen a)"
        << QStringLiteral("--ordner: der Pfad „%1/ab\uFFFDcd/sub“ ") + notUtf8 << 2;
    QTest::newRow("font path that is not UTF-8")
        << R"(--schrift "$1"/$'schrift\xff.ttf' --ordner "$1/zeichen" --zeichen a)"
        << QStringLiteral("--schrift: der Pfad „%1/schrift\uFFFD.ttf“ ") + notUtf8 << 2;
    QTest::newRow("stray argument that is not UTF-8")
        << R"(--schrift "DejaVu Sans" --ordner "$1/zeichen" $'\xff')"
        << QStringLiteral("Unerwartetes Argument „\uFFFD“; die Zeichen stehen hinter --zeichen.")
        << 2;
}

void TestGiessen::takesPathsInUtf8Only()
{
    QFETCH(QString, words);
    QFETCH(QString, problem);
    QFETCH(int, status);

    // A folder of its own for each row, whose last six characters are replaced by unique ones. It
    // starts empty, so the check at the end can demand that nothing at all was created in it.
    QTemporaryDir top(folder(QStringLiteral("paths-XXXXXX")));
    QVERIFY(top.isValid());
    const ProgramRun run = runWithBytes(words, top.path());
    QCOMPARE(run.status, status);
    QVERIFY(!run.err.contains('\0'));
    if (status == 0) {
        QVERIFY(readPicture(top.filePath(QStringLiteral("grüße/€/a.gif"))).decoded);
        return;
    }
    // Said before anything is made, and in the tool's own words alone.
    QVERIFY2(QString::fromUtf8(run.err).startsWith(QStringLiteral("ruvo-giessen: ") +
                                                   problem.arg(top.path()) + u'\n'),
             run.err.constData());
    QVERIFY(entriesOf(top.path()).isEmpty());
}

void TestGiessen::castsAWholeFolderIntoAnArchive()
{
    // The folder as it is on a disk that holds every name, and the same cast into an
    // archive: unpacked, every file of every density and offset folder, byte for byte.
    const QStringList cast{"--schrift", family,      "--zeichen", "Àà*:<>b%", "--dichten",
                           "1,2",       "--versatz", "--groesse", "20"};
    const QString target = folder(QStringLiteral("ganz"));
    // The plain folder serves as the model. Status 0 also says that this machine's file system
    // held all eight names, among them „À“ beside „à“; the comparison with the archive rests on
    // that.
    QCOMPARE(runProgram(giessen, cast + QStringList{"--ordner", target}).status, 0);
    const QString archive = folder(QStringLiteral("archiv/Zeichen Satz.zip"));
    QVERIFY(QDir().mkpath(QFileInfo(archive).path()));
    const ProgramRun run = runProgram(giessen, cast + QStringList{"--zip", archive});
    QCOMPARE(run.status, 0);
    QVERIFY2(
        run.err.endsWith("ruvo-giessen: Laden Sie „Zeichen Satz.zip“ auf den Webserver und "
                         "entpacken Sie es dort mit „unzip \"Zeichen Satz.zip\"“: Das gibt den "
                         "Ordner „Zeichen Satz“.\n"),
        run.err.constData());
    // Nothing but the archive may lie in its folder: no temporary file, and no unpacked folder
    // that was only needed on the way.
    QVERIFY(entriesOf(QFileInfo(archive).path()) == QSet<QString>{"Zeichen Satz.zip"});

    QSet<QString> files;
    QDirIterator entries(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files.insert(QDir(target).relativeFilePath(entries.next()));
    // Two densities in each of four offsets make the 8 folders, and 8 pictures and the metrics
    // make 9 files in each, 72 in all. The count is checked first so that the comparison below is
    // not made with an incomplete model.
    QCOMPARE(files.size(), 8 * 9); // eight pictures and the metrics in each of the 8 folders

    // unzip -Z1 lists the names alone, one a line, as the archive holds them.
    const ProgramRun listed = runProgram(QStringLiteral("unzip"), {"-Z1", archive});
    QCOMPARE(listed.status, 0);
    QSet<QString> names;
    for (const QString &name : QString::fromUtf8(listed.out).split(u'\n', Qt::SkipEmptyParts))
        names.insert(name);
    QSet<QString> expected;
    // Everything in the archive lies below one folder that bears the archive's name without its
    // ending. Unpacking therefore puts a single folder in place instead of strewing the pictures
    // about.
    for (const QString &file : files)
        expected.insert(QStringLiteral("Zeichen Satz/") + file);
    QCOMPARE(names, expected);
    // Lets unzip test the checksums of the stored files, independently of the comparison of bytes
    // below.
    QCOMPARE(runProgram(QStringLiteral("unzip"), {"-tq", archive}).status, 0);

    const QString unpacked = folder(QStringLiteral("entpackt"));
    QVERIFY(QDir().mkpath(unpacked));
    QCOMPARE(runProgram(QStringLiteral("unzip"), {"-q", archive, "-d", unpacked}).status, 0);
    for (const QString &file : files) {
        QFile original(inFolder(target, file));
        QFile copy(inFolder(unpacked, QStringLiteral("Zeichen Satz/") + file));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(file));
        QVERIFY2(original.readAll() == copy.readAll(), qPrintable(file));
        // For a web server to read.
        QVERIFY(copy.permissions() & QFileDevice::ReadOther);
    }
}

void TestGiessen::keepsAnArchiveThatIsThere()
{
    const QString archive = folder(QStringLiteral("da.zip"));
    {
        // The block closes the file before the caster looks at it, which also makes sure that the
        // bytes have left the buffer.
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own");
    }
    const QStringList cast{"--schrift", family, "--zeichen", "a", "--zip", archive};
    const ProgramRun kept = runProgram(giessen, cast);
    QCOMPARE(kept.status, 2);
    QCOMPARE(QString::fromUtf8(kept.err),
             QStringLiteral("ruvo-giessen: „%1“ gibt es schon; --ueberschreiben ersetzt es.\n")
                 .arg(archive));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The message alone would not prove that the file was left alone; the bytes do. It is closed
    // again before the next run replaces it.
    QCOMPARE(file.readAll(), QByteArray("the user's own"));
    file.close();

    QCOMPARE(runProgram(giessen, cast + QStringList{"--ueberschreiben"}).status, 0);
    const ProgramRun listed = runProgram(QStringLiteral("unzip"), {"-Z1", archive});
    // The order counts here as well: the metrics stand in the archive before the picture. The
    // folder inside is called da, after da.zip.
    QCOMPARE(listed.out, QByteArray("da/satzdaten.txt\nda/a.gif\n"));

    // A cast of no picture gives no archive to upload.
    const QString empty = folder(QStringLiteral("leer.zip"));
    const ProgramRun none =
        runProgram(giessen, {"--schrift", "Noto Sans Hebrew", "--zeichen", "ab", "--zip", empty});
    QCOMPARE(none.status, 3);
    QVERIFY(!QFileInfo::exists(empty));

    // Unlike the target of --ordner, the folder that is to hold an archive is not created: a
    // missing one is refused with status 4 and named in the message.
    const ProgramRun nowhere =
        runProgram(giessen, {"--schrift", family, "--zip", folder("nirgends/z.zip")});
    QCOMPARE(nowhere.status, 4);
    QCOMPARE(QString::fromUtf8(nowhere.err),
             QStringLiteral("ruvo-giessen: „%1“ lässt sich nicht schreiben: den Ordner „%2“ gibt "
                            "es nicht.\n")
                 .arg(folder("nirgends/z.zip"), folder("nirgends")));
}

void TestGiessen::reportsWrongCall_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("withUsage");

    const QString target = folder(QStringLiteral("never-made"));
    // The complete part of a call that would work. Rows append the one thing that is wrong, so the
    // refusal can only come from that.
    const QStringList font{"--schrift", family, "--ordner", target};
    const QString colourProblem = QStringLiteral(
        "ist keine Farbe; gemeint ist #rgb, #rrggbb oder ein Farbname wie black, white, navy.");
    const QString opacityProblem =
        QStringLiteral("ist nicht deckend; ein GIF-Pixel ist entweder durchsichtig oder deckend.");

    QTest::newRow("colour that Qt does not know") << font + QStringList{"--farbe", "grünlich"}
                                                  << "--farbe: „grünlich“ " + colourProblem << true;
    QTest::newRow("letter colour that lets the page through")
        << font + QStringList{"--farbe", "#ff000080"} << "--farbe: „#ff000080“ " + opacityProblem
        << true;
    QTest::newRow("ground colour with a digit missing")
        << font + QStringList{"--hintergrund", "#12345"}
        << "--hintergrund: „#12345“ " + colourProblem << true;
    QTest::newRow("transparent page") << font + QStringList{"--seitenfarbe", "transparent"}
                                      << "--seitenfarbe: „transparent“ " + opacityProblem << true;
    QTest::newRow("size zero") << font + QStringList{"--groesse", "0"}
                               << "--groesse: „0“ ist keine Pixelzahl von 1 bis 2048." << true;
    QTest::newRow("size in words")
        << font + QStringList{"--groesse", "zwölf"}
        << "--groesse: „zwölf“ ist keine Pixelzahl von 1 bis 2048." << true;
    QTest::newRow("size too large")
        << font + QStringList{"--groesse", "5000"}
        << "--groesse: „5000“ ist keine Pixelzahl von 1 bis 2048." << true;
    QTest::newRow("no font") << QStringList{"--ordner", target} << "Es fehlt --schrift SCHRIFT."
                             << true;
    QTest::newRow("no folder") << QStringList{"--schrift", family} << "Es fehlt --ordner ZIEL."
                               << true;
    QTest::newRow("unknown option")
        << font + QStringList{"--farbig"} << "Unbekannte Option „--farbig“." << true;
    QTest::newRow("option without its value") << QStringList{"--ordner", target, "--schrift"}
                                              << "Nach „--schrift“ fehlt der Wert." << true;
    // „--zeichen“ follows where the folder's name belongs. It is read as the next option and not
    // as a folder of that name, so the message speaks of the missing value.
    QTest::newRow("option where a value belongs")
        << QStringList{"--schrift", family, "--ordner", "--zeichen", "A"}
        << "Nach „--ordner“ fehlt der Wert." << true;
    QTest::newRow("text without --zeichen")
        << font + QStringList{"abc"}
        << "Unerwartetes Argument „abc“; die Zeichen stehen hinter --zeichen." << true;
    QTest::newRow("empty style") << font + QStringList{"--stil", ""} << "--stil: der Stil fehlt."
                                 << true;
    QTest::newRow("a folder and an archive at once")
        << font + QStringList{"--zip", target + ".zip"}
        << "--ordner und --zip zugleich: ruvo-giessen gießt entweder in einen Ordner oder in ein "
           "Archiv."
        << true;
    QTest::newRow("an archive whose name gives no folder")
        << QStringList{"--schrift", family, "--zip", folder(".zip")}
        << QStringLiteral("--zip: „%1“ nennt kein Archiv, dessen Name einen Ordner gäbe, etwa "
                          "zeichen.zip.")
               .arg(folder(".zip"))
        << true;
    QTest::newRow("family that the machine does not have")
        << QStringList{"--schrift", "Keine Solche Schrift", "--ordner", target}
        << "Die Schrift „Keine Solche Schrift“ gibt es auf diesem Rechner nicht" << false;
    // fontconfig hands out Liberation Sans for Arial, a font of other shapes.
    QTest::newRow("family that fontconfig only stands in for")
        << QStringList{"--schrift", "Arial", "--ordner", target}
        << "Die Schrift „Arial“ gibt es auf diesem Rechner nicht (fontconfig nähme stattdessen"
        << false;
    QTest::newRow("font file that does not exist")
        << QStringList{"--schrift", "/nirgends/schrift.ttf", "--ordner", target}
        << "Die Schriftdatei „/nirgends/schrift.ttf“ gibt es nicht." << false;
    // The caster's own program file serves as a file that certainly exists and certainly is no
    // font. The row thereby differs from the one above, where the file is missing.
    QTest::newRow("file that is no font")
        << QStringList{"--schrift", QStringLiteral(RUVO_GIESSEN), "--ordner", target}
        << QStringLiteral("„%1“ ist keine TrueType- oder OpenType-Schrift.").arg(RUVO_GIESSEN)
        << false;
}

void TestGiessen::reportsWrongCall()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    QFETCH(bool, withUsage);

    const ProgramRun run = runProgram(giessen, arguments);
    const QString err = QString::fromUtf8(run.err);
    // Only the beginning is compared, because some messages go on with advice or with the name of
    // the font that fontconfig would have taken.
    QVERIFY2(err.startsWith(QStringLiteral("ruvo-giessen: ") + problem), qPrintable(err));
    // Mistakes in the form of the call are followed by the usage text. For a font that is missing
    // or unfit the usage would not help, and the message stays alone on its line.
    if (withUsage)
        QVERIFY2(err.endsWith(QString::fromUtf8(usage) +
                              QStringLiteral("Mehr dazu: ruvo-giessen --help\n")),
                 qPrintable(err));
    else
        QCOMPARE(err.count(u'\n'), 1);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    // The rows name the same folder as their target, and it must not exist after any of them: a
    // wrong call is recognised before the folder is made.
    QVERIFY(!QFileInfo::exists(folder(QStringLiteral("never-made"))));
}

void TestGiessen::showsHelp()
{
    const ProgramRun run = runProgram(giessen, {"--help"});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    // Help that was asked for goes to standard output with status 0, while the same usage text
    // goes to standard error with status 2 after a wrong call.
    QVERIFY(run.out.startsWith(usage));
    for (const char *part :
         {"--schrift SCHRIFT", "--ordner ZIEL", "--groesse PIXEL", "--farbe FARBE",
          "--hintergrund FARBE|transparent", "--seitenfarbe FARBE", "--zeichen TEXT",
          "--ueberschreiben", "--version", "Beispiele:", "Rückgabewerte:"}) {
        QVERIFY2(run.out.contains(part), part);
    }
}

void TestGiessen::showsVersion()
{
    const ProgramRun run = runProgram(giessen, {"--version"});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, expected::versionText("ruvo-giessen"));
}

// Provides the application object that QFont and QRawFont need in this process. The moc file is
// included after the class because Q_OBJECT stands in a source file here and not in a header.
QTEST_MAIN(TestGiessen)
#include "tst_giessen.moc"
