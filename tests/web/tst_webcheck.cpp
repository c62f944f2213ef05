// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// ruvo-setzen --pruefen against a real web server on 127.0.0.1 that serves a folder cast
// by ruvo-giessen, and answers in some folders as servers in the wild do.

#include "programrun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString setzenProgram = QStringLiteral(RUVO_SETZEN);
const QString giessenProgram = QStringLiteral(RUVO_GIESSEN);

// The characters the cast folder holds; every other character's picture is missing.
const QString castCharacters = QStringLiteral("abcAÄäöüß éÉ€%");

// Under the leak checker, the web check's runs leave its leaks unreported: when Qt's
// network manager ends, it stops its network thread at once, and calls the last replies
// queued there, such as the deletion of a redirect's connection, are dropped with what
// they were to delete. That happens inside Qt, now and then, on a busy machine; reported,
// it would fail the comparison of standard error. The leak checker still runs on every
// other test of the program, and the address and undefined-behaviour checks run here too.
ProgramRun run(const QStringList &arguments, const QByteArray &input = {},
               const QString &workingDirectory = {})
{
    QProcess process;
    process.setProgram(setzenProgram);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(QStringLiteral("ASAN_OPTIONS"))) {
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":detect_leaks=0"));
        process.setProcessEnvironment(environment);
    }
    return finishProgram(process, input);
}

// What the server was asked, one "METHOD PATH RANGE" a request, sorted: the requests
// run in parallel, so their order says nothing.
QStringList sortedRequests(const QString &protocolFile)
{
    QFile file(protocolFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList requests = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    requests.sort();
    return requests;
}

} // namespace

class TestWebCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void checksWebFolder_data();
    void checksWebFolder();
    void asksLikeABrowser_data();
    void asksLikeABrowser();
    void namesCharactersThatCannotShow_data();
    void namesCharactersThatCannotShow();
    void failsOnceForAServerItCannotAsk_data();
    void failsOnceForAServerItCannotAsk();

private:
    // "%1" stands for the server's address in the tables.
    QString withServer(QString text) const
    {
        return text.replace(QStringLiteral("%1"),
                            QStringLiteral("http://127.0.0.1:%1").arg(m_port));
    }
    QString protocolFile() const { return m_root.filePath(QStringLiteral("protokoll.txt")); }

    QTemporaryDir m_root;
    QProcess m_server;
    int m_port = 0;
    int m_closedPort = 0;
};

void TestWebCheck::initTestCase()
{
    QVERIFY(QFileInfo(setzenProgram).isExecutable());
    QVERIFY(m_root.isValid());
    // The check goes through a proxy the environment names; here it talks to the server.
    for (const char *proxy :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        qunsetenv(proxy);
    }

    for (const auto &[folder, characters] : {std::pair{QStringLiteral("zeichen"), castCharacters},
                                             {QStringLiteral("zö"), QStringLiteral("ä")}}) {
        const ProgramRun cast =
            runProgram(giessenProgram, {"--schrift", "DejaVu Sans", "--groesse", "16", "--ordner",
                                        m_root.filePath(folder), "--zeichen", characters});
        QVERIFY2(cast.status == 0, cast.err.constData());
    }

    // The server stops when its standard input ends, that is with this test, however
    // it ends; cleanupTestCase() stops it sooner.
    m_server.setProgram(QStringLiteral(PYTHON));
    m_server.setArguments(
        {QStringLiteral(PICTURE_SERVER), m_root.path(), "--protokoll", protocolFile()});
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start();
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine(), 20000);
    const QList<QByteArray> ports = m_server.readLine().trimmed().split(' ');
    QCOMPARE(ports.size(), 2);
    m_port = ports[0].toInt();
    m_closedPort = ports[1].toInt();
    QVERIFY(m_port > 0 && m_closedPort > 0);
}

void TestWebCheck::cleanupTestCase()
{
    m_server.closeWriteChannel();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

void TestWebCheck::init()
{
    QFile::remove(protocolFile());
}

void TestWebCheck::checksWebFolder_data()
{
    // "%1" in a folder and in the lines is the server's address.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("present, with umlauts, sharp s, E acute and euro")
        << "%1/zeichen" << QStringList{"Aab", "ÄäöüßéÉ€ c"} << "" << 0 << "";
    QTest::newRow("missing in order of first use, each once")
        << "%1/zeichen" << QStringList{"xay", "yzx"}
        << "%1/zeichen/x.gif\n%1/zeichen/y.gif\n%1/zeichen/z.gif\n"
        << 3 << "";
    QTest::newRow("umlaut in the folder") << "%1/zö" << QStringList{"ä"} << "" << 0 << "";
    QTest::newRow("gone (410) is missing") << "%1/weg" << QStringList{"a"} << "%1/weg/a.gif\n"
                                           << 3 << "";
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
    QTest::newRow("wrong type")
        << "%1/falsch" << QStringList{"ax"}
        << "%1/falsch/a.gif\tkein GIF, sondern „text/html“\n%1/falsch/x.gif\n"
        << 3 << "";
    QTest::newRow("HEAD refused, asked again by GET")
        << "%1/kopflos" << QStringList{"aqb"} << "%1/kopflos/q.gif\n"
        << 3 << "";
    QTest::newRow("redirected, says where it ended")
        << "%1/umgeleitet" << QStringList{"aß"}
        << "%1/umgeleitet/a.gif\tumgeleitet nach „%1/zeichen/a.gif“\n"
           "%1/umgeleitet/ß.gif\tumgeleitet nach „%1/zeichen/ß.gif“\n"
        << 0 << "";
    QTest::newRow("redirected to a missing picture")
        << "%1/umgeleitet" << QStringList{"q"}
        << "%1/umgeleitet/q.gif\tfehlt (umgeleitet nach „%1/zeichen/q.gif“)\n"
        << 3 << "";
    QTest::newRow("redirect loop")
        << "%1/kreis" << QStringList{"a"}
        << "%1/kreis/a.gif\tUmleitung im Kreis: führt wieder nach „%1/kreis/a.gif“\n"
        << 3 << "";
    QTest::newRow("redirects without end")
        << "%1/kette" << QStringList{"a"}
        << "%1/kette/a.gif\tmehr als 20 Umleitungen, zuletzt nach "
           "„%1/kette/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/a.gif“\n"
        << 3 << "";
    QTest::newRow("folder ending in a slash keeps the doubled slash")
        << "%1/zeichen/" << QStringList{"q"} << "%1/zeichen//q.gif\n"
        << 3 << "";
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
    QCOMPARE(QString::fromUtf8(result.err), message);
    QCOMPARE(QString::fromUtf8(result.out), withServer(out));
    QCOMPARE(result.status, status);
}

void TestWebCheck::asksLikeABrowser_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("requests");

    // The path goes as UTF-8, percent-encoded, as a browser sends it from a page in any
    // encoding; a picture no browser loads is not asked for.
    const QStringList encoded = {"HEAD /zeichen/%C3%9F.gif -", "HEAD /zeichen/%C3%A9.gif -",
                                 "HEAD /zeichen/%E2%82%AC.gif -", "HEAD /zeichen/a.gif -"};
    QTest::newRow("each picture once, by HEAD, the path in UTF-8")
        << QStringList{"aß€é", "éa", "#/\\\t"} << QByteArray() << encoded;
    QTest::newRow("the same from code page 1252 output")
        << QStringList{"--cp1252", "aß€é"} << QByteArray() << encoded;
    QTest::newRow("texts from standard input")
        << QStringList{} << QByteArray("a\r\nß\n€é") << encoded;
    QTest::newRow("percent sign asked as it stands, as a browser asks")
        << QStringList{"%"} << QByteArray() << QStringList{"HEAD /zeichen/%.gif -"};
    QTest::newRow("GET of the first byte where HEAD is refused")
        << QStringList{"--ordner", "%1/kopflos", "a"} << QByteArray()
        << QStringList{"GET /kopflos/a.gif bytes=0-0", "HEAD /kopflos/a.gif -"};
}

void TestWebCheck::asksLikeABrowser()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, requests);

    QStringList call = {"--pruefen", "--ordner", withServer(QStringLiteral("%1/zeichen"))};
    for (const QString &argument : arguments)
        call += withServer(argument);
    const ProgramRun result = run(call, input);
    QVERIFY(result.status == 0 || result.status == 3);
    QCOMPARE(sortedRequests(protocolFile()), requests);
}

void TestWebCheck::namesCharactersThatCannotShow_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("status");

    const QString hash = "„#“ (U+0023) zeigt kein Browser: der Browser liest alles ab „#“ als "
                         "Sprungmarke und lädt den Ordner\n";
    const QString slash = "„/“ (U+002F) zeigt kein Browser: kein Dateiname kann „/“ enthalten\n";
    const QString backslash =
        "„\\“ (U+005C) zeigt kein Browser: der Browser liest „\\“ in Adressen als „/“\n";
    const QString tab = "U+0009 zeigt kein Browser: der Browser streicht Tabulatoren und "
                        "Zeilenumbrüche aus Adressen\n";
    const QString percent =
        "Warnung zu „%“ (U+0025): strenge Webserver lehnen ein „%“ ohne zwei Hexziffern ab\n";

    // The same lines from a check of the folder on this machine and on the server.
    for (const QString &folder : {QStringLiteral("zeichen"), QStringLiteral("%1/zeichen")}) {
        const char *where = folder == u"zeichen" ? "on this machine" : "on the web";
        QTest::addRow("never loads, once each, among missing pictures, %s", where)
            << folder << QStringList{"a#q", "\t/#\\"}
            << hash + folder + "/q.gif\n" + tab + slash + backslash << 3;
        QTest::addRow("never loads, though nothing is missing, %s", where)
            << folder << QStringList{"a#b"} << hash << 3;
        QTest::addRow("percent sign warns and keeps the status, %s", where)
            << folder << QStringList{"a%"} << percent << 0;
    }
}

void TestWebCheck::namesCharactersThatCannotShow()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, texts);
    QFETCH(QString, out);
    QFETCH(int, status);

    const ProgramRun result =
        run(QStringList{"--pruefen", "--ordner", withServer(folder)} + texts, {}, m_root.path());
    QCOMPARE(QString::fromUtf8(result.err), QString());
    QCOMPARE(QString::fromUtf8(result.out), withServer(out));
    QCOMPARE(result.status, status);
}

void TestWebCheck::failsOnceForAServerItCannotAsk_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Many pictures, so that a failure of each would show as many messages.
    const QString many = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QTest::newRow("connection refused")
        << QStringList{"--ordner", "http://127.0.0.1:%2/zeichen", many}
        << "Der Webserver „http://127.0.0.1:%2“ nimmt keine Verbindung an.\n";
    QTest::newRow("TLS with a server that speaks none")
        << QStringList{"--ordner", "https://127.0.0.1:%1/zeichen", many}
        << "Die verschlüsselte Verbindung (TLS) zu „https://127.0.0.1:%1“ scheitert: ";
    QTest::newRow("no answer within the time limit")
        << QStringList{"--zeitlimit", "0,5", "--ordner", "http://127.0.0.1:%1/schweigt", many}
        << "Der Webserver „http://127.0.0.1:%1“ antwortet nicht: nach 0,5 s ";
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
    QCOMPARE(err.count(u'\n'), 1);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.status, 2);
}

QTEST_GUILESS_MAIN(TestWebCheck)
#include "tst_webcheck.moc"
