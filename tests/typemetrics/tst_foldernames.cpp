// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "typemetrics/foldernames.h"
#include "typemetrics/satzdaten.h"

#include <QTest>

#include <string>
#include <vector>

// Checks which pictures, each named after its character, a folder cannot hold because its file
// system ignores case or forbids some names. Two tables test the building blocks,
// forbiddenOnWindows and caseFolded, and a third tests unheldPictures, which answers for a whole
// set of characters. Each _data slot fills rows that the slot of the same name fetches, and the
// types declared here are the ones those columns carry. The last two tests have no table: one
// sends the code page through unheldPictures, the other takes the result through the metrics' text
// and back.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(NameRules)
Q_DECLARE_METATYPE(PictureFormat)
Q_DECLARE_METATYPE(std::vector<UnheldPicture>)

namespace {

// The first flag makes names that differ in case only collide, the second forbids names: rows with
// caseBlind expect caseTaken alone, rows with windowsNames forbiddenName alone. The flags are
// given by position, so reordering them in NameRules would swap the meanings here without a
// compile error.
constexpr NameRules caseBlind{true, false};
constexpr NameRules windowsNames{false, true};
constexpr NameRules ntfs{true, true};

// The name in by is the file that holds the place, spelt as it stands in the folder or as it would
// be cast.
UnheldPicture taken(char character, std::string by)
{
    return {character, UnheldPicture::Reason::caseTaken, std::move(by)};
}

// No other file is in the way here, so takenBy stays empty.
UnheldPicture forbidden(char character)
{
    return {character, UnheldPicture::Reason::forbiddenName, {}};
}

} // namespace

namespace QTest {
// QCOMPARE uses this to print both lists when they differ. An À whose place à.gif has taken reads
// "c0:case à.gif; ", a forbidden asterisk "2a:name ; ". The specialization must stand before the
// first QCOMPARE of this type.
template <> char *toString(const std::vector<UnheldPicture> &pictures)
{
    QByteArray text;
    for (const UnheldPicture &picture : pictures) {
        // Where char is signed, 0xC0 would widen to a negative number; the cast keeps it the code
        // page's byte.
        text += QByteArray::number(static_cast<unsigned char>(picture.character), 16) + ':' +
                (picture.reason == UnheldPicture::Reason::caseTaken ? "case " : "name ") +
                QByteArray::fromStdString(picture.takenBy) + "; ";
    }
    // QTest frees the text with delete[], and the QByteArray ends with this function, so a copy
    // from new[] is handed out.
    return qstrdup(text.constData());
}
} // namespace QTest

class FolderNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void windowsRefusesNames_data();
    void windowsRefusesNames();
    void foldsAsACaseBlindFolder_data();
    void foldsAsACaseBlindFolder();
    void leavesOutWhatTheFolderCannotHold_data();
    void leavesOutWhatTheFolderCannotHold();
    void everyPairOfTheCodePage();
    void metricsRecordWhatIsLeftOut();
};

void FolderNamesTest::windowsRefusesNames_data()
{
    QTest::addColumn<std::string>("name");
    QTest::addColumn<bool>("refused");

    QTest::newRow("a letter") << std::string("a.gif") << false;
    QTest::newRow("a letter beyond ASCII") << std::string("ß.gif") << false;
    QTest::newRow("a no-break space") << std::string("\u00A0.gif") << false;
    QTest::newRow("the metrics file") << std::string("satzdaten.txt") << false;
    // A dot is refused at the end of a name, not at its start.
    QTest::newRow("a dot inside") << std::string(".Ruvo-Namensprobe") << false;
    // The device's name must fill the whole part before the ending: "icon" merely contains "con",
    // and COM takes a single digit.
    QTest::newRow("a device's name inside another") << std::string("icon.gif") << false;
    QTest::newRow("COM with two digits") << std::string("COM10.gif") << false;
    for (const char *name : {"*.gif", ":.gif", "<.gif", ">.gif", "\".gif", "|.gif", "?.gif",
                             "\\.gif", "/.gif", "\t.gif", "a\x1F.gif"})
        QTest::addRow("refused %s", name) << std::string(name) << true;
    QTest::newRow("a stream of a file") << std::string("a.gif:zone") << true;
    QTest::newRow("a trailing dot") << std::string("a.") << true;
    QTest::newRow("a trailing blank") << std::string("a ") << true;
    QTest::newRow("no name") << std::string() << true;
    // Devices are found in any case, with or without an ending, with a superscript digit and with
    // a blank before the dot.
    for (const char *name : {"CON", "con.gif", "Nul.txt", "PRN", "AUX.gif", "COM1.gif", "lpt9.gif",
                             "COM\u00B9.gif", "CONIN$", "NUL .gif"})
        QTest::addRow("the device %s", name) << std::string(name) << true;
}

void FolderNamesTest::windowsRefusesNames()
{
    QFETCH(std::string, name);
    QFETCH(bool, refused);
    QCOMPARE(forbiddenOnWindows(name), refused);
}

void FolderNamesTest::foldsAsACaseBlindFolder_data()
{
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("folded");

    QTest::newRow("ASCII") << std::string("ACAP.GIF") << std::string("acap.gif");
    QTest::newRow("Latin-1 capitals") << std::string("ÀÁÂÃÅÆÇÈÞ") << std::string("àáâãåæçèþ");
    // Ÿ is the odd one: its small letter ÿ is not in the same row but at 0xFF, so no fixed
    // distance covers these four.
    QTest::newRow("the capitals of the 0x80 row") << std::string("ŠŒŽŸ") << std::string("šœžÿ");
    // × sits among the capitals at U+00D7; adding 0x20 as for its neighbours would make it ÷. In
    // the same way ß would become ÿ.
    QTest::newRow("the times sign is no letter") << std::string("×.gif") << std::string("×.gif");
    QTest::newRow("sharp s stays") << std::string("ß.gif") << std::string("ß.gif");
    QTest::newRow("small letters stay") << std::string("àšÿ") << std::string("àšÿ");
    // 0xC0 would be À in code page 1252, but names are read as UTF-8, where it cannot stand. It is
    // passed over and the A before it is still folded.
    QTest::newRow("bytes that are no UTF-8 stay")
        << std::string("A\xC0\xFF.gif") << std::string("a\xC0\xFF.gif");
    QTest::newRow("a four-byte form stays") << std::string("😀A") << std::string("😀a");
}

void FolderNamesTest::foldsAsACaseBlindFolder()
{
    QFETCH(std::string, name);
    QFETCH(std::string, folded);
    QCOMPARE(caseFolded(name), folded);
}

void FolderNamesTest::leavesOutWhatTheFolderCannotHold_data()
{
    QTest::addColumn<std::string>("characters"); // code page 1252
    QTest::addColumn<std::vector<std::string>>("present");
    QTest::addColumn<NameRules>("rules");
    QTest::addColumn<PictureFormat>("format");
    QTest::addColumn<std::vector<UnheldPicture>>("unheld");

    const std::vector<std::string> none;
    QTest::newRow("a folder that holds every name")
        << std::string("\xC0\xE0*:") << std::vector<std::string>{"\u00C0.GIF"} << NameRules{}
        << PictureFormat::gif << std::vector<UnheldPicture>{};
    // The result follows the order of the characters, not of their bytes: 0xC0 is listed before
    // 0x8A.
    QTest::newRow("the small letter goes first, whatever the order")
        << std::string("\xC0\xE0\x8A\x9A") << none << caseBlind << PictureFormat::gif
        << std::vector{taken('\xC0', "à.gif"), taken('\x8A', "š.gif")};
    QTest::newRow("a capital alone is cast") << std::string("\xC0") << none << caseBlind
                                             << PictureFormat::gif << std::vector<UnheldPicture>{};
    // A is cast as acap.gif and a as a.gif, so folding case brings no two names together.
    QTest::newRow("A to Z have names of their own")
        << std::string("Aa\xC4\xE4") << none << caseBlind << PictureFormat::gif
        << std::vector<UnheldPicture>{};
    // A file already there outranks the rule that the small letter goes first: À keeps its picture
    // and à is left out.
    QTest::newRow("a picture in the folder keeps its place")
        << std::string("\xE0\xC0") << std::vector<std::string>{"À.gif", "b.gif"} << caseBlind
        << PictureFormat::gif << std::vector{taken('\xE0', "À.gif")};
    QTest::newRow("a name in other case and ending")
        << std::string("b") << std::vector<std::string>{"B.GIF"} << caseBlind << PictureFormat::gif
        << std::vector{taken('b', "B.GIF")};
    // Equal spelling means the character's own earlier picture; only a different spelling that
    // folds to the same name is in the way.
    QTest::newRow("the character's own picture is no other")
        << std::string("\xE0") << std::vector<std::string>{"à.gif"} << caseBlind
        << PictureFormat::gif << std::vector<UnheldPicture>{};
    // à.gif does not block à.png, so à is cast and it is the new à.png that takes the place of À.
    QTest::newRow("PNG pictures by their own ending")
        << std::string("\xE0\xC0") << std::vector<std::string>{"à.gif"} << caseBlind
        << PictureFormat::png << std::vector{taken('\xC0', "à.png")};
    QTest::newRow("the four names Windows refuses of a cast")
        << std::string("a*:<>\\") << none << windowsNames << PictureFormat::gif
        << std::vector{forbidden('*'), forbidden(':'), forbidden('<'), forbidden('>'),
                       forbidden('\\')};
    QTest::newRow("case is seen only where it is ignored")
        << std::string("\xC0\xE0") << none << windowsNames << PictureFormat::gif
        << std::vector<UnheldPicture>{};
    // The second asterisk adds no second entry.
    QTest::newRow("both at once, each character once")
        << std::string("*\xC0\xE0*") << none << ntfs << PictureFormat::gif
        << std::vector{forbidden('*'), taken('\xC0', "à.gif")};
}

void FolderNamesTest::leavesOutWhatTheFolderCannotHold()
{
    QFETCH(std::string, characters);
    QFETCH(std::vector<std::string>, present);
    QFETCH(NameRules, rules);
    QFETCH(PictureFormat, format);
    QFETCH(std::vector<UnheldPicture>, unheld);
    QCOMPARE(unheldPictures(characters, present, rules, format), unheld);
}

void FolderNamesTest::everyPairOfTheCodePage()
{
    // Every character that can have a picture: a case-blind folder holds all but the
    // capitals of the 31 pairs whose names differ in case only, and one that forbids
    // names all but "*", ":", "<", ">" and "\" of them besides.
    std::string all;
    // The counter is an int because a char could not reach 256 to end the loop. The slash is
    // skipped since it separates folders and cannot be in a file's name.
    for (int byte = 0x20; byte < 256; ++byte) {
        if (byte != 0x7F && byte != '/')
            all += char(byte);
    }
    // With no files present, each clash found is between two pictures of this same cast.
    const std::vector<UnheldPicture> unheld = unheldPictures(all, {}, ntfs);
    std::string capitals;
    std::string refused;
    for (const UnheldPicture &picture : unheld)
        (picture.reason == UnheldPicture::Reason::caseTaken ? capitals : refused) +=
            picture.character;
    // 0xC0 to 0xDE are 31 codes, 30 without ×. The four capitals of the 0x80 row make 34, and
    // three have names of their own, Ä and Ö among them, which leaves 31.
    QCOMPARE(capitals.size(), std::size_t(31));
    QCOMPARE(refused, std::string("*:<>\\"));
    for (const char capital : capitals)
        QVERIFY(std::string("\x8A\x8C\x8E\x9F").find(capital) != std::string::npos ||
                (static_cast<unsigned char>(capital) >= 0xC0 &&
                 static_cast<unsigned char>(capital) <= 0xDE));
}

void FolderNamesTest::metricsRecordWhatIsLeftOut()
{
    FolderMetrics metrics;
    metrics.pixelSize = 20;
    metrics.baseline = 16;
    metrics.height = 24;
    // À gets metrics first, so that marking it unheld below has something to remove.
    metrics.setPicture('\xC0', {10, 0, 0});
    metrics.setPicture('\xE0', {10, 0, 0});
    metrics.setUnheld('\xC0', UnheldPicture::Reason::caseTaken);
    metrics.setUnheld(':', UnheldPicture::Reason::forbiddenName);
    // A picture the folder cannot hold has no metrics in it.
    QVERIFY(!metrics.has('\xC0'));

    const std::string text = metrics.text();
    QVERIFY2(text.find("ausgelassen À grossklein\n") != std::string::npos, text.c_str());
    QVERIFY2(text.find("ausgelassen : verboten\n") != std::string::npos, text.c_str());
    // The characters are keyed by code page byte but written as UTF-8, so this also tests the way
    // back from "À" to 0xC0.
    const MetricsReading reading = parseMetrics(text);
    QVERIFY2(reading.metrics, reading.problem.c_str());
    QCOMPARE(reading.metrics->unheld('\xC0'), UnheldPicture::Reason::caseTaken);
    QCOMPARE(reading.metrics->unheld(':'), UnheldPicture::Reason::forbiddenName);
    QCOMPARE(reading.metrics->unheld('\xE0'), std::nullopt);
    QVERIFY(reading.metrics->has('\xE0'));
    // Writing what was read gives the same text, so nothing is lost or reordered on the way.
    QCOMPARE(reading.metrics->text(), text);

    // The first line lacks its reason, the second gives an unknown one, and the third has a word
    // where the character belongs.
    for (const char *line :
         {"ausgelassen À", "ausgelassen À vielleicht", "ausgelassen unbekannt grossklein"}) {
        const MetricsReading wrong = parseMetrics("ruvo-satzdaten 1\npixelgroesse 20\nhoehe 24\n" +
                                                  std::string(line) + '\n');
        QVERIFY2(!wrong.metrics, line);
    }
}

QTEST_APPLESS_MAIN(FolderNamesTest)
#include "tst_foldernames.moc"
