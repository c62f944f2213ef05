// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// ruvo-setzen --alt and --seite: the line with a text alternative, and the preview page.

#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "programrun.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The build passes the program's path in RUVO_SETZEN, which must expand to a string literal or
// QStringLiteral does not compile.
const QString program = QStringLiteral(RUVO_SETZEN);

// Texts can be given as arguments or, when there are none, as lines of input; the tests use both
// ways. The result keeps output, errors and exit status apart, so a warning cannot disturb a
// comparison of the output.
ProgramRun run(const QStringList &arguments, const QByteArray &input = {})
{
    return runProgram(program, arguments, {}, input);
}

// The window's line for the same texts, in UTF-8.
QByteArray composed(const QString &ordner, const QString &link, const QString &text)
{
    // The composer works on code page 1252, so texts are converted on the way in and the line on
    // the way out. The result serves as the reference for the program's UTF-8 output, and suits
    // only texts that the code page can hold.
    return codepage::toUnicode(setzen(codepage::fromUnicode(ordner), codepage::fromUnicode(link),
                                      codepage::fromUnicode(text)))
        .toUtf8();
}

// The dash in the title is UTF-8 whatever charset is named, so a row for another code page must
// replace it. Rows with a page colour likewise replace the plain body tag.
QByteArray pageHead(const QByteArray &charset)
{
    return "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"" + charset +
           "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>Vorschau – Ruvo</title>\n</head>\n<body>\n";
}

// Kept apart from the head because a page that breaks off has a head and lines but no foot.
const QByteArray pageFoot = "</body>\n</html>\n";

} // namespace

// Each test starts the real program and compares its bytes, either with a line written out in the
// table or with the composer's own line. The second kind follows changes in the composer, the
// first kind does not.
class TestPage : public QObject
{
    Q_OBJECT

private slots:
    void givesTextAlternative_data();
    void givesTextAlternative();
    void keepsTheLineAroundTheAlternatives_data();
    void keepsTheLineAroundTheAlternatives();
    void writesPage_data();
    void writesPage();
    void encodesAddresses_data();
    void encodesAddresses();
    void encodesEveryCharacterAsItIsMeant();
};

// The first picture carries the whole text as its alternative and the others an empty one, so a
// reader that speaks the alternatives says the word once, not letter by letter.
void TestPage::givesTextAlternative_data()
{
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("plain word") << "zeichen"
                                << ""
                                << "Hut"
                                << QByteArray(
                                       "<p><img src=\"zeichen/hcap.gif\" border =\"0\" alt=\"Hut\">"
                                       "<img src=\"zeichen/u.gif\" border =\"0\" alt=\"\">"
                                       "<img src=\"zeichen/t.gif\" border =\"0\" alt=\"\">");
    // Ö has a picture name in ASCII, oumlcap, while ß is its own name and appears in the address
    // as UTF-8.
    QTest::newRow("umlauts and sharp s")
        << "zeichen"
        << ""
        << "Öl ß"
        << QByteArray("<p><img src=\"zeichen/oumlcap.gif\" border =\"0\" alt=\"Öl ß\">"
                      "<img src=\"zeichen/l.gif\" border =\"0\" alt=\"\">"
                      "<img src=\"zeichen/space.gif\" border =\"0\" alt=\"\">"
                      "<img src=\"zeichen/ß.gif\" border =\"0\" alt=\"\">");
    // The alternative stands in double quotes, so a raw quote would end it early. The address
    // needs no escape because the picture is called quote.gif.
    QTest::newRow("double quote escaped in the alternative only")
        << "zeichen"
        << ""
        << "a\"b"
        << QByteArray("<p><img src=\"zeichen/a.gif\" border =\"0\" alt=\"a&quot;b\">"
                      "<img src=\"zeichen/quote.gif\" border =\"0\" alt=\"\">"
                      "<img src=\"zeichen/b.gif\" border =\"0\" alt=\"\">");
    // The address stays as the composer wrote it; only the added attribute is escaped.
    QTest::newRow("ampersand escaped in the alternative, not in the picture's name")
        << "zeichen"
        << ""
        << "a&"
        << QByteArray("<p><img src=\"zeichen/a.gif\" border =\"0\" alt=\"a&amp;\">"
                      "<img src=\"zeichen/&.gif\" border =\"0\" alt=\"\">");
    // Neither > nor an apostrophe can end a value in double quotes, so both stay as they are.
    QTest::newRow("less-than escaped, greater-than and apostrophe kept")
        << "zeichen"
        << ""
        << "<'>"
        << QByteArray("<p><img src=\"zeichen/<.gif\" border =\"0\" alt=\"&lt;'>\">"
                      "<img src=\"zeichen/'.gif\" border =\"0\" alt=\"\">"
                      "<img src=\"zeichen/>.gif\" border =\"0\" alt=\"\">");
    // Trimming leaves nothing here, so even the first picture gets an empty alternative.
    QTest::newRow("blanks only say nothing")
        << "zeichen"
        << ""
        << "  "
        << QByteArray("<p><img src=\"zeichen/space.gif\" border =\"0\" alt=\"\">"
                      "<img src=\"zeichen/space.gif\" border =\"0\" alt=\"\">");
    // The alternative is trimmed to "a" but still sits on the first picture, which is that of the
    // blank.
    QTest::newRow("blanks at the ends are not said")
        << "zeichen"
        << ""
        << " a "
        << QByteArray("<p><img src=\"zeichen/space.gif\" border =\"0\" alt=\"a\">"
                      "<img src=\"zeichen/a.gif\" border =\"0\" alt=\"\">"
                      "<img src=\"zeichen/space.gif\" border =\"0\" alt=\"\">");
    QTest::newRow("empty text has no picture to carry it") << "zeichen"
                                                           << ""
                                                           << "" << QByteArray("<p>");
    QTest::newRow("inside the unquoted link")
        << "zeichen"
        << "seite.html"
        << "ab"
        << QByteArray("<p><a href=seite.html><img src=\"zeichen/a.gif\" border =\"0\" alt=\"ab\">"
                      "<img src=\"zeichen/b.gif\" border =\"0\" alt=\"\"></a>");
    // The link contains the very characters that end a picture's tag. The alternative must still
    // go into the img tag and not into the link.
    QTest::newRow("link that looks like a tag's end")
        << "zeichen"
        << "x\">"
        << "a"
        << QByteArray("<p><a href=x\">><img src=\"zeichen/a.gif\" border =\"0\" alt=\"a\"></a>");
    // Without a folder the tags have no border attribute, so the alternative follows the address
    // directly.
    QTest::newRow("no folder, the plain ending")
        << ""
        << ""
        << "Ja" << QByteArray("<p><img src=\"jcap.gif\" alt=\"Ja\"><img src=\"a.gif\" alt=\"\">");
    // The folder brings its own alt and > into the address; the real alternative must still come
    // at the end of the tag.
    QTest::newRow("folder of the look of a tag")
        << "<b alt=\"x\">"
        << ""
        << "a" << QByteArray("<p><img src=\"<b alt=\"x\">/a.gif\" border =\"0\" alt=\"a\">");
}

void TestPage::givesTextAlternative()
{
    QFETCH(QString, ordner);
    QFETCH(QString, link);
    QFETCH(QString, text);
    QFETCH(QByteArray, line);

    // The "--" ends the options, so a text that starts with a dash would be taken as text. An
    // empty text given this way still counts as one line, which is why its row expects "<p>" and
    // not empty output.
    const ProgramRun withAlt = run({"--alt", "--ordner", ordner, "--link", link, "--", text});
    // A link that breaks its unquoted href is warned of, as in every line.
    if (link.contains(QRegularExpression(QStringLiteral("[ \t\"'`=<>]"))))
        QCOMPARE(withAlt.err.count("ruvo-setzen: Warnung: Der Link „"), 1);
    else
        QCOMPARE(withAlt.err, QByteArray());
    // A warning about the link does not make the run fail: the status is 0 for all rows.
    QCOMPARE(withAlt.status, 0);
    QCOMPARE(withAlt.out, line + '\n');

    // Without the option, the line stays the window's, byte for byte.
    const ProgramRun without = run({"--ordner", ordner, "--link", link, "--", text});
    QCOMPARE(without.status, 0);
    QCOMPARE(without.out, composed(ordner, link, text) + '\n');
}

void TestPage::keepsTheLineAroundTheAlternatives_data()
{
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("link");

    // Tags of every length, in the composer's block copies and past them.
    QTest::newRow("no folder") << ""
                               << "";
    QTest::newRow("folder and link") << "zeichen"
                                     << "seite.html";
    // The folder comes to 124 characters, 24 of the web address and 100 times z.
    QTest::newRow("folder too long for block copies")
        << QStringLiteral("http://www.ruvo.example/").append(QString(100, u'z')) << "x";
}

void TestPage::keepsTheLineAroundTheAlternatives()
{
    QFETCH(QString, ordner);
    QFETCH(QString, link);

    // Every character that a line of input can hold, the long glyph names among them.
    // Every character a text may hold: the controls but the tab have no picture and are
    // refused.
    QString text;
    // This gives 224 characters: 0x20 to 0xFF without 0x7F are 223, and the tab is one more.
    for (int byte = 1; byte < 256; ++byte) {
        if ((byte >= 0x20 && byte != 0x7F) || byte == '\t')
            text += codepage::toUnicode(std::string(1, char(byte)));
    }
    const ProgramRun result =
        run({"--alt", "--ordner", ordner, "--link", link}, (text + u'\n').toUtf8());
    QCOMPARE(result.status, 0);

    QString line = QString::fromUtf8(result.out);
    // One picture carries the text, so 223 of the 224 have an empty alternative. Each character of
    // the code page is a single QChar, so size() counts pictures.
    QCOMPARE(line.count(QStringLiteral(" alt=\"\"")), text.size() - 1);
    // No picture's name holds a blank or a double quote, so each alt is found whole.
    line.remove(QRegularExpression(QStringLiteral(" alt=\"[^\"]*\"")));
    // With the alternatives taken out, the line must be the composer's again. The quote in the
    // text does not upset the removal, since it is written as &quot; inside the alternative.
    QCOMPARE(line.toUtf8(), composed(ordner, link, text) + '\n');
}

void TestPage::writesPage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<int>("status");

    QTest::newRow("lines in UTF-8")
        << QStringList{"--seite", "--ordner", "zeichen", "Öl", "ß"} << QByteArray()
        << pageHead("utf-8") + composed("zeichen", "", "Öl") + '\n' + composed("zeichen", "", "ß") +
               '\n' + pageFoot
        << 0;
    // The charset named in the head and the bytes must agree: ß is 0xDF and the dash of the title
    // 0x96. composed() gives UTF-8, so the line is written out here.
    QTest::newRow("lines in code page 1252, title too")
        << QStringList{"--seite", "--cp1252", "--ordner", "zeichen", "ß"} << QByteArray()
        << QByteArray(pageHead("windows-1252")).replace("–", "\x96") +
               "<p><img src=\"zeichen/\xDF.gif\" border =\"0\">\n" + pageFoot
        << 0;
    // The input holds three lines: a, whose carriage return is dropped, an empty one, which still
    // gives a line with its link, and b, which counts without a line end.
    QTest::newRow("lines from standard input")
        << QStringList{"--seite", "--link", "x"} << QByteArray("a\r\n\nb")
        << pageHead("utf-8") + composed("", "x", "a") + '\n' + composed("", "x", "") + '\n' +
               composed("", "x", "b") + '\n' + pageFoot
        << 0;
    // Empty input has no line at all, unlike an empty line, which would give a "<p>".
    QTest::newRow("no input, a page without lines")
        << QStringList{"--seite"} << QByteArray() << pageHead("utf-8") + pageFoot << 0;
    QTest::newRow("with text alternatives")
        << QStringList{"--seite", "--alt", "a"} << QByteArray()
        << pageHead("utf-8") + "<p><img src=\"a.gif\" alt=\"a\">\n" + pageFoot << 0;
    // The colour the folder was cast for, so the letters' edges blend into the page.
    const QByteArray creamHead =
        QByteArray(pageHead("utf-8"))
            .replace("<body>", "<body style=\"background-color: #fff8e7\">");
    QTest::newRow("page in the colour the pictures were cast for")
        << QStringList{"--seite", "--seitenfarbe", "#fff8e7", "--ordner", "zeichen", "Öl"}
        << QByteArray() << creamHead + composed("zeichen", "", "Öl") + '\n' + pageFoot << 0;
    // The name is matched in any case and its value is written out, so Navy becomes #000080.
    QTest::newRow("page colour by name, written in digits")
        << QStringList{"--seite", "--seitenfarbe", "Navy"} << QByteArray()
        << QByteArray(pageHead("utf-8"))
                   .replace("<body>", "<body style=\"background-color: #000080\">") +
               pageFoot
        << 0;
    // The last pair is the alpha. Read with the alpha first, the same digits would give #f8e7ff
    // instead of #fff8e7.
    QTest::newRow("page colour in capitals, with an opaque alpha")
        << QStringList{"--seite", "--seitenfarbe", "#FFF8E7FF"} << QByteArray()
        << creamHead + pageFoot << 0;
    // Code page 1252 has no 中. The line before it is already written and stays, the foot is
    // missing, and the status of 1 tells the caller that the page is incomplete.
    QTest::newRow("stops at a character it cannot set, the page unfinished")
        << QStringList{"--seite", "a", "中"} << QByteArray()
        << pageHead("utf-8") + composed("", "", "a") + '\n'
        << 1;
}

void TestPage::writesPage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    QFETCH(int, status);

    const ProgramRun result = run(arguments, input);
    // The output is compared before the status because a failed QCOMPARE ends the test, and a
    // differing page tells more than a differing number.
    QCOMPARE(result.out, out);
    QCOMPARE(result.status, status);
}

void TestPage::encodesAddresses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");

    // Left as they are, # would start a fragment, % an escape, and browsers read a backslash in a
    // web address as a slash.
    QTest::newRow("number sign, percent and backslash")
        << QStringList{"--ordner", "zeichen", "#%\\a"}
        << QByteArray("<p><img src=\"zeichen/%23.gif\" border =\"0\"><img src=\"zeichen/%25.gif\" "
                      "border =\"0\"><img src=\"zeichen/%5C.gif\" border =\"0\"><img "
                      "src=\"zeichen/a.gif\" border =\"0\">\n");
    QTest::newRow("what a checker refuses: brackets, braces, caret, backtick, less and greater")
        << QStringList{"[]{}^`<>"}
        << QByteArray("<p><img src=\"%5B.gif\"><img src=\"%5D.gif\"><img src=\"%7B.gif\"><img "
                      "src=\"%7D.gif\"><img src=\"%5E.gif\"><img src=\"%60.gif\"><img "
                      "src=\"%3C.gif\"><img src=\"%3E.gif\">\n");
    // The slash here is the name of a picture; unescaped it would look like one more folder.
    QTest::newRow("tab and slash")
        << QStringList{"--ordner", "z", "\t/"}
        << QByteArray("<p><img src=\"z/%09.gif\" border =\"0\"><img src=\"z/%2F.gif\" border "
                      "=\"0\">\n");
    // The question mark needs no escape because its picture is called quest.gif.
    QTest::newRow("named pictures, letters, digits and plain punctuation stay")
        << QStringList{"--ordner", "z", "A?ä9&:~"}
        << QByteArray("<p><img src=\"z/acap.gif\" border =\"0\"><img src=\"z/quest.gif\" border "
                      "=\"0\"><img src=\"z/auml.gif\" border =\"0\"><img src=\"z/9.gif\" border "
                      "=\"0\"><img src=\"z/&.gif\" border =\"0\"><img src=\"z/:.gif\" border "
                      "=\"0\"><img src=\"z/~.gif\" border =\"0\">\n");
    // The euro sign and the letters stay readable, but U+0081 is a control and is escaped by its
    // two UTF-8 bytes, C2 and 81.
    QTest::newRow("letters beyond ASCII stay, a control of code page 1252's gaps does not")
        << QStringList{"ßé€\u0081"}
        << QByteArray("<p><img src=\"ß.gif\"><img src=\"é.gif\"><img src=\"€.gif\"><img "
                      "src=\"%C2%81.gif\">\n");
    // Encoding concerns the addresses of pictures; the # of the link is the user's own and starts
    // a fragment there.
    QTest::newRow("folder encoded, link as it is")
        << QStringList{"--ordner", "a b<", "--link", "x#y", "#"}
        << QByteArray("<p><a href=x#y><img src=\"a%20b%3C/%23.gif\" border =\"0\"></a>\n");
    // In a plain folder name, %41 is three characters and not an escaped A, so its percent sign
    // becomes %25. Otherwise the browser would look for a folder with an A in it.
    QTest::newRow("folder with a number sign, a question mark and a percent sign")
        << QStringList{"--ordner", "z#1?2%41\\", "a"}
        << QByteArray("<p><img src=\"z%231%3F2%2541%5C/a.gif\" border =\"0\">\n");
    // A folder that is already a web address is treated the other way round: its %20 is an escape
    // and stays, as do the brackets around the host, while # is still encoded.
    QTest::newRow("web folder keeps its host and escapes")
        << QStringList{"--ordner", "http://[::1]:8080/mein%20ordner#x", "a"}
        << QByteArray("<p><img src=\"http://[::1]:8080/mein%20ordner%23x/a.gif\" border "
                      "=\"0\">\n");
    // The alternative is text for people, so it keeps #1 while the address beside it has %23.
    QTest::newRow("with text alternatives")
        << QStringList{"--alt", "--ordner", "z", "#1"}
        << QByteArray("<p><img src=\"z/%23.gif\" border =\"0\" alt=\"#1\"><img src=\"z/1.gif\" "
                      "border =\"0\" alt=\"\">\n");
    QTest::newRow("in code page 1252")
        << QStringList{"--cp1252", "ß%"}
        << QByteArray("<p><img src=\"\xDF.gif\"><img src=\"%25.gif\">\n");
    // Without pictures there is no address to encode, and the link is opened and closed around
    // nothing.
    QTest::newRow("empty text") << QStringList{"--link", "x", ""}
                                << QByteArray("<p><a href=x></a>\n");
}

void TestPage::encodesAddresses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);

    // The option is put in front here, so the rows list only what differs between them.
    const ProgramRun result = run(QStringList{"--kodieren"} + arguments);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, out);
}

void TestPage::encodesEveryCharacterAsItIsMeant()
{
    // Every character a text may hold: the controls but the tab have no picture and are
    // refused.
    QString text;
    // These are the same 224 characters as in keepsTheLineAroundTheAlternatives, the tab first.
    for (int byte = 1; byte < 256; ++byte) {
        if ((byte >= 0x20 && byte != 0x7F) || byte == '\t')
            text += codepage::toUnicode(std::string(1, char(byte)));
    }
    // The run without encoding is the reference: its addresses are the names that the encoded ones
    // must decode to.
    const ProgramRun plain = run({"--ordner", "zeichen"}, (text + u'\n').toUtf8());
    const ProgramRun encoded = run({"--kodieren", "--ordner", "zeichen"}, (text + u'\n').toUtf8());
    QCOMPARE(encoded.status, 0);

    // Each address holds only what a URL may hold as it is, and means the line's address:
    // decoded as a browser reads it, it is the same text.
    const QRegularExpression source(QStringLiteral("src=\"([^\"]*)\""));
    // A percent sign passes only with two capital hex digits after it, and a slash only after the
    // folder. Characters from U+00A0 on may stand as they are, so the controls U+0080 to U+009F
    // have to be escaped.
    const QRegularExpression allowed(QStringLiteral(
        "^zeichen/([-A-Za-z0-9._~!$&'()*+,;=:@]|%[0-9A-F]{2}|[\\x{A0}-\\x{FFFF}])*$"));
    QStringList plainSources;
    for (const auto &match : source.globalMatch(QString::fromUtf8(plain.out)))
        plainSources += match.captured(1);
    QStringList decodedSources;
    QString rest = QString::fromUtf8(encoded.out);
    for (const auto &match : source.globalMatch(rest)) {
        const QString address = match.captured(1);
        QVERIFY2(allowed.match(address).hasMatch(), qPrintable(address));
        // The escapes stand for UTF-8 bytes, so they are decoded as bytes first and read as text
        // afterwards: %C2%81 becomes the single character U+0081.
        decodedSources += QString::fromUtf8(QByteArray::fromPercentEncoding(address.toUtf8()));
    }
    QCOMPARE(decodedSources, plainSources);
    // Two empty lists would also be equal; the count makes sure that each of the 224 characters
    // gave an address.
    QCOMPARE(decodedSources.size(), text.size());
    // Around the addresses, the line is the window's.
    QCOMPARE(rest.replace(source, QStringLiteral("src=\"\"")),
             QString::fromUtf8(plain.out).replace(source, QStringLiteral("src=\"\"")));
}

// This main sets up a QCoreApplication and no window system, so the tests also run where there is
// no display.
QTEST_GUILESS_MAIN(TestPage)
#include "tst_page.moc"
