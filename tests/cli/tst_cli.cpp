// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "programrun.h"
#include "ruvoversion.h"
#include "tooltexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// RUVO_SETZEN has to expand to a string literal, since QStringLiteral accepts nothing else. It
// must be the path of the built program; initTestCase stops the whole run when that path is not
// executable.
const QString program = QStringLiteral(RUVO_SETZEN);
// In milliseconds, so one minute. It bounds the waits done directly in this class, for localedef
// and for the line-by-line dialogue; runs through finish() are not given it.
constexpr int finishTimeout = 60000;

// Compared byte for byte: reportsWrongCall wants it right after the problem line, showsHelp wants
// the help to begin with it. A new or renamed option therefore has to change here together with
// the program's own text.
const QByteArray usage =
    "Aufruf: ruvo-setzen [--ordner ORDNER] [--link LINK] [--cp1252] [--alt] [--seite]\n"
    "                    [--satz [--satzdaten ORDNER] [--einpassen]] [--woerter]\n"
    "                    [--seitenfarbe FARBE] [--kodieren]\n"
    "                    [--pruefen [--zeitlimit SEKUNDEN]] [--] [TEXT ...]\n";
// Expected only after an unknown option, between the usage and the pointer to --help, because a
// text with a leading dash is what ends up read as an option. Other wrong calls must leave it out.
const QByteArray dashHint = "Ein TEXT, der mit „-“ beginnt, steht hinter „--“.\n";
const QByteArray moreHelp = "Mehr dazu: ruvo-setzen --help\n";

using Run = ProgramRun;

// Callers set program, arguments, redirections and environment, but do not start the process
// before handing it over. answersEachLineBeforeInputEnds is the exception that avoids this helper,
// as it has to talk to the program while it runs.
Run finish(QProcess &process, const QByteArray &input)
{
    return finishProgram(process, input);
}

// Runs the program once with its standard input taken from input. An empty working directory
// leaves the child in the test's own one; the checks pass m_top's path instead, so that relative
// folder names such as zeichen resolve to what initTestCase built.
Run run(const QStringList &arguments, const QByteArray &input = {},
        const QString &workingDirectory = {})
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    return finish(process, input);
}

// The line that the window's main switch composes for the same three texts, as UTF-8.
QByteArray line(const QString &ordner, const QString &link, const QString &text)
{
    // The three texts go into the code page before composing and the result comes back out, so the
    // expectation is UTF-8, the program's default output. The const reference fits either kind of
    // return: a temporary lives on until the function ends, and a returned reference is read
    // before setzen is called again.
    const std::string &composed = setzen(codepage::fromUnicode(ordner), codepage::fromUnicode(link),
                                         codepage::fromUnicode(text));
    return codepage::toUnicode(composed).toUtf8() + '\n';
}

// Joins the expected lines in the order of the texts. An empty list gives an empty array, which is
// what the row with no input relies on.
QByteArray lines(const QString &ordner, const QString &link, const QStringList &texts)
{
    QByteArray all;
    for (const QString &text : texts)
        all += line(ordner, link, text);
    return all;
}

// Long texts of every kind of character; an argument holds at most 128 KiB.
QString longText(qsizetype length)
{
    // The pattern has 12 characters and is always appended whole, so the result is rounded up:
    // 50'000 gives 4167 repeats, 50,004 characters. With ü and ß at two bytes each that is 58,338
    // bytes of UTF-8, well under the limit for one argument.
    QString text;
    while (text.size() < length)
        text += QStringLiteral("Ab ü!Zß.,|\"9");
    return text;
}

} // namespace

// Runs the real program as a child process and compares its standard output, standard error and
// exit status with exact expectations. Qt Test calls initTestCase first and then the slots in
// their order of declaration, calling each test once for every row its _data partner adds. The
// expected lines come from linking the same composer the window uses, so these tests pin the
// command line around it rather than the composer itself.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // A failure in here keeps Qt Test from running any of the tests below, so they may take the
    // fixture folders for granted.
    void initTestCase();

    // Qt Test finds the rows through the _data suffix, so the two names of a pair have to be
    // changed together.
    void composesLikeTheComposer_data();
    void composesLikeTheComposer();
    void composesEveryInputLine_data();
    void composesEveryInputLine();
    void writesCodePage1252_data();
    void writesCodePage1252();
    void answersEachLineBeforeInputEnds();

    void refusesCharacter_data();
    void refusesCharacter();
    void refusesArgumentThatIsNotUtf8();

    void checksFolder_data();
    void checksFolder();
    void closesTheCheckWithWhatItFound_data();
    void closesTheCheckWithWhatItFound();
    void closesTheCheckOfAFolderNoBrowserLoadsFrom();
    void namesWhatBreaksTheLink_data();
    void namesWhatBreaksTheLink();
    void refusesFolderToCheck_data();
    void refusesFolderToCheck();

    void reportsWrongCall_data();
    void reportsWrongCall();
    void showsHelp_data();
    void showsHelp();
    void showsVersion();
    void reportsReadWriteError_data();
    void reportsReadWriteError();
    void reportsEveryProblemReadably_data();
    void reportsEveryProblemReadably();

private:
    // Parent of the fixture folders and working directory of the folder checks. QTemporaryDir
    // deletes it with its contents when the test object is destroyed.
    QTemporaryDir m_top;
    QString m_latin1Locales; // a LOCPATH with de_DE.ISO-8859-1, empty when none can be made
};

void TestCli::initTestCase()
{
    QVERIFY(QFileInfo(program).isExecutable());
    QVERIFY(m_top.isValid());

    // A character folder with pictures present, missing, and in other letter case; a pipe
    // and a dangling link that would hang or fail if the check opened or followed them.
    const QDir top(m_top.path());
    // The last part is a directory too, despite its ending: it creates zeichen and, inside it, a
    // folder named c.gif for the row that must not take a folder for a picture.
    QVERIFY(top.mkpath(QStringLiteral("zeichen/c.gif")));
    const QDir folder(top.filePath(QStringLiteral("zeichen")));
    // The names decide the rows of checksFolder. Capital A is sought as acap.gif and B as
    // bcap.gif, so these files match only when case is ignored; B has two such candidates, which
    // needs a file system that keeps them apart. There is é.gif but deliberately no è.gif, x.gif,
    // y.gif, z.gif or q.gif.
    for (const char *name :
         {"a.gif", "b.gif", "Acap.GIF", "Bcap.gif", "BCAP.GIF", "space.gif", "ß.gif", "é.gif"}) {
        // The file is created empty and closed when the loop body ends. Empty pictures suffice, as
        // the rows expect a.gif to count as found on its presence.
        QFile file(folder.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The character ! is sought as exclam.gif and the full stop as point.gif, so the text „ß !.“
    // meets the pipe and the dangling link, while ß and the blank find ordinary files.
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("exclam.gif"))), 0644), 0);
    // The target is relative and so resolves inside zeichen, where no nirgends.gif is created.
    QCOMPARE(
        ::symlink("nirgends.gif", QFile::encodeName(folder.filePath(QStringLiteral("point.gif")))),
        0);
    // Links to a picture and to a device; folders whose names a browser reads otherwise.
    QVERIFY(top.mkpath(QStringLiteral("verknuepft")));
    // QFile::link takes the target first and the name of the new link second. The target path
    // starts from m_top, so the link does not depend on the directory the program runs in.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("a.gif")),
                        top.filePath(QStringLiteral("verknuepft/a.gif"))));
    QVERIFY(
        QFile::link(QStringLiteral("/dev/null"), top.filePath(QStringLiteral("verknuepft/b.gif"))));
    // A folder cast where the file system ignores case and forbids names: its metrics
    // record the pictures the cast left out.
    QVERIFY(top.mkpath(QStringLiteral("klein")));
    for (const char *name : {"a.gif", "à.gif", "satzdaten.txt"}) {
        // The pictures a.gif and à.gif exist, while À and * appear only as left out in the
        // metrics. The two reasons written there, grossklein and verboten, lead to the two
        // different notes that checksFolder expects for those characters.
        QFile file(top.filePath(QStringLiteral("klein/") + QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (file.fileName().endsWith(QStringLiteral(".txt")))
            file.write("ruvo-satzdaten 1\npixelgroesse 20\nhoehe 24\n"
                       "zeichen a 10 0 0\nzeichen à 10 0 0\n"
                       "ausgelassen À grossklein\nausgelassen * verboten\n");
    }
    // In an address # starts a fragment, ? starts a query, and %31 is the encoded form of the
    // digit 1, so a browser would ask for something other than these folders. The pictures do
    // exist on disk, which shows that the name alone causes the complaint.
    for (const char *name : {"z#1", "z?1", "z%31"}) {
        QVERIFY(top.mkpath(QString::fromLatin1(name)));
        QVERIFY(QFile(top.filePath(QString::fromLatin1(name) + QStringLiteral("/a.gif")))
                    .open(QIODevice::WriteOnly));
    }

    // A terminal in Latin-1, made from the system's locale sources where they are at hand.
    const QString locales = top.filePath(QStringLiteral("locales"));
    // localedef writes its result into this folder, so it has to exist first. Because the output
    // argument contains slashes, localedef treats it as a path and leaves the system's own locales
    // alone.
    QVERIFY(top.mkpath(locales));
    QProcess localedef;
    // If the tool cannot be started, waitForFinished returns false, m_latin1Locales stays empty
    // and the Latin-1 rows are skipped later. That does not fail initTestCase, so the remaining
    // tests still run.
    localedef.start(QStringLiteral("localedef"),
                    {"-i", "de_DE", "-f", "ISO-8859-1", locales + "/de_DE.ISO-8859-1"});
    // localedef warns about the sources with a status of its own, but still makes the locale.
    if (localedef.waitForFinished(finishTimeout) &&
        QFileInfo::exists(locales + "/de_DE.ISO-8859-1"))
        m_latin1Locales = locales;
}

void TestCli::composesLikeTheComposer_data()
{
    // The first column is what the program is called with, the other three are what it should make
    // of it; those go to lines() to get the expected output. Values are streamed in the order of
    // the columns, and QFETCH looks them up by the same name and type.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("folder and one text") << QStringList{"--ordner", "fonts", "Ab"} << "fonts"
                                         << "" << QStringList{"Ab"};
    QTest::newRow("no options: no folder, no link") << QStringList{"A"} << ""
                                                    << "" << QStringList{"A"};
    QTest::newRow("link without folder") << QStringList{"--link", "seite.html", "A"} << ""
                                         << "seite.html" << QStringList{"A"};
    QTest::newRow("one line for each text")
        << QStringList{"--ordner", "sig", "Tür!", "Öl?", "ß <&1"} << "sig"
        << "" << QStringList{"Tür!", "Öl?", "ß <&1"};
    // An empty argument still counts as a text and gives a line of its own, so two lines are
    // expected here.
    QTest::newRow("empty text gives the paragraph alone")
        << QStringList{"--ordner", "f", "", "x"} << "f"
        << "" << QStringList{"", "x"};
    // The only text is empty, yet it has to keep the program from turning to standard input;
    // otherwise the word „ignored“ that the test sends would be composed.
    QTest::newRow("empty text with link") << QStringList{"--link", "x", ""} << ""
                                          << "x" << QStringList{""};
    QTest::newRow("values after equals signs")
        << QStringList{"--ordner=zf", "--link=l", "x"} << "zf"
        << "l" << QStringList{"x"};
    QTest::newRow("options after the texts") << QStringList{"Hi", "--ordner", "f"} << "f"
                                             << "" << QStringList{"Hi"};
    // Everything after the double dash is text, so --help is composed as a line here instead of
    // printing the help.
    QTest::newRow("double dash lets texts start with a dash")
        << QStringList{"--ordner", "f", "--", "-5", "--help"} << "f"
        << "" << QStringList{"-5", "--help"};
    // Many tools take a lone dash for standard input. Here it must be composed as a character.
    QTest::newRow("single dash is a text") << QStringList{"-"} << ""
                                           << "" << QStringList{"-"};
    QTest::newRow("folder ending in a slash") << QStringList{"--ordner", "sig/", "a"} << "sig/"
                                              << "" << QStringList{"a"};
    // The only row in this table whose link holds characters from the test's warning pattern, here
    // the quotes and the blank; & is not one of them. It therefore takes the branch that expects
    // exactly one warning, while the line itself still carries the link unchanged.
    QTest::newRow("web address and link copied unescaped")
        << QStringList{"--ordner", "http://www.ruvo.example/sig", "--link", "\"x y\"&", "a\"b"}
        << "http://www.ruvo.example/sig"
        << "\"x y\"&" << QStringList{"a\"b"};
    QTest::newRow("named characters, euro and E acute")
        << QStringList{"--ordner", "f", "äÄöÖüÜ!? .\"|,€É"} << "f"
        << "" << QStringList{"äÄöÖüÜ!? .\"|,€É"};
    QTest::newRow("umlaut in the folder") << QStringList{"--ordner", "zö", "ß"} << "zö"
                                          << "" << QStringList{"ß"};
    QTest::newRow("last of a repeated option counts")
        << QStringList{"--ordner", "a", "--ordner", "b", "x"} << "b"
        << "" << QStringList{"x"};
    QTest::newRow("very long text") << QStringList{"--ordner", "f", longText(50'000)} << "f"
                                    << "" << QStringList{longText(50'000)};
}

void TestCli::composesLikeTheComposer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, ordner);
    QFETCH(QString, link);
    QFETCH(QStringList, texts);

    // Standard input is ignored when there are texts.
    const Run result = run(arguments, "ignored\n");
    // A link that breaks its unquoted href is warned of (namesWhatBreaksTheLink), once.
    if (link.contains(QRegularExpression(QStringLiteral("[ \t\"'`=<>]"))))
        QCOMPARE(result.err.count("ruvo-setzen: Warnung: Der Link „"), 1);
    else
        QCOMPARE(result.err, QByteArray());
    // A warning about the link does not count as a failure: the status stays 0 and the line is
    // written in full.
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, lines(ordner, link, texts));
}

void TestCli::composesEveryInputLine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("texts");

    // The texts column holds what remains of each line once its LF or CR LF is taken off; neither
    // may leave a trace in the composed line.
    QTest::newRow("lines ending in LF") << QByteArray("Ab\nc\n") << QStringList{"Ab", "c"};
    QTest::newRow("lines ending in CR LF") << QByteArray("Ab\r\nc\r\n") << QStringList{"Ab", "c"};
    QTest::newRow("last line without a line end") << QByteArray("Ab\nc") << QStringList{"Ab", "c"};
    QTest::newRow("last line without a line end after CR LF")
        << QByteArray("Ab\r\nc") << QStringList{"Ab", "c"};
    // Three line ends of mixed kinds with only one character between them: the lone LF and the CR
    // LF both give an empty text, so the result is "", "" and "x".
    QTest::newRow("empty lines give the paragraph alone")
        << QByteArray("\n\r\nx\n") << QStringList{"", "", "x"};
    // Together with the next row this fixes that a line end closes a line rather than separating
    // two: zero bytes give no line, a single LF gives one empty line and not two.
    QTest::newRow("no input, no lines") << QByteArray() << QStringList{};
    QTest::newRow("a line end alone is one empty line") << QByteArray("\n") << QStringList{""};
    // The literal is split because a hex escape in C++ takes as many hex digits as follow. Joined,
    // the A and b of the text would be read as part of \xBF.
    QTest::newRow("byte order mark at the start is no text") << QByteArray("\xEF\xBB\xBF"
                                                                           "Ab\n")
                                                             << QStringList{"Ab"};
    // With the mark dropped nothing is left, so this must behave like zero bytes and not like one
    // empty line.
    QTest::newRow("byte order mark alone is no input")
        << QByteArray("\xEF\xBB\xBF") << QStringList{};
    // The tab is the control character that may pass: it is composed like other characters, while
    // refusesCharacter expects NUL, 0x01, DEL and escape to be turned down.
    QTest::newRow("tab is a character") << QByteArray("a\tb\n") << QStringList{"a\tb"};
    QTest::newRow("umlauts and euro in UTF-8")
        << QByteArray("Tür\n€Öl\n") << QStringList{"Tür", "€Öl"};

    QStringList many;
    // Numbers the lines from 0 to 19999, so that a lost, doubled or swapped line shows up in the
    // comparison.
    for (int i = 0; i < 20'000; ++i)
        many += QStringLiteral("Zeile %1 für Ü").arg(i);
    QTest::newRow("many lines") << (many.join(u'\n') + u'\n').toUtf8() << many;
    // The line is 1,000,008 characters long, over a megabyte in UTF-8, which no single argument
    // could hold. The short line behind it shows that reading finds its place again after the long
    // one, and that its CR LF is still recognised.
    QTest::newRow("very long line with CR LF")
        << (longText(1'000'000) + QStringLiteral("\r\nx\r\n")).toUtf8()
        << QStringList{longText(1'000'000), "x"};
}

void TestCli::composesEveryInputLine()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, texts);

    // No text among the arguments, so the program has to read its input. The folder and link are
    // fixed and harmless, which is why standard error must stay empty.
    const Run result = run({"--ordner", "f", "--link", "l"}, input);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, lines("f", "l", texts));
}

void TestCli::writesCodePage1252_data()
{
    // The expected bytes are spelled out instead of taken from line(), since line() always returns
    // UTF-8 and could not show what --cp1252 changes.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");

    // In code page 1252 ö is the byte F6 and ß is DF. The folder has to be converted as well as
    // the file name, as both stand in the same line.
    QTest::newRow("umlaut folder and sharp s as single bytes")
        << QStringList{"--cp1252", "--ordner", "zö", "ß"} << QByteArray()
        << QByteArray("<p><img src=\"z\xF6/\xDF.gif\" border =\"0\">\n");
    // The euro sign is the single byte 80 in this code page, where Latin-1 has a control
    // character. Input is read as UTF-8 even with --cp1252; the option affects the output only.
    QTest::newRow("euro from standard input") << QStringList{"--cp1252"} << QByteArray("€\n")
                                              << QByteArray("<p><img src=\"\x80.gif\">\n");
    QTest::newRow("link with a trademark sign")
        << QStringList{"--cp1252", "--link", "™", "a"} << QByteArray()
        << QByteArray("<p><a href=\x99><img src=\"a.gif\"></a>\n");
    // The counterpart to the first row: the same arguments without the option give two bytes for
    // each of the characters, C3 B6 for ö and C3 9F for ß.
    QTest::newRow("UTF-8 without the option")
        << QStringList{"--ordner", "zö", "ß"} << QByteArray()
        << QByteArray("<p><img src=\"z\xC3\xB6/\xC3\x9F.gif\" border =\"0\">\n");
}

void TestCli::writesCodePage1252()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);

    const Run result = run(arguments, input);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, out);
}

void TestCli::answersEachLineBeforeInputEnds()
{
    // A script at the other end of a pipe waits for each line before it sends the next.
    QProcess process;
    // Started by hand rather than through run(), because the input must stay open between the
    // lines.
    process.setProgram(program);
    process.setArguments({"--ordner", "f"});
    QByteArray out;
    // Collects output whenever the event loop delivers it. QTRY_COMPARE keeps that loop turning
    // while it retries, so the array grows during the comparison.
    connect(&process, &QProcess::readyReadStandardOutput,
            [&] { out += process.readAllStandardOutput(); });
    process.start();
    QVERIFY(process.waitForStarted());

    // The second line is sent only after the first answer has arrived. A program that held its
    // output back until the end of input would let the first QTRY_COMPARE run into its timeout.
    process.write("Ab\n");
    QTRY_COMPARE(out, line("f", "", "Ab"));
    process.write("c\n");
    QTRY_COMPARE(out, line("f", "", "Ab") + line("f", "", "c"));

    // Signals the end of input. The program reads lines until then, so without this the wait below
    // would run out.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(finishTimeout));
    QCOMPARE(process.exitCode(), 0);
}

void TestCli::refusesCharacter_data()
{
    // The out column holds what was composed before the refusal. Texts ahead of the bad one keep
    // their lines, and nothing after it is composed.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("message");

    // Ab is already written when the second text is refused, and z never gets a line although it
    // is fine. Arguments are counted among the texts only, so x中y is number 2 in spite of the
    // option before it.
    QTest::newRow("cjk in the second text")
        << QStringList{"--ordner", "f", "Ab", "x中y", "z"} << QByteArray() << line("f", "", "Ab")
        << "ruvo-setzen: Text-Argument 2, Spalte 2: „中“ (U+4E2D) gibt es in Codepage 1252 "
           "nicht.\n";
    // U+1F600 takes four bytes in UTF-8 and two units in a QString but is one column. The second
    // emoji of the line goes unmentioned: the message names the first obstacle and the run ends
    // there, so d is not composed.
    QTest::newRow("emoji is one column")
        << QStringList{} << QByteArray("a\nb\nÄ😀x😀\nd\n") << lines("", "", {"a", "b"})
        << "ruvo-setzen: Eingabezeile 3, Spalte 2: „😀“ (U+1F600) gibt es in Codepage 1252 nicht.\n";
    // The three umlauts take six bytes, so counting bytes would give column 7 instead of 4.
    QTest::newRow("columns count characters, not bytes")
        << QStringList{} << QByteArray("äöü中") << QByteArray()
        << "ruvo-setzen: Eingabezeile 1, Spalte 4: „中“ (U+4E2D) gibt es in Codepage 1252 nicht.\n";
    QTest::newRow("invisible character named by its code point only")
        << QStringList{"a\u200Bb"} << QByteArray() << QByteArray()
        << "ruvo-setzen: Text-Argument 1, Spalte 2: U+200B gibt es in Codepage 1252 nicht.\n";
    // The byte FF never occurs in UTF-8. The literal is split before the c, which would otherwise
    // be read as another digit of the hex escape.
    QTest::newRow("byte that is not UTF-8")
        << QStringList{}
        << QByteArray("ok\nab\xFF"
                      "c\n")
        << line("", "", "ok") << "ruvo-setzen: Eingabezeile 2, Spalte 3: kein gültiges UTF-8.\n";
    // C3 opens a two-byte sequence, but the line end follows. The error is placed at the opening
    // byte, column 2, and the CR LF must not be drawn into the broken sequence.
    QTest::newRow("sequence cut off at the line end")
        << QStringList{} << QByteArray("a\xC3\r\nb\n") << QByteArray()
        << "ruvo-setzen: Eingabezeile 1, Spalte 2: kein gültiges UTF-8.\n";
    QTest::newRow("sequence cut off at the end of input")
        << QStringList{} << QByteArray("x\na\xE2\x82") << line("", "", "x")
        << "ruvo-setzen: Eingabezeile 2, Spalte 2: kein gültiges UTF-8.\n";
    // ED A0 80 would decode to U+D800, half of a surrogate pair. UTF-8 does not allow it, so it is
    // reported as invalid and not as a character the code page lacks.
    QTest::newRow("encoded surrogate")
        << QStringList{} << QByteArray("abc\xED\xA0\x80") << QByteArray()
        << "ruvo-setzen: Eingabezeile 1, Spalte 4: kein gültiges UTF-8.\n";
    // EF BF BD is the proper encoding of U+FFFD, the character decoders also put in place of bad
    // bytes. The program has to tell the two apart: the first column holds a real character, and
    // it is reported before the bad byte in column 3.
    QTest::newRow("replacement character of the input is a character, before a bad byte")
        << QStringList{} << QByteArray("\xEF\xBF\xBDx\xFF") << QByteArray()
        << "ruvo-setzen: Eingabezeile 1, Spalte 1: „\uFFFD“ (U+FFFD) gibt es in Codepage 1252 "
           "nicht.\n";
    // A CR belongs to a line end only when an LF follows. Here the input stops after it, so it
    // remains in the text as a character in column 2.
    QTest::newRow("carriage return at the very end of the input")
        << QStringList{} << QByteArray("ok\na\r") << line("", "", "ok")
        << "ruvo-setzen: Eingabezeile 2, Spalte 2: ein Zeilenumbruch; jede Zeile ist ein eigener "
           "Text.\n";
    QTest::newRow("carriage return alone on the last line")
        << QStringList{} << QByteArray("\r") << QByteArray()
        << "ruvo-setzen: Eingabezeile 1, Spalte 1: ein Zeilenumbruch; jede Zeile ist ein eigener "
           "Text.\n";
    // Only the second CR forms the line end with the LF; the first one is left in the text and
    // refused.
    QTest::newRow("carriage return before CR LF")
        << QStringList{} << QByteArray("a\r\r\n") << QByteArray()
        << "ruvo-setzen: Eingabezeile 1, Spalte 2: ein Zeilenumbruch; jede Zeile ist ein eigener "
           "Text.\n";
    QTest::newRow("carriage return inside an input line")
        << QStringList{} << QByteArray("a\rb\n") << QByteArray()
        << "ruvo-setzen: Eingabezeile 1, Spalte 2: ein Zeilenumbruch; jede Zeile ist ein eigener "
           "Text.\n";
    QTest::newRow("line break inside a text")
        << QStringList{"ok", "a\nb"} << QByteArray() << line("", "", "ok")
        << "ruvo-setzen: Text-Argument 2, Spalte 2: ein Zeilenumbruch; jede Zeile ist ein eigener "
           "Text.\n";
    // The mark is dropped at the very start of the input only. On a later line it is the character
    // U+FEFF, which the code page lacks and which is named by code point as it is invisible.
    QTest::newRow("byte order mark after the start")
        << QStringList{}
        << QByteArray("a\n\xEF\xBB\xBF"
                      "b\n")
        << line("", "", "a")
        << "ruvo-setzen: Eingabezeile 2, Spalte 1: U+FEFF gibt es in Codepage 1252 nicht.\n";
    // Folder and link enter each line, so a bad character in them is refused before the first
    // text: out is empty although a could be set.
    QTest::newRow("character in the folder")
        << QStringList{"--ordner", "中", "a"} << QByteArray() << QByteArray()
        << "ruvo-setzen: --ordner, Spalte 1: „中“ (U+4E2D) gibt es in Codepage 1252 nicht.\n";
    QTest::newRow("character in the link")
        << QStringList{"--link", "x→y", "a"} << QByteArray() << QByteArray()
        << "ruvo-setzen: --link, Spalte 2: „→“ (U+2192) gibt es in Codepage 1252 nicht.\n";
    QTest::newRow("line break in the link")
        << QStringList{"--link", "x\ny", "a"} << QByteArray() << QByteArray()
        << "ruvo-setzen: --link, Spalte 2: ein Zeilenumbruch, der die eine HTML-Zeile in zwei "
           "teilte.\n";
    // No picture, and written raw into the line: refused, by code point, as others are.
    const QString control =
        QStringLiteral(" ist ein Steuerzeichen: es hat kein Bild und stünde unsichtbar in der "
                       "Zeile.\n");
    // The length is passed because QByteArray would otherwise take the literal as ending at its
    // first NUL.
    QTest::newRow("NUL in an input line")
        << QStringList{} << QByteArray("ok\na\0b\n", 8) << line("", "", "ok")
        << "ruvo-setzen: Eingabezeile 2, Spalte 2: U+0000" + control;
    QTest::newRow("0x01 in a text") << QStringList{"a\x01"} << QByteArray() << QByteArray()
                                    << "ruvo-setzen: Text-Argument 1, Spalte 2: U+0001" + control;
    QTest::newRow("DEL in an input line")
        << QStringList{} << QByteArray("\x7F") << QByteArray()
        << "ruvo-setzen: Eingabezeile 1, Spalte 1: U+007F" + control;
    // Printed raw, this sequence would act on a terminal instead of being shown. The message gives
    // the code point alone, so nothing of it reaches the screen.
    QTest::newRow("escape in the folder")
        << QStringList{"--ordner", "z\x1B[2J", "a"} << QByteArray() << QByteArray()
        << "ruvo-setzen: --ordner, Spalte 2: U+001B" + control;
}

void TestCli::refusesCharacter()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    QFETCH(QString, message);

    const Run result = run(arguments, input);
    // Comparing the whole of standard error also proves that nothing follows the first refusal. It
    // comes before the status, so a failure shows the text the program printed.
    QCOMPARE(QString::fromUtf8(result.err), message);
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, out);
}

void TestCli::refusesArgumentThatIsNotUtf8()
{
    // Only a shell can hand over bytes that are not UTF-8; QProcess encodes its arguments.
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    // With sh -c the first argument after the script becomes $0, here the program's path. printf
    // turns the octal \377 into the byte FF, and exec replaces the shell, so the status and the
    // output are the program's own. The raw literal keeps the backslash for printf.
    process.setArguments({"-c", R"sh(exec "$0" ok "$(printf 'a\377b')" z)sh", program});
    const Run result = finish(process, {});
    QCOMPARE(QString::fromUtf8(result.err),
             QStringLiteral("ruvo-setzen: Text-Argument 2, Spalte 2: kein gültiges UTF-8.\n"));
    QCOMPARE(result.status, 1);
    QCOMPARE(result.out, line("", "", "ok"));
}

void TestCli::checksFolder_data()
{
    // message is what standard error holds ahead of the closing summary. The status tells the
    // outcomes apart: 0 when everything can be shown, 3 when the check finished and found
    // something, 1 when a character stopped it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");

    const QStringList check = {"--pruefen", "--ordner", "zeichen"};
    QTest::newRow("all pictures present")
        << check + QStringList{"ab", "ba"} << QByteArray() << QByteArray() << "" << 0;
    // Neither is opened, so neither hangs the check; but no browser loads them.
    QTest::newRow("a pipe and a dangling link are no pictures")
        << check + QStringList{"ß !."} << QByteArray()
        << QByteArray("zeichen/exclam.gif\tlädt kein Browser: eine benannte Pipe, keine Datei\n"
                      "zeichen/point.gif\tlädt kein Browser: eine Verknüpfung ins Leere\n")
        << "" << 3;
    // Links are followed to judge what they lead to: this one ends at an ordinary file, the next
    // at a device, and only the first counts as a picture.
    QTest::newRow("a link to a picture is one")
        << QStringList{"--pruefen", "--ordner", "verknuepft", "a"} << QByteArray() << QByteArray()
        << "" << 0;
    QTest::newRow("a link to a device is none")
        << QStringList{"--pruefen", "--ordner", "verknuepft", "b"} << QByteArray()
        << QByteArray("verknuepft/b.gif\tlädt kein Browser: eine Verknüpfung auf ein Gerät\n") << ""
        << 3;
    // One pair of rows for each folder made in initTestCase. The character at index 1 of the name,
    // #, ? or %, labels the row and picks the reason that the message must give.
    for (const char *name : {"z#1", "z?1", "z%31"}) {
        const QString folderName = QString::fromLatin1(name);
        const char special = name[1];
        // The complaint is about the folder as a whole, so a single line stands in place of one
        // per picture, although a.gif is there.
        QTest::addRow("folder name with %c", special)
            << QStringList{"--pruefen", "--ordner", folderName, "a"} << QByteArray()
            << (QStringLiteral("Ordner „%1“: kein Bild darin zeigt ein Browser, denn ")
                    .arg(folderName) +
                QString::fromUtf8(special == '#' ? "der Browser liest alles ab „#“ als Sprungmarke"
                                  : special == '?'
                                      ? "der Browser liest alles ab „?“ als Anfrage an "
                                        "den Server"
                                      : "der Browser liest „%“ mit zwei Hexziffern als "
                                        "ein anderes Zeichen, und strenge Webserver "
                                        "lehnen es ohne sie ab") +
                QStringLiteral(" (mit --kodieren zeigt er sie)\n"))
                   .toUtf8()
            << "" << 3;
        // With --kodieren the special characters no longer change their meaning in the address, so
        // the same folders pass without a word.
        QTest::addRow("folder name with %c, encoded", special)
            << QStringList{"--pruefen", "--kodieren", "--ordner", folderName, "a"} << QByteArray()
            << QByteArray() << "" << 0;
    }
    // The letters come in the order x, a, y, y, z, x. a.gif exists and the repeats of y and x are
    // dropped, which leaves x, y, z.
    QTest::newRow("missing pictures in order of first use, each once")
        << check + QStringList{"xay", "yzx"} << QByteArray()
        << QByteArray("zeichen/x.gif\nzeichen/y.gif\nzeichen/z.gif\n") << "" << 3;
    QTest::newRow("other letter case is noted")
        << check + QStringList{"Ab"} << QByteArray()
        << QByteArray(
               "zeichen/acap.gif\tim Ordner nur als „Acap.GIF“ (andere Groß-/Kleinschreibung)\n")
        << "" << 3;
    // Both candidates are listed in character order, BCAP before Bcap, and not in the order in
    // which the files were created.
    QTest::newRow("every name in other letter case is noted")
        << check + QStringList{"B"} << QByteArray()
        << QByteArray("zeichen/bcap.gif\tim Ordner nur als „BCAP.GIF“, „Bcap.gif“ "
                      "(andere Groß-/Kleinschreibung)\n")
        << "" << 3;
    // Shared by the two rows below, whose texts use * and À in different orders. The message lists
    // them by code point, U+002A before U+00C0, in both cases, while the paths on standard output
    // follow the texts.
    const QString unheld = QStringLiteral(
        "ruvo-setzen: „klein“ hält die Bilder von 2 Zeichen nicht, deren Namen sein "
        "Dateisystem nicht von anderen unterscheidet oder verbietet: „*“ (U+002A), „À“ "
        "(U+00C0). Einen vollständigen Ordner für einen Webserver gießt ruvo-giessen mit "
        "denselben Angaben und „--zip klein.zip“ statt „--ordner“ in ein ZIP-Archiv, das jeden "
        "Namen behält; laden Sie es hoch und entpacken Sie es auf dem Server mit „unzip "
        "klein.zip“.\n");
    // à and a have pictures and go unmentioned. The other two get the reason recorded in the
    // folder's metrics instead of being reported as plainly absent, so a copy of this folder
    // elsewhere could still explain itself.
    QTest::newRow("what a cast left out as the folder could not hold it")
        << QStringList{"--pruefen", "--ordner", "klein", "Àà*a"} << QByteArray()
        << QByteArray("klein/À.gif\tließ der Guss aus: das Dateisystem des Ordners nahm es für "
                      "einen Namen in anderer Groß-/Kleinschreibung\n"
                      "klein/*.gif\tließ der Guss aus: das Dateisystem des Ordners verbietet den "
                      "Namen\n")
        << unheld << 3;
    // * and À each occur twice across the three texts, but each path and the long advice appear
    // once for the run.
    QTest::newRow("what a cast left out, said once for every text")
        << QStringList{"--pruefen", "--ordner", "klein", "*", "À", "*À"} << QByteArray()
        << QByteArray("klein/*.gif\tließ der Guss aus: das Dateisystem des Ordners verbietet den "
                      "Namen\n"
                      "klein/À.gif\tließ der Guss aus: das Dateisystem des Ordners nahm es für "
                      "einen Namen in anderer Groß-/Kleinschreibung\n")
        << unheld << 3;
    // Characters that were left out matter only when a text needs them; a metrics file that
    // records some does not spoil this check.
    QTest::newRow("what a cast left out, of a line that needs none of it")
        << QStringList{"--pruefen", "--ordner", "klein", "aà"} << QByteArray() << QByteArray() << ""
        << 0;
    QTest::newRow("a folder inside is no picture")
        << check + QStringList{"c"} << QByteArray() << QByteArray("zeichen/c.gif\n") << "" << 3;
    QTest::newRow("texts from standard input")
        << check << QByteArray("ab\nqa\r\nq") << QByteArray("zeichen/q.gif\n") << "" << 3;
    // The path is reported as it would stand in the composed line, with the folder and the slash
    // simply joined, and is not tidied.
    QTest::newRow("folder ending in a slash keeps the doubled slash")
        << QStringList{"--pruefen", "--ordner", "zeichen/", "x"} << QByteArray()
        << QByteArray("zeichen//x.gif\n") << "" << 3;
    // é.gif exists and è.gif does not, so only the second is reported, as C3 A8 here and as the
    // single byte E8 in the next row.
    QTest::newRow("paths in UTF-8") << check + QStringList{"éè"} << QByteArray()
                                    << QByteArray("zeichen/\xC3\xA8.gif\n") << "" << 3;
    QTest::newRow("paths in code page 1252")
        << check + QStringList{"--cp1252", "éè"} << QByteArray() << QByteArray("zeichen/\xE8.gif\n")
        << "" << 3;
    // The missing x.gif has already been reported when the second text stops the run; y is never
    // looked at. The status is 1 and not 3, and no summary is expected.
    QTest::newRow("stops at a character it cannot set")
        << check + QStringList{"x", "中", "y"} << QByteArray() << QByteArray("zeichen/x.gif\n")
        << "ruvo-setzen: Text-Argument 2, Spalte 1: „中“ (U+4E2D) gibt es in Codepage 1252 nicht.\n"
        << 1;
}

void TestCli::checksFolder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    QFETCH(QString, message);
    QFETCH(int, status);

    // Runs inside the temporary folder, so the relative names in the rows and in the expected
    // paths stay free of its random name.
    const Run result = run(arguments, input, m_top.path());
    // Splits standard error into the closing summary and whatever came before it, so that the rows
    // need not repeat the counts that closesTheCheckWithWhatItFound covers.
    const CheckErrors errors = checkErrors(result.err);
    QCOMPARE(errors.before, message);
    // A check that ran to its end closes with what it asked for and found.
    QCOMPARE(errors.summary.isEmpty(), status != 0 && status != 3);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
}

void TestCli::closesTheCheckWithWhatItFound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("summary");

    // Four letters but two different pictures: the counts are of pictures, not of characters.
    QTest::newRow("all found, each picture once") << "abba"
                                                  << "2 Bilder gefragt, 2 gefunden.";
    QTest::newRow("one picture") << "a"
                                 << "1 Bild gefragt, 1 gefunden.";
    QTest::newRow("some missing") << "xay"
                                  << "3 Bilder gefragt, 1 gefunden, 2 nicht gefunden.";
    // # has no picture a browser would load, so it is left out of the number asked for and counted
    // in a clause of its own.
    QTest::newRow("a character no browser shows is not asked for")
        << "a#"
        << "1 Bild gefragt, 1 gefunden; 1 Zeichen kann kein Browser zeigen.";
    // Both findings are counted apart: the picture for % is asked for and absent, and the
    // character also earns a warning.
    QTest::newRow("a warning, and its picture missing")
        << "%"
        << "1 Bild gefragt, 0 gefunden, 1 nicht gefunden; 1 Warnung.";
    QTest::newRow("nothing to check") << ""
                                      << "0 Bilder gefragt, 0 gefunden.";
}

void TestCli::closesTheCheckWithWhatItFound()
{
    QFETCH(QString, text);
    QFETCH(QString, summary);

    const Run result = run({"--pruefen", "--ordner", "zeichen", text}, {}, m_top.path());
    QCOMPARE(checkErrors(result.err).summary, "ruvo-setzen: " + summary + u'\n');
}

void TestCli::closesTheCheckOfAFolderNoBrowserLoadsFrom()
{
    // Its pictures are there, but its name keeps a browser from every one.
    const QDir top(m_top.path());
    // This test makes its own folder, which stays in m_top afterwards. No other row uses the name
    // nr#1.
    QVERIFY(top.mkpath(QStringLiteral("nr#1")));
    QFile picture(top.filePath(QStringLiteral("nr#1/a.gif")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    const Run result = run({"--pruefen", "--ordner", "nr#1", "a"}, {}, m_top.path());
    // The summary still counts the picture as found, because it exists on disk, and adds what the
    // folder's name does to it. That addition goes with status 3, even though nothing is absent.
    QCOMPARE(checkErrors(result.err).summary,
             QStringLiteral("ruvo-setzen: 1 Bild gefragt, 1 gefunden; wegen des Ordnernamens "
                            "lädt ein Browser keines davon.\n"));
    QCOMPARE(result.status, 3);
}

void TestCli::namesWhatBreaksTheLink_data()
{
    // warning is the text after the common prefix, empty when none is due. encoded is the link as
    // --kodieren should write it; handed to line(), it gives the whole expected output.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("encoded");

    const QString unquoted = QStringLiteral(", steht in der Zeile aber ohne Anführungszeichen. ");
    const QString advice = QStringLiteral(" Mit --kodieren bleibt der Link ein Attribut, und die "
                                          "Zeile ist gültiges HTML.\n");
    // The ? and # of a link are meant as query and fragment, so they stay as they are even when
    // encoding, unlike in a folder's name.
    QTest::newRow("a plain link") << "index.html?seite-2#oben"
                                  << ""
                                  << "index.html?seite-2#oben";
    QTest::newRow("a blank ends the attribute")
        << "meine seite.html"
        << "Der Link „meine seite.html“ enthält ein Leerzeichen (U+0020)" + unquoted +
               "Dort endet das Attribut, und der Browser nimmt nur „meine“ als Link." + advice
        << "meine%20seite.html";
    // The link holds a real tab, while the message must show it as a backslash and a t, so that it
    // can be seen and does not shift the text.
    QTest::newRow("a tab ends it, and shows as \\t")
        << "a\tb"
        << "Der Link „a\\tb“ enthält einen Tabulator (U+0009)" + unquoted +
               "Dort endet das Attribut, und der Browser nimmt nur „a“ als Link." + advice
        << "a%09b";
    // > occurs twice but is named once, and the characters appear in the order of their first use.
    // What comes first also decides the consequence: > closes the tag, so the blank further on no
    // longer matters to a browser.
    QTest::newRow("> ends the tag, each character named once")
        << "a>b>c d"
        << "Der Link „a>b>c d“ enthält „>“ (U+003E) und ein Leerzeichen (U+0020)" + unquoted +
               "Dort endet das Tag, und der Browser nimmt nur „a“ als Link." + advice
        << "a%3Eb%3Ec%20d";
    // None of these cuts the link short, so the message speaks of validity and not of a shortened
    // link. In the encoded form = and & and the apostrophe become character references, which
    // leave the address as it is once parsed, while quotes, backtick and < are percent-encoded.
    // The & is encoded too but not part of the warning.
    QTest::newRow("quotes, backtick, = and < only make it invalid")
        << "a?x=\"1\"&y='2'`<"
        << "Der Link „a?x=\"1\"&y='2'`<“ enthält „=“ (U+003D), „\"“ (U+0022), „'“ (U+0027), "
           "„`“ (U+0060) und „<“ (U+003C)" +
               unquoted +
               "HTML-Prüfer melden das als Fehler, auch wenn Browser den Link richtig "
               "lesen." +
               advice
        << "a?x&#61;%221%22&amp;y&#61;&#39;2&#39;%60%3C";
}

void TestCli::namesWhatBreaksTheLink()
{
    QFETCH(QString, link);
    QFETCH(QString, warning);
    QFETCH(QString, encoded);

    // The line stays the window's; the warning says what becomes of it.
    const Run plain = run({"--ordner", "zeichen", "--link", link, "Hi"});
    // No check is asked for, so the folder zeichen is only a name here and need not exist in the
    // working directory.
    QCOMPARE(QString::fromUtf8(plain.err),
             warning.isEmpty() ? QString() : QStringLiteral("ruvo-setzen: Warnung: ") + warning);
    QCOMPARE(plain.out, line("zeichen", link, "Hi"));
    QCOMPARE(plain.status, 0);

    // --kodieren writes the link as one attribute, and needs no warning.
    const Run kodiert = run({"--kodieren", "--ordner", "zeichen", "--link", link, "Hi"});
    QCOMPARE(QString::fromUtf8(kodiert.err), QString());
    // Compared with a line composed from the encoded link, so --kodieren may change the link and
    // nothing else for these inputs.
    QCOMPARE(kodiert.out, line("zeichen", encoded, "Hi"));
    QCOMPARE(kodiert.status, 0);
}

void TestCli::refusesFolderToCheck_data()
{
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("message");

    // The scheme is what is refused. The message repeats the address so that a slip in it can be
    // seen.
    QTest::newRow("address of a scheme that is not the web's")
        << "ftp://example.org/zeichen"
        << "--pruefen prüft Ordner auf diesem Rechner und Webordner mit http:// oder https://; "
           "„ftp://example.org/zeichen“ ist keins von beiden.";
    QTest::newRow("folder that does not exist") << "fehlt"
                                                << "Den Ordner „fehlt“ gibt es nicht.";
    QTest::newRow("a file, not a folder") << "zeichen/a.gif"
                                          << "„zeichen/a.gif“ ist kein Ordner.";
}

void TestCli::refusesFolderToCheck()
{
    QFETCH(QString, ordner);
    QFETCH(QString, message);

    const Run result = run({"--pruefen", "--ordner", ordner, "a"}, {}, m_top.path());
    QCOMPARE(QString::fromUtf8(result.err), QStringLiteral("ruvo-setzen: ") + message + u'\n');
    // The same status as a wrong call, but the usage is not printed: the exact comparison above
    // allows the one line only.
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QByteArray());
}

void TestCli::reportsWrongCall_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("problem");
    // True when the hint about texts with a leading dash must follow the usage, which is the case
    // for the unknown options here.
    QTest::addColumn<bool>("aboutDashes");

    QTest::newRow("unknown long option")
        << QStringList{"--farbe", "rot"} << QByteArray("Unbekannte Option „--farbe“.") << true;
    QTest::newRow("unknown short option")
        << QStringList{"-x"} << QByteArray("Unbekannte Option „-x“.") << true;
    // The message names only „-5“, the part before the blank, although the shell handed over „-5
    // Grad“ as one argument.
    QTest::newRow("text with a leading dash before the double dash")
        << QStringList{"-5 Grad"} << QByteArray("Unbekannte Option „-5“.") << true;
    // --ordner stands last, so no argument is left to serve as its value. The text before it does
    // not count as one.
    QTest::newRow("folder without its value")
        << QStringList{"a", "--ordner"} << QByteArray("Nach „--ordner“ fehlt der Wert.") << false;
    QTest::newRow("link without its value")
        << QStringList{"--link"} << QByteArray("Nach „--link“ fehlt der Wert.") << false;
    QTest::newRow("switch given a value")
        << QStringList{"--cp1252=ja", "a"} << QByteArray("„--cp1252“ nimmt keinen Wert.") << false;
    QTest::newRow("help given a value")
        << QStringList{"--help=alles"} << QByteArray("„--help“ nimmt keinen Wert.") << false;
    QTest::newRow("time limit that is no number")
        << QStringList{"--pruefen", "--zeitlimit", "bald", "a"}
        << QByteArray("--zeitlimit braucht Sekunden zwischen 0,001 und 3600, nicht „bald“.")
        << false;
    // A proper number, but below the lower bound of 0,001, so it gets the same message as a word.
    QTest::newRow("time limit of nothing")
        << QStringList{"--pruefen", "--zeitlimit", "0", "a"}
        << QByteArray("--zeitlimit braucht Sekunden zwischen 0,001 und 3600, nicht „0“.") << false;
    QTest::newRow("page while checking")
        << QStringList{"--pruefen", "--seite", "a"}
        << QByteArray("--pruefen setzt keine Zeilen: --seite und --alt passen nicht dazu.")
        << false;
    QTest::newRow("page colour without a page")
        << QStringList{"--seitenfarbe", "white", "a"}
        << QByteArray("--seitenfarbe gibt es nur mit --seite.") << false;
    // Common end of the message for refused colours; the rows put the option and the quoted value
    // in front of it.
    const QByteArray colourProblem =
        "ist keine deckende Farbe; gemeint ist #rgb, #rrggbb oder ein Farbname wie white, navy.";
    // Eight digits carry an alpha value in the last two, here 80, about half transparent. The page
    // colour has to cover fully, so this form is refused rather than shortened to six digits.
    QTest::newRow("page colour that lets something through")
        << QStringList{"--seite", "--seitenfarbe", "#fff8e780", "a"}
        << "--seitenfarbe: „#fff8e780“ " + colourProblem << false;
    QTest::newRow("page colour with markup in it")
        << QStringList{"--seite", "--seitenfarbe", "red\"><script>", "a"}
        << "--seitenfarbe: „red\"><script>“ " + colourProblem << false;
}

void TestCli::reportsWrongCall()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, problem);
    QFETCH(bool, aboutDashes);

    const Run result = run(arguments);
    // Fixes the order on standard error: the problem first, then the usage, the dash hint where it
    // applies, and the pointer to --help last.
    QCOMPARE(result.err, "ruvo-setzen: " + problem + '\n' + usage +
                             (aboutDashes ? dashHint : QByteArray()) + moreHelp);
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QByteArray());
}

void TestCli::showsHelp_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("long option") << QStringList{"--help"};
    QTest::newRow("short option") << QStringList{"-h"};
    // The request for help wins over the text and the folder next to it: abc is not composed, and
    // the status is 0.
    QTest::newRow("among texts and options") << QStringList{"--ordner", "f", "abc", "--help"};
}

void TestCli::showsHelp()
{
    QFETCH(QStringList, arguments);

    const Run result = run(arguments);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.startsWith(usage));
    for (const char *part : {"--ordner ORDNER", "--link LINK", "--cp1252", "--alt", "--seite",
                             "--seitenfarbe FARBE", "--kodieren", "--pruefen",
                             "--zeitlimit SEKUNDEN", "--version", "Beispiele:", "Rückgabewerte:"}) {
        // Passes the part as the failure message, so the log says which option or heading the help
        // lacks.
        QVERIFY2(result.out.contains(part), part);
    }
    // The example printed in the help is checked against the composer, so a change to the composed
    // line shows up here when the help is not updated.
    QVERIFY(result.out.contains("  ruvo-setzen --ordner bilder Ja\n  " + line("bilder", "", "Ja")));
}

void TestCli::showsVersion()
{
    const Run result = run({"--version"});
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    // The expected text is built by a helper that takes the program's name, so no version number
    // has to be maintained here.
    QCOMPARE(result.out, expected::versionText("ruvo-setzen"));
}

void TestCli::reportsReadWriteError_data()
{
    QTest::addColumn<QString>("inputFile");
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QString>("message");

    // /dev/full is a Linux device that can be opened but refuses each write for lack of space,
    // which gives a full disk without filling one.
    QTest::newRow("output device full") << QString() << "/dev/full"
                                        << "ruvo-setzen: Die Ausgabe lässt sich nicht schreiben: "
                                           "kein Platz mehr auf dem Datenträger.\n";
    // A directory can be opened for reading, but reading from it fails. The error thus appears at
    // the first read, not when the program is started.
    QTest::newRow("input is a folder")
        << QDir::tempPath() << QString()
        << "ruvo-setzen: Die Standardeingabe lässt sich nicht lesen: das ist ein Ordner.\n";
}

void TestCli::reportsReadWriteError()
{
    QFETCH(QString, inputFile);
    QFETCH(QString, outputFile);
    QFETCH(QString, message);

    QProcess process;
    process.setProgram(program);
    // A row sets one of the two files. For the output case the program gets a text, so it has
    // something to write and does not read its input.
    if (outputFile.isEmpty()) {
        process.setStandardInputFile(inputFile);
    } else {
        process.setArguments({"Ab"});
        process.setStandardOutputFile(outputFile);
    }
    const Run result = finish(process, {});
    QCOMPARE(QString::fromUtf8(result.err), message);
    QCOMPARE(result.status, 4);
}

void TestCli::reportsEveryProblemReadably_data()
{
    // Raw bytes instead of a QStringList, because several rows contain sequences that no QString
    // could carry through unchanged.
    QTest::addColumn<QByteArrayList>("arguments"); // bytes, as a shell hands them over
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<bool>("latin1");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");

    const QString noRoom = "ruvo-setzen: Die Ausgabe lässt sich nicht schreiben: kein Platz mehr "
                           "auf dem Datenträger.\n";
    const QString cjk =
        "ruvo-setzen: Text-Argument 2, Spalte 1: „中“ (U+4E2D) gibt es in Codepage 1252 nicht.\n";
    // The byte FF cannot be shown as it is, so the message has the replacement character in its
    // place and remains valid UTF-8 itself.
    const QString unknown = QStringLiteral("ruvo-setzen: Unbekannte Option „--fa\uFFFDbe“.\n") +
                            QString::fromUtf8(usage + dashHint + moreHelp);

    // A failed write does not end the run: the second text is still examined and its problem
    // reported after the first. Of the two outcomes the write error decides the status, 4 and not
    // 1.
    QTest::newRow("full output, then a character it cannot set")
        << QByteArrayList{"Hi", "中"} << QByteArray() << "/dev/full" << false << noRoom + cjk << 4;
    QTest::newRow("full output, then a bad input line")
        << QByteArrayList{} << QByteArray("Hi\n\xFF\n") << "/dev/full" << false
        << noRoom + "ruvo-setzen: Eingabezeile 2, Spalte 1: kein gültiges UTF-8.\n"
        << 4;
    QTest::newRow("text cut off in a sequence at its end")
        << QByteArrayList{"ok", "ab\xC3"} << QByteArray() << "" << false
        << "ruvo-setzen: Text-Argument 2, Spalte 3: kein gültiges UTF-8.\n"
        << 1;
    // Two bytes of a three-byte sequence make one error at the column where the sequence begins,
    // not one for each byte.
    QTest::newRow("text cut off in a three-byte sequence at its end")
        << QByteArrayList{"\xE2\x82"} << QByteArray() << "" << false
        << "ruvo-setzen: Text-Argument 1, Spalte 1: kein gültiges UTF-8.\n"
        << 1;
    QTest::newRow("folder cut off in a sequence at its end")
        << QByteArrayList{"--ordner", "z\xC3", "a"} << QByteArray() << "" << false
        << "ruvo-setzen: --ordner, Spalte 2: kein gültiges UTF-8.\n"
        << 1;
    // F0 9F 98 are the first three bytes of a four-byte character. The column counts within the
    // value after the equals sign, so x is 1 and the broken sequence is 2.
    QTest::newRow("link cut off in a sequence at its end")
        << QByteArrayList{"--link=x\xF0\x9F\x98", "a"} << QByteArray() << "" << false
        << "ruvo-setzen: --link, Spalte 2: kein gültiges UTF-8.\n"
        << 1;
    // The opposite of the cut-off rows: the three bytes are complete, so the complaint is about
    // the code page and not about the encoding.
    QTest::newRow("replacement character at the end of a text is a character")
        << QByteArrayList{"a\xEF\xBF\xBD"} << QByteArray() << "" << false
        << "ruvo-setzen: Text-Argument 1, Spalte 2: „\uFFFD“ (U+FFFD) gibt es in Codepage 1252 "
           "nicht.\n"
        << 1;
    // The literal is split after FF because b and e are hex digits and would be drawn into the
    // escape.
    QTest::newRow("unknown option with bytes that are not UTF-8")
        << QByteArrayList{"--fa\xFF"
                          "be"}
        << QByteArray() << "" << false << unknown << 2;
    // The umlauts of the message have to arrive as single Latin-1 bytes, since a terminal in that
    // locale would garble UTF-8.
    QTest::newRow("write error in a Latin-1 locale")
        << QByteArrayList{"Ab"} << QByteArray() << "/dev/full" << true << noRoom << 4;
    QTest::newRow("bad bytes in a Latin-1 locale")
        << QByteArrayList{"a\xFF"} << QByteArray() << "" << true
        << "ruvo-setzen: Text-Argument 1, Spalte 2: kein gültiges UTF-8.\n"
        << 1;
    // Latin-1 lacks the low quotation marks; the locale gives its own German ones instead.
    QTest::newRow("wrong call in a Latin-1 locale")
        << QByteArrayList{"--cp1252=ja"} << QByteArray() << "" << true
        << "ruvo-setzen: »--cp1252« nimmt keinen Wert.\n" + QString::fromUtf8(usage + moreHelp)
        << 2;
}

void TestCli::reportsEveryProblemReadably()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, outputFile);
    QFETCH(bool, latin1);
    QFETCH(QString, message);
    QFETCH(int, status);

    // Each argument goes through printf as octal escapes, so any byte reaches the program.
    QByteArray script = R"sh(exec "$0")sh";
    // Escaping each byte also protects quotes, % signs and backslashes from the shell and from
    // printf. 中, for instance, becomes \344\270\255. Command substitution drops trailing line ends
    // and cannot carry NUL, so the rows must not use arguments that contain a NUL or end in a line
    // break.
    for (const QByteArray &argument : arguments) {
        script += " \"$(printf '";
        // The cast matters where char is signed: the byte FF would otherwise be the number -1 and
        // not octal 377. Short values need no padding, because the next byte starts with a
        // backslash of its own.
        for (const char byte : argument)
            script += '\\' + QByteArray::number(static_cast<unsigned char>(byte), 8);
        script += "')\"";
    }
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    // By now the script is plain ASCII whatever the arguments were, so the conversion cannot alter
    // a byte. The program's path travels separately as $0 and needs no escaping.
    process.setArguments({"-c", QString::fromLatin1(script), program});
    // Left alone when empty, so the output is then captured as usual.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    QByteArray expected = message.toUtf8();
    if (latin1) {
        // Skips the current row only; the UTF-8 rows do not depend on the locale and run
        // everywhere.
        if (m_latin1Locales.isEmpty())
            QSKIP("no de_DE.ISO-8859-1 locale can be made here");
        // Starts from the inherited environment and changes two variables in it; a fresh one would
        // lack PATH and the rest.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LOCPATH makes glibc look for locales in the folder filled by initTestCase, and LC_ALL
        // overrides LANG and the single LC_ variables that may be set on the machine.
        environment.insert(QStringLiteral("LOCPATH"), m_latin1Locales);
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.ISO-8859-1"));
        process.setProcessEnvironment(environment);
        // A message for a Latin-1 row may hold only characters that exist in Latin-1, as others
        // would be lost in this conversion.
        expected = message.toLatin1();
    }
    const Run result = finish(process, input);
    // Compared as bytes and not as decoded text, since the encoding itself is under test here.
    QCOMPARE(result.err, expected);
    QCOMPARE(result.status, status);
}

// Creates a QCoreApplication, which is enough for processes and the event loop, so the tests run
// without a display. The moc file is included below it because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
