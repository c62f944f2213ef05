// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// ruvo-setzen --pruefen against a real web server on 127.0.0.1 that serves a folder cast
// by ruvo-giessen, and answers in some folders as servers in the wild do.

#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both program paths are string macros that the build must define. initTestCase() checks that this
// one can be run; the other one is proved by its exit status when it casts the folders.
const QString setzenProgram = QStringLiteral(RUVO_SETZEN);
const QString giessenProgram = QStringLiteral(RUVO_GIESSEN);

// The characters the cast folder holds; every other character's picture is missing.
const QString castCharacters = QStringLiteral("abcAÄäöüß éÉ€%");

// `variables` ("NAME=VALUE") are set for the run, on top of the test's own environment.
ProgramRun run(const QStringList &arguments, const QByteArray &input = {},
               const QString &workingDirectory = {}, const QStringList &variables = {})
{
    // Each call configures a new process and leaves it to finishProgram(), which feeds it the
    // input and gives back exit status, output and error output. The program has ended by then, so
    // a test may read the server's protocol straight after run() returns.
    QProcess process;
    process.setProgram(setzenProgram);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    // This copy is taken at each call, so the proxy variables that initTestCase() removes from the
    // test's own environment do not reach the program either.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the first "=" separates name and value, so a value may hold more of them: "A=b=c" sets
    // A to "b=c". A name that the environment already has gets the new value for this run alone.
    for (const QString &variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(environment);
    return finishProgram(process, input);
}

// What the server was asked, one "METHOD PATH RANGE" a request, sorted: the requests
// run in parallel, so their order says nothing.
QStringList sortedRequests(const QString &protocolFile)
{
    // A protocol that cannot be opened counts as no requests. init() deletes the file before each
    // row, so a run that asked for nothing may well leave none, and the tests for that case
    // compare with an empty list.
    QFile file(protocolFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The newline after the last request would otherwise give an empty entry. Sorting goes by
    // character code, so the expected lists must stand in that order too: "GET" before "HEAD",
    // "%C3%9F" before "%C3%A9", and "%" before letters.
    QStringList requests = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    requests.sort();
    return requests;
}

} // namespace

// Runs the program as a user would and judges it by exit status, output, error output and the
// requests the server noted. initTestCase() casts two folders and starts one server that all tests
// share; init() clears its protocol before each row. The tables hold "%1" and "%2" in place of
// ports, which are known only once the server runs, and the test functions fill them in.
class TestWebCheck : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test and cleanupTestCase() once after the last;
    // init() comes before every row of every table.
    void initTestCase();
    void cleanupTestCase();
    void init();

    // A slot whose name ends in "_data" fills the table for the slot of the same name without it,
    // so the two must be renamed together.
    void checksWebFolder_data();
    void checksWebFolder();
    void asksLikeABrowser_data();
    void asksLikeABrowser();
    void namesCharactersThatCannotShow_data();
    void namesCharactersThatCannotShow();
    void failsOnceForAServerItCannotAsk_data();
    void failsOnceForAServerItCannotAsk();
    void showsServerTextsVisibly_data();
    void showsServerTextsVisibly();
    void goesThroughProxiesAsCurl_data();
    void goesThroughProxiesAsCurl();
    void failsClearlyWithoutLibcurl_data();
    void failsClearlyWithoutLibcurl();

private:
    // "%1" stands for the server's address in the tables.
    QString withServer(QString text) const
    {
        // The text comes by value, so the table's own string stays as it is. With port 4000,
        // "%1/zeichen" becomes the server's address with that port and "/zeichen" after it. "%2"
        // is left for the caller. Every "%1" is taken, even the start of an encoding such as
        // "%1B", so no such text may pass through here.
        return text.replace(QStringLiteral("%1"),
                            QStringLiteral("http://127.0.0.1:%1").arg(m_port));
    }
    // The server writes this file, sortedRequests() reads it and init() deletes it; all three get
    // the path from here.
    QString protocolFile() const { return m_root.filePath(QStringLiteral("protokoll.txt")); }

    // The folder and all it holds go when this member is destroyed. It is declared before the
    // server process, so it is destroyed after it, and the server does not lose its folder while
    // the process object still lives.
    QTemporaryDir m_root;
    QProcess m_server;
    // Both ports stay 0 until initTestCase() has read them from the server's first line.
    int m_port = 0;
    // A port on which connections are refused, for the rows about servers and proxies that take
    // none.
    int m_closedPort = 0;
};

// The order matters: first the environment is cleared, then the folders are cast, then the server
// is started on the folder that holds them, and last its ports are read.
void TestWebCheck::initTestCase()
{
    QVERIFY(QFileInfo(setzenProgram).isExecutable());
    QVERIFY(m_root.isValid());
    // The check goes through a proxy the environment names; here it talks to the server.
    for (const char *proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                              "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        // This changes the environment of the test process, which run() copies for every child.
        // goesThroughProxiesAsCurl() sets single variables again, for one run each.
        qunsetenv(proxy);
    }

    // The first folder serves most rows. The second has an umlaut in its own name and holds a
    // single picture, for the row that checks how a folder's name gets into the address.
    for (const auto &[folder, characters] : {std::pair{QStringLiteral("zeichen"), castCharacters},
                                             {QStringLiteral("zö"), QStringLiteral("ä")}}) {
        const ProgramRun cast =
            runProgram(giessenProgram, {"--schrift", "DejaVu Sans", "--groesse", "16", "--ordner",
                                        m_root.filePath(folder), "--zeichen", characters});
        // A failed cast would make every later row report missing pictures, so it ends the test
        // here, with the casting program's own words.
        QVERIFY2(cast.status == 0, cast.err.constData());
    }

    // The server stops when its standard input ends, that is with this test, however
    // it ends; cleanupTestCase() stops it sooner.
    m_server.setProgram(QStringLiteral(PYTHON));
    // The server gets the temporary folder as its root, so "/zeichen" in an address is the folder
    // cast above.
    m_server.setArguments(
        {QStringLiteral(PICTURE_SERVER), m_root.path(), "--protokoll", protocolFile()});
    // The server's error output goes straight to that of the test, where it can be read when
    // something fails. Its standard output stays with this object, since the ports come that way.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start();
    QVERIFY(m_server.waitForStarted());
    // Waits for a whole line, not just for some bytes, so that readLine() cannot return half a
    // port number. The macro keeps the event loop running, through which the process object
    // receives its data. A server that says nothing fails the test after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine(), 20000);
    // The line has the form "4000 4001": first the port the server listens on, then the closed
    // one.
    const QList<QByteArray> ports = m_server.readLine().trimmed().split(' ');
    QCOMPARE(ports.size(), 2);
    // toInt() gives 0 for a word that is no number, which the check below catches together with a
    // real 0.
    m_port = ports[0].toInt();
    m_closedPort = ports[1].toInt();
    QVERIFY(m_port > 0 && m_closedPort > 0);
}

void TestWebCheck::cleanupTestCase()
{
    // Closing the channel ends the server's standard input, its signal to stop. It gets five
    // seconds for that before it is killed.
    m_server.closeWriteChannel();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        // Waits for the killed process to be gone; otherwise the process object would be destroyed
        // while its process still runs.
        m_server.waitForFinished();
    }
}

void TestWebCheck::init()
{
    // Without this a row would find the requests of earlier rows in the protocol. A file that is
    // not there makes remove() return false, which does not matter here.
    QFile::remove(protocolFile());
}

void TestWebCheck::checksWebFolder_data()
{
    // "%1" in a folder and in the lines is the server's address.
    QTest::addColumn<QString>("folder");
    // Each entry is handed over as an argument of its own, so a row can tell what happens across
    // text borders.
    QTest::addColumn<QStringList>("texts");
    // The whole standard output, compared exactly: a line for each finding, with a tab between the
    // address and the reason. An address without a reason means the picture is missing.
    QTest::addColumn<QString>("out");
    // In this table 0 means that every picture can be loaded, 3 that at least one cannot, and 1
    // that a text could not be set at all.
    QTest::addColumn<int>("status");
    // What comes on the error output before the summary; empty where the check runs to its end.
    QTest::addColumn<QString>("message");

    QTest::newRow("present, with umlauts, sharp s, E acute and euro")
        << "%1/zeichen" << QStringList{"Aab", "ÄäöüßéÉ€ c"} << "" << 0 << "";
    // Over both texts the characters come as x, a, y, y, z, x. "a" is in the folder, and the
    // second "y" and "x" are already reported, which leaves x, y, z.
    QTest::newRow("missing in order of first use, each once")
        << "%1/zeichen" << QStringList{"xay", "yzx"}
        << "%1/zeichen/x.gif\n%1/zeichen/y.gif\n%1/zeichen/z.gif\n"
        << 3 << "";
    QTest::newRow("umlaut in the folder") << "%1/zö" << QStringList{"ä"} << "" << 0 << "";
    QTest::newRow("gone (410) is missing") << "%1/weg" << QStringList{"a"} << "%1/weg/a.gif\n"
                                           << 3 << "";
    // Two pictures give two lines: a refusal counts for the picture, not for the server, so the
    // check goes on. Compare the answers 429 and 503 in failsOnceForAServerItCannotAsk(), which
    // end the run.
    QTest::newRow("forbidden (403) is refused")
        << "%1/verweigert" << QStringList{"ab"}
        << "%1/verweigert/a.gif\tvom Server verweigert: 403 Forbidden\n"
           "%1/verweigert/b.gif\tvom Server verweigert: 403 Forbidden\n"
        << 3 << "";
    QTest::newRow("password asked (401) is refused")
        << "%1/geschuetzt" << QStringList{"a"}
        << "%1/geschuetzt/a.gif\tvom Server verweigert: 401 Unauthorized\n"
        << 3 << "";
    QTest::newRow("server error (500) is refused")
        << "%1/kaputt" << QStringList{"a"}
        << "%1/kaputt/a.gif\tvom Server verweigert: 500 Internal Server Error\n"
        << 3 << "";
    // Findings of different kinds share one list in order of use: "a" comes with a reason, "x" is
    // plainly missing.
    QTest::newRow("wrong type")
        << "%1/falsch" << QStringList{"ax"}
        << "%1/falsch/a.gif\tkein GIF, sondern „text/html“\n%1/falsch/x.gif\n"
        << 3 << "";
    // Only "q" is reported, so "a" and "b" were found by the second request; a refused HEAD alone
    // is no finding.
    QTest::newRow("HEAD refused, asked again by GET")
        << "%1/kopflos" << QStringList{"aqb"} << "%1/kopflos/q.gif\n"
        << 3 << "";
    // A redirect that ends at a picture is reported but keeps the status at 0. The target is shown
    // readably, with "ß" and not its percent-encoding.
    QTest::newRow("redirected, says where it ended")
        << "%1/umgeleitet" << QStringList{"aß"}
        << "%1/umgeleitet/a.gif\tumgeleitet nach „%1/zeichen/a.gif“\n"
           "%1/umgeleitet/ß.gif\tumgeleitet nach „%1/zeichen/ß.gif“\n"
        << 0 << "";
    QTest::newRow("redirected to a missing picture")
        << "%1/umgeleitet" << QStringList{"q"}
        << "%1/umgeleitet/q.gif\tfehlt (umgeleitet nach „%1/zeichen/q.gif“)\n"
        << 3 << "";
    // The loop is recognised as such, with a message of its own, and not just by running into the
    // limit on redirects.
    QTest::newRow("redirect loop")
        << "%1/kreis" << QStringList{"a"}
        << "%1/kreis/a.gif\tUmleitung im Kreis: führt wieder nach „%1/kreis/a.gif“\n"
        << 3 << "";
    // The path changes with every redirect, so no address comes twice and only the limit of 20 can
    // end it. The message names the last target.
    QTest::newRow("redirects without end")
        << "%1/kette" << QStringList{"a"}
        << "%1/kette/a.gif\tmehr als 20 Umleitungen, zuletzt nach "
           "„%1/kette/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/a.gif“\n"
        << 3 << "";
    // A chain within the limit is treated like a single redirect: one line naming the final
    // address, and status 0.
    QTest::newRow("redirects up to twenty, as browsers follow")
        << "%1/kette15" << QStringList{"a"}
        << "%1/kette15/a.gif\tumgeleitet nach „%1/zeichen/a.gif“\n"
        << 0 << "";
    // For this target and the two after it the check stops at the redirect and quotes the target
    // whole. The picture counts as one that cannot be loaded, hence status 3.
    QTest::newRow("redirect to a file address, said where")
        << "%1/nachdatei" << QStringList{"a"}
        << "%1/nachdatei/a.gif\tUmleitung nach „file:///zeichen/a.gif“: dorthin folgt ihr kein "
           "Browser für ein Bild\n"
        << 3 << "";
    QTest::newRow("redirect to FTP, said where")
        << "%1/nachftp" << QStringList{"a"}
        << "%1/nachftp/a.gif\tUmleitung nach „ftp://127.0.0.1/zeichen/a.gif“: dorthin folgt ihr "
           "kein Browser für ein Bild\n"
        << 3 << "";
    QTest::newRow("redirect to a data address, said where")
        << "%1/nachdata" << QStringList{"a"}
        << "%1/nachdata/a.gif\tUmleitung nach „data:image/gif;base64,R0lGODlhAQABAAAAACw=“: "
           "dorthin folgt ihr kein Browser für ein Bild\n"
        << 3 << "";
    // An empty target cannot be quoted, so the line gives the status line of the answer instead.
    QTest::newRow("redirect with an empty location")
        << "%1/leer" << QStringList{"a"}
        << "%1/leer/a.gif\tUmleitung ohne Ziel: 301 Moved Permanently\n"
        << 3 << "";
    // A refused connection behind a redirect concerns this one picture: it stands in the output
    // with status 3. Where the folder's own server refuses, the run ends with status 2 and no
    // output.
    QTest::newRow("redirect to a port that refuses, named there")
        << "%1/nachzu" << QStringList{"a"}
        << "%1/nachzu/a.gif\tumgeleitet nach „http://127.0.0.1:%2/zeichen/a.gif“, doch dort: Der "
           "Webserver „http://127.0.0.1:%2“ nimmt keine Verbindung an\n"
        << 3 << "";
    // The body never ends, so the run finishes only if the check stops reading by itself. Both
    // pictures count as found.
    QTest::newRow("HEAD refused, then a body without end: the first byte is enough")
        << "%1/endlos" << QStringList{"ab"} << "" << 0 << "";
    // The answers come slowly but completely, so they are judged as usual: "a" is found and "q" is
    // missing.
    QTest::newRow("status and headers a byte at a time")
        << "%1/langsam" << QStringList{"aq"} << "%1/langsam/q.gif\n"
        << 3 << "";
    // This limit is on all header lines together; the next row meets the smaller limit on a single
    // line. Both are reported for the picture, with status 3.
    QTest::newRow("headers without end")
        << "%1/kopfflut" << QStringList{"a"}
        << "%1/kopfflut/a.gif\tdie Antwort hat Kopfzeilen ohne Ende (mehr als 256 KB)\n"
        << 3 << "";
    QTest::newRow("a header of a megabyte")
        << "%1/grosskopf" << QStringList{"a"}
        << "%1/grosskopf/a.gif\teine Kopfzeile der Antwort ist länger als 100 KB\n"
        << 3 << "";
    // The warning comes from the character itself, the second line from the server's answer; the
    // warning alone would leave the status at 0.
    QTest::newRow("percent sign refused by a strict server, with its answer")
        << "%1/streng" << QStringList{"a%"}
        << "Warnung zu „%“ (U+0025): strenge Webserver lehnen ein „%“ ohne zwei Hexziffern ab\n"
           "%1/streng/%.gif\tvom Server verweigert: 400 Bad Request\n"
        << 3 << "";
    // Sent as "%25" the sign is a valid encoding, so both the warning and the refusal disappear.
    QTest::newRow("percent sign encoded reaches the strict server")
        << "%1/streng" << QStringList{"--kodieren", "a%"} << "" << 0 << "";
    // The program puts its own slash between folder and name and does not remove the one given, so
    // the reported address is the one a page would hold.
    QTest::newRow("folder ending in a slash keeps the doubled slash")
        << "%1/zeichen/" << QStringList{"q"} << "%1/zeichen//q.gif\n"
        << 3 << "";
    // "x" is checked and reported, the second text ends the run, and "y" is never looked at. The
    // message counts texts and columns from 1.
    QTest::newRow("stops at a character it cannot set, after checking the texts before")
        << "%1/zeichen" << QStringList{"x", "中", "y"} << "%1/zeichen/x.gif\n"
        << 1
        << "ruvo-setzen: Text-Argument 2, Spalte 1: „中“ (U+4E2D) gibt es in Codepage 1252 "
           "nicht.\n";
}

void TestWebCheck::checksWebFolder()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, texts);
    QFETCH(QString, out);
    QFETCH(int, status);
    QFETCH(QString, message);

    const ProgramRun result = run(QStringList{"--pruefen", "--ordner", withServer(folder)} + texts);
    // Splits the error output into the summary and what stands before it, so that each can be
    // checked by itself.
    const CheckErrors errors = checkErrors(result.err);
    QCOMPARE(errors.before, message);
    // A summary belongs to a check that ran to its end, so it must be there for 0 and 3 and absent
    // for every other status, such as 1 in the last row.
    QCOMPARE(errors.summary.isEmpty(), status != 0 && status != 3);
    // withServer() fills in "%1", then "%2" gets the closed port. An expected line with an
    // encoding such as "%23" would be spoilt by this second step and cannot stand in this table.
    QCOMPARE(QString::fromUtf8(result.out),
             withServer(out).replace(QStringLiteral("%2"), QString::number(m_closedPort)));
    QCOMPARE(result.status, status);
}

void TestWebCheck::asksLikeABrowser_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    // The third word of a request is its range, or "-" where none was asked for.
    QTest::addColumn<QStringList>("requests");

    // The path goes as UTF-8, percent-encoded, as a browser sends it from a page in any
    // encoding; a picture no browser loads is not asked for.
    const QStringList encoded = {"HEAD /zeichen/%C3%9F.gif -", "HEAD /zeichen/%C3%A9.gif -",
                                 "HEAD /zeichen/%E2%82%AC.gif -", "HEAD /zeichen/a.gif -"};
    // "é" and "a" come again in the second text and are not asked for again. The four characters
    // of the third text cause no request at all, so four requests remain.
    QTest::newRow("each picture once, by HEAD, the path in UTF-8")
        << QStringList{"aß€é", "éa", "#/\\\t"} << QByteArray() << encoded;
    // The option changes the encoding of the program's output, but the requests stay the same as
    // in the row before.
    QTest::newRow("the same from code page 1252 output")
        << QStringList{"--cp1252", "aß€é"} << QByteArray() << encoded;
    // Without a text argument the program reads standard input. Neither CR LF nor LF may turn up
    // as a character to ask for.
    QTest::newRow("texts from standard input")
        << QStringList{} << QByteArray("a\r\nß\n€é") << encoded;
    QTest::newRow("percent sign asked as it stands, as a browser asks")
        << QStringList{"%"} << QByteArray() << QStringList{"HEAD /zeichen/%.gif -"};
    // Encoding makes "#", the backslash and the tab loadable: the tab, code 9, is asked for as
    // "%09". "ä" goes by its name, "auml", which sorts behind all the percent signs.
    QTest::newRow("encoded, every character that can show is asked for")
        << QStringList{"--kodieren", "#\\\t%<ä"} << QByteArray()
        << QStringList{"HEAD /zeichen/%09.gif -", "HEAD /zeichen/%23.gif -",
                       "HEAD /zeichen/%25.gif -", "HEAD /zeichen/%3C.gif -",
                       "HEAD /zeichen/%5C.gif -", "HEAD /zeichen/auml.gif -"};
    // HEAD is sent first, but GET sorts before it. "bytes=0-0" asks for the first byte alone.
    QTest::newRow("GET of the first byte where HEAD is refused")
        << QStringList{"--ordner", "%1/kopflos", "a"} << QByteArray()
        << QStringList{"GET /kopflos/a.gif bytes=0-0", "HEAD /kopflos/a.gif -"};
}

void TestWebCheck::asksLikeABrowser()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, requests);

    // Every row starts with this folder. One that gives "--ordner" again relies on the later one
    // counting: its list holds requests to that folder only.
    QStringList call = {"--pruefen", "--ordner", withServer(QStringLiteral("%1/zeichen"))};
    for (const QString &argument : arguments)
        call += withServer(argument);
    const ProgramRun result = run(call, input);
    // Missing pictures do not matter here, but another status would mean that the check did not
    // run to its end, and then the list of requests would prove little.
    QVERIFY(result.status == 0 || result.status == 3);
    // Comparing the whole list also shows that nothing was asked twice or needlessly.
    QCOMPARE(sortedRequests(protocolFile()), requests);
}

void TestWebCheck::namesCharactersThatCannotShow_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("status");

    const QString hash =
        "„#“ (U+0023) kann kein Browser zeigen: der Browser liest alles ab „#“ als "
        "Sprungmarke und lädt den Ordner\n";
    const QString slash =
        "„/“ (U+002F) kann kein Browser zeigen: kein Dateiname kann „/“ enthalten\n";
    const QString backslash =
        "„\\“ (U+005C) kann kein Browser zeigen: der Browser liest „\\“ in Adressen als „/“\n";
    // A tab has no visible form, so this line names it by its code point only, where the others
    // quote the character first.
    const QString tab = "U+0009 kann kein Browser zeigen: der Browser streicht Tabulatoren und "
                        "Zeilenumbrüche aus Adressen\n";
    const QString percent =
        "Warnung zu „%“ (U+0025): strenge Webserver lehnen ein „%“ ohne zwei Hexziffern ab\n";

    // The same lines from a check of the folder on this machine and on the server.
    for (const QString &folder : {QStringLiteral("zeichen"), QStringLiteral("%1/zeichen")}) {
        // Goes into the row names, so that the two passes of the loop do not give the same name
        // twice.
        const char *where = folder == u"zeichen" ? "on this machine" : "on the web";
        // In order of first use: "#", then "q", which is missing, then tab, slash and backslash.
        // The second "#" adds nothing.
        QTest::addRow("never loads, once each, among missing pictures, %s", where)
            << folder << QStringList{"a#q", "\t/#\\"}
            << hash + folder + "/q.gif\n" + tab + slash + backslash << 3;
        // "a" and "b" are both in the folder, so the "#" alone brings status 3.
        QTest::addRow("never loads, though nothing is missing, %s", where)
            << folder << QStringList{"a#b"} << hash << 3;
        QTest::addRow("percent sign warns and keeps the status, %s", where)
            << folder << QStringList{"a%"} << percent << 0;
        // Encoded, "#" and the backslash are ordinary names, and simply missing from the folder.
        // "%" is there and needs no warning any more. "/" stays impossible, since no file name can
        // hold it.
        QTest::addRow("encoded, only the slash never loads, %s", where)
            << folder << QStringList{"--kodieren", "a#/%\\"}
            << folder + "/%23.gif\n" + slash + folder + "/%5C.gif\n"
            << 3;
    }
}

void TestWebCheck::namesCharactersThatCannotShow()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, texts);
    QFETCH(QString, out);
    QFETCH(int, status);

    // The relative folder "zeichen" is found because the program runs in the temporary folder; a
    // web address does not depend on that.
    const ProgramRun result =
        run(QStringList{"--pruefen", "--ordner", withServer(folder)} + texts, {}, m_root.path());
    const CheckErrors errors = checkErrors(result.err);
    QCOMPARE(errors.before, QString());
    QVERIFY(!errors.summary.isEmpty());
    // Only "%1" may be filled in here: the expected lines hold "%23", whose start would be taken
    // for the closed port.
    QCOMPARE(QString::fromUtf8(result.out), withServer(out));
    QCOMPARE(result.status, status);
}

void TestWebCheck::failsOnceForAServerItCannotAsk_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The message without the program's name. One that ends in a newline is the whole message, any
    // other only its beginning. "%1" and "%2" are bare port numbers in this table, not whole
    // addresses.
    QTest::addColumn<QString>("message");

    // Many pictures, so that a failure of each would show as many messages.
    const QString many = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QTest::newRow("connection refused")
        << QStringList{"--ordner", "http://127.0.0.1:%2/zeichen", many}
        << "Der Webserver „http://127.0.0.1:%2“ nimmt keine Verbindung an.\n";
    // A TLS connection is tried on the port that speaks plain HTTP. What follows "libcurl: " is
    // the library's own wording, so the expected text stops there.
    QTest::newRow("TLS with a server that speaks none")
        << QStringList{"--ordner", "https://127.0.0.1:%1/zeichen", many}
        << "Die verschlüsselte Verbindung (TLS) zu „https://127.0.0.1:%1“ scheitert (libcurl: ";
    // Stops before the number of missing answers; the two rows below check number and grammar,
    // singular for one and plural for seven.
    QTest::newRow("no answer within the time limit")
        << QStringList{"--zeitlimit", "0,5", "--ordner", "http://127.0.0.1:%1/schweigt", many}
        << "Der Webserver „http://127.0.0.1:%1“ antwortet nicht: nach 0,5 s ";
    QTest::newRow("no answer for one picture")
        << QStringList{"--zeitlimit", "0,5", "--ordner", "http://127.0.0.1:%1/schweigt", "a"}
        << "Der Webserver „http://127.0.0.1:%1“ antwortet nicht: nach 0,5 s fehlt noch 1 "
           "Antwort.\n";
    QTest::newRow("no answer for seven pictures")
        << QStringList{"--zeitlimit", "0,5", "--ordner", "http://127.0.0.1:%1/schweigt", "abcdefg"}
        << "Der Webserver „http://127.0.0.1:%1“ antwortet nicht: nach 0,5 s fehlen noch 7 "
           "Antworten.\n";
    // Some of the answer has arrived, so the message says that the server is too slow, not that it
    // is silent, and names the picture it was asked for.
    QTest::newRow("headers dripping in beyond the time limit")
        << QStringList{"--zeitlimit", "0,5", "--ordner", "http://127.0.0.1:%1/kopfzeilen", "a"}
        << "Der Webserver „http://127.0.0.1:%1“ antwortet zu langsam: nach 0,5 s fehlt noch 1 "
           "Antwort; auf „http://127.0.0.1:%1/kopfzeilen/a.gif“ schickt er noch immer Kopfzeilen";
    QTest::newRow("connection closed in the middle of the headers")
        << QStringList{"--ordner", "http://127.0.0.1:%1/abgebrochen", "a"}
        << "Der Webserver „http://127.0.0.1:%1“ bricht die Verbindung ab.\n";
    // An answer that puts off the asker concerns all pictures alike, so it ends the run with
    // status 2 instead of being listed for one picture.
    QTest::newRow("too many requests, with when to come back")
        << QStringList{"--ordner", "http://127.0.0.1:%1/voll", "a"}
        << "Der Webserver „http://127.0.0.1:%1“ lässt sich jetzt nicht fragen: er antwortet „429 "
           "Too Many Requests“ auf „http://127.0.0.1:%1/voll/a.gif“ und will erst nach „120“ "
           "wieder gefragt werden (Retry-After).\n";
    QTest::newRow("unavailable for a while")
        << QStringList{"--ordner", "http://127.0.0.1:%1/pause", "a"}
        << "Der Webserver „http://127.0.0.1:%1“ lässt sich jetzt nicht fragen: er antwortet „503 "
           "Service Unavailable“ auf „http://127.0.0.1:%1/pause/a.gif“ und will erst nach „30“ "
           "wieder gefragt werden (Retry-After).\n";
    // 99999 is above 65535, the highest port number. This row and the ones after it are turned
    // down for the address alone.
    QTest::newRow("port out of range")
        << QStringList{"--ordner", "http://127.0.0.1:99999/zeichen", "a"}
        << "Die Webadresse „http://127.0.0.1:99999/zeichen“ nennt keinen gültigen Port (1 bis "
           "65535).\n";
    // The port is valid and only the host before the colon is absent, so the message must name the
    // host as the problem.
    QTest::newRow("no host")
        << QStringList{"--ordner", "http://:%1/zeichen", "a"}
        << "Die Webadresse „http://:%1/zeichen“ nennt keinen gültigen Rechner.\n";
    // Not the picture's name taken for the host.
    QTest::newRow("nothing after the scheme")
        << QStringList{"--ordner", "https://", "a"}
        << "Die Webadresse „https://“ nennt keinen gültigen Rechner.\n";
    QTest::newRow("a path without a host")
        << QStringList{"--ordner", "http:///zeichen", "a"}
        << "Die Webadresse „http:///zeichen“ nennt keinen gültigen Rechner.\n";
    QTest::newRow("other scheme")
        << QStringList{"--ordner", "ftp://127.0.0.1/zeichen", "a"}
        << "--pruefen prüft Ordner auf diesem Rechner und Webordner mit http:// oder https://; "
           "„ftp://127.0.0.1/zeichen“ ist keins von beiden.\n";
    QTest::newRow("address from the server's root without a scheme")
        << QStringList{"--ordner", "//127.0.0.1/zeichen", "a"}
        << "--pruefen prüft Ordner auf diesem Rechner und Webordner mit http:// oder https://; "
           "„//127.0.0.1/zeichen“ ist keins von beiden.\n";
}

void TestWebCheck::failsOnceForAServerItCannotAsk()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    QStringList call = {"--pruefen"};
    for (const QString &argument : arguments) {
        // replace() changes the string it is called on, and the argument is constant, so a copy is
        // needed. With port 4000, "%1/voll" becomes "4000/voll".
        call += QString(argument)
                    .replace(QStringLiteral("%1"), QString::number(m_port))
                    .replace(QStringLiteral("%2"), QString::number(m_closedPort));
    }
    const QString expected = QStringLiteral("ruvo-setzen: ") +
                             QString(message)
                                 .replace(QStringLiteral("%1"), QString::number(m_port))
                                 .replace(QStringLiteral("%2"), QString::number(m_closedPort));
    const ProgramRun result = run(call);
    const QString err = QString::fromUtf8(result.err);
    // One message: where the problem's own words follow, the start is enough.
    QVERIFY2(expected.endsWith(u'\n') ? err == expected : err.startsWith(expected),
             qPrintable(err));
    // The single newline shows that many pictures give one message, and that the part not compared
    // word for word does not run over further lines.
    QCOMPARE(err.count(u'\n'), 1);
    QCOMPARE(result.out, QByteArray());
    // Status 2 means that the server could not be asked. The empty output keeps pictures of which
    // nothing is known from being reported as missing.
    QCOMPARE(result.status, 2);
}

void TestWebCheck::showsServerTextsVisibly_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("carrier"); // the part of the message that carries the text
    // Each row has the server put the same control sequences into another part of its answer, one
    // that a message of the program then quotes.
    QTest::newRow("reason phrase") << "escgrund"
                                   << "403 Verboten ";
    QTest::newRow("Retry-After") << "escwarten"
                                 << "nach „120";
    QTest::newRow("Location") << "escziel"
                              << "ftp://127.0.0.1/";
    QTest::newRow("Content-Type") << "esctyp"
                                  << "text/html";
}

void TestWebCheck::showsServerTextsVisibly()
{
    QFETCH(QString, folder);
    QFETCH(QString, carrier);
    // Here "%1" and "%2" belong to arg(): the port first, then the folder.
    const ProgramRun result =
        run({"--pruefen", "--ordner",
             QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(folder), "a"});
    // Some rows report on standard output, others on the error output, so both are searched. The
    // expected text holds each control character as four visible ones, a backslash, "x" and two
    // digits.
    const QByteArray said = result.out + result.err;
    // The escapes as text, and not one control byte but the lines' own tabs and ends.
    QVERIFY2(said.contains(carrier.toUtf8() + "\\x1B]0;gekapert\\x07\\x1B[31mrot\\x1B[2J"),
             said.constData());
    // The cast matters where char is signed: "„" begins with byte 0xE2, which would count as -30
    // and fail as if it were a control character.
    for (const char byte : said)
        QVERIFY2(static_cast<unsigned char>(byte) >= 0x20 || byte == '\n' || byte == '\t',
                 said.constData());
    // The status differs between rows, 3 for a finding and 2 for a server that cannot be asked,
    // but none of these answers may pass as success.
    QVERIFY(result.status != 0);
}

void TestWebCheck::goesThroughProxiesAsCurl_data()
{
    // "%1" is the picture server's port, "%2" a closed one. The picture server answers a
    // proxy's request for its own pictures too, and notes the whole address then.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("requests");

    // A client asks a server for a path but a proxy for the whole address, so the noted request
    // tells which way the picture was asked for.
    const QStringList direct = {"HEAD /zeichen/a.gif -"};
    const QStringList proxied = {"HEAD http://127.0.0.1:%1/zeichen/a.gif -"};
    QTest::newRow("http_proxy") << QStringList{"http_proxy=http://127.0.0.1:%1"} << 0 << ""
                                << proxied;
    QTest::newRow("http_proxy without a scheme")
        << QStringList{"http_proxy=127.0.0.1:%1"} << 0 << "" << proxied;
    QTest::newRow("all_proxy") << QStringList{"all_proxy=127.0.0.1:%1"} << 0 << "" << proxied;
    // A proxy that refuses ends the run like a server that refuses, but the message must not blame
    // the server. The empty list shows that the check did not go round the proxy.
    QTest::newRow("a proxy that refuses is named as the proxy")
        << QStringList{"http_proxy=http://127.0.0.1:%2"} << 2
        << "ruvo-setzen: Der Proxy „http://127.0.0.1:%2“ nimmt keine Verbindung an.\n"
        << QStringList{};
    // The proxy is named just as the variable gives it, here without a scheme.
    QTest::newRow("all_proxy that refuses is named as the proxy")
        << QStringList{"ALL_PROXY=127.0.0.1:%2"} << 2
        << "ruvo-setzen: Der Proxy „127.0.0.1:%2“ nimmt keine Verbindung an.\n"
        << QStringList{};
    // Here and in the rows below the proxy variable points to the closed port. Using it would fail
    // with status 2, so success and a direct request prove that it was passed over.
    QTest::newRow("no_proxy star asks the server itself")
        << QStringList{"http_proxy=127.0.0.1:%2", "no_proxy=*"} << 0 << "" << direct;
    // The host is the second entry of the list, so the list must be taken apart at its comma.
    QTest::newRow("NO_PROXY in capitals names the host")
        << QStringList{"http_proxy=127.0.0.1:%2", "NO_PROXY=example.org,127.0.0.1"} << 0 << ""
        << direct;
    QTest::newRow("HTTP_PROXY in capitals is not taken, as curl does not")
        << QStringList{"HTTP_PROXY=127.0.0.1:%2"} << 0 << "" << direct;
    QTest::newRow("https_proxy is not for http addresses")
        << QStringList{"https_proxy=127.0.0.1:%2"} << 0 << "" << direct;
}

void TestWebCheck::goesThroughProxiesAsCurl()
{
    QFETCH(QStringList, environment);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QStringList, requests);

    // Fills in bare port numbers; withServer() would put a whole address there.
    const auto ports = [this](QString text) {
        return text.replace(QStringLiteral("%1"), QString::number(m_port))
            .replace(QStringLiteral("%2"), QString::number(m_closedPort));
    };
    QStringList variables;
    for (const QString &variable : environment)
        variables += ports(variable);
    // The two empty arguments stand for no input and no special working directory.
    const ProgramRun result =
        run({"--pruefen", "--ordner", withServer(QStringLiteral("%1/zeichen")), "a"}, {}, {},
            variables);
    // Holds the proxy's error in the rows with status 2 and must be empty in all others.
    QCOMPARE(checkErrors(result.err).before, ports(message));
    QCOMPARE(result.status, status);
    QStringList expected;
    for (const QString &request : requests)
        expected += ports(request);
    QCOMPARE(sortedRequests(protocolFile()), expected);
}

void TestWebCheck::failsClearlyWithoutLibcurl_data()
{
    // The folder the system's loader searches first for the libcurl.so.4 of the check.
    QTest::addColumn<QString>("libraryFolder");
    QTest::addColumn<QString>("message");

    // The path is part of the expected message, so it is built from the temporary folder, which
    // exists before any table is filled.
    const QString noLibrary = m_root.filePath(QStringLiteral("keine-bibliothek"));
    // What follows the last colon is the loader's own wording, so the text ends without a newline
    // and only the beginning is compared.
    QTest::newRow("a libcurl.so.4 that is no library")
        << noLibrary
        << "ruvo-setzen: Die Prüfung im Web braucht die Bibliothek libcurl, doch „libcurl.so.4“ "
           "lässt sich nicht laden: " +
               noLibrary + "/libcurl.so.4: ";
    // This library loads, so the check gets one step further and fails at the first function it
    // looks for. The folder comes from the build.
    QTest::newRow("a libcurl.so.4 without curl's functions")
        << QStringLiteral(CURL_WITHOUT_FUNCTIONS)
        << "ruvo-setzen: Die Prüfung im Web braucht die Bibliothek libcurl ab Version 7.84, doch "
           "in „libcurl.so.4“ fehlt die Funktion curl_global_init.\n";
}

void TestWebCheck::failsClearlyWithoutLibcurl()
{
    QFETCH(QString, libraryFolder);
    QFETCH(QString, message);

    QVERIFY(QDir().mkpath(libraryFolder));
    // An empty file, unless the build put a library there.
    const QString library = libraryFolder + QStringLiteral("/libcurl.so.4");
    // Opening the file for writing creates it with no content, which is enough for a file that is
    // no library. It is closed at the end of this block, before the program starts. The library
    // that the build provides is left alone.
    if (!QFileInfo::exists(library)) {
        QFile empty(library);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    // The variable takes the place of an inherited one, for this child only; the server and the
    // other tests keep the normal libcurl.
    const ProgramRun result =
        run({"--pruefen", "--ordner", withServer(QStringLiteral("%1/zeichen")), "abc"}, {}, {},
            {QStringLiteral("LD_LIBRARY_PATH=") + libraryFolder});
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(message.endsWith(u'\n') ? err == message : err.startsWith(message), qPrintable(err));
    QCOMPARE(err.count(u'\n'), 1);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.status, 2);
    // The check must fail before it asks for anything, so the protocol stays empty.
    QCOMPARE(sortedRequests(protocolFile()), QStringList());
}

// The test needs an event loop for the server process but no window, so it runs without a display.
QTEST_GUILESS_MAIN(TestWebCheck)
#include "tst_webcheck.moc"
