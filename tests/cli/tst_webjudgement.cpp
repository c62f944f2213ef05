// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The web check's judgement of a server's answers and the lines it reports, in-process:
// each row an answer as libcurl hands it over, without a server.

#include "cli/webjudgement.h"
#include "cli/webreport.h"

#include <QTest>

// Feeds made-up answers to the judgement of the web check and compares the verdict with the German
// text that goes with it. A row pairs a PictureWay, the addresses visited so far and whether GET
// was used, with a WebAnswer holding status, headers and libcurl's result. judge() turns the two
// into a Verdict: done, follow a redirect or ask again with GET. Its finding then becomes either a
// line about one picture or the failure that stops the whole check. The time limit's message and
// the showing of long paths are tested separately.
Q_DECLARE_METATYPE(PictureWay)
Q_DECLARE_METATYPE(WebAnswer)

namespace {

// The path is what the reported lines name, while the addresses below are what was requested. Both
// addresses are on one server, so a redirect between them changes only the folder.
const QString path = QStringLiteral("zeichen/a.gif");
const std::string asked = "http://127.0.0.1:8080/zeichen/a.gif";
const std::string other = "http://127.0.0.1:8080/anderswo/a.gif";

// The visited addresses begin with the one asked and end with the one that gave the answer; one
// entry means no redirect so far.
PictureWay way(std::vector<std::string> visited = {asked}, bool askedWithGet = false)
{
    return {asked, std::move(visited), askedWithGet};
}

WebAnswer answer(long status, std::string statusLine,
                 std::optional<std::string> contentType = std::nullopt)
{
    // The fields not set here keep the defaults of WebAnswer, and rows change single ones
    // afterwards. A content type of nullopt stands for a server that names none, not for an empty
    // one.
    WebAnswer answer;
    answer.status = status;
    answer.statusLine = std::move(statusLine);
    answer.contentType = std::move(contentType);
    return answer;
}

WebAnswer redirect(long status, std::optional<std::string> location,
                   std::optional<std::string> resolved)
{
    // The leading colons are needed, because the variable's own name already hides the function in
    // its initializer. The location is the header as sent, the resolved address the absolute one
    // made from it.
    WebAnswer answer = ::answer(status, "HTTP/1.1 " + std::to_string(status));
    answer.location = std::move(location);
    answer.redirectUrl = std::move(resolved);
    return answer;
}

WebAnswer failed(CURLcode result, std::string error = {})
{
    // No status and no status line are set: the transport failed before an answer could be told.
    WebAnswer answer;
    answer.result = result;
    answer.error = std::move(error);
    return answer;
}

// What the check says of the picture: its line, or the message that stops the check.
QString said(const PictureWay &way, const WebAnswer &answer, const Verdict &verdict,
             PictureFormat format)
{
    // The finding alone decides which of the two texts applies. Only the line names the picture's
    // path; a stopping message speaks of the server.
    if (verdict.finding.stopsCheck())
        return stopFailure(way, answer, verdict.finding).message;
    return reportLine(path, way, answer, verdict.finding, format);
}

} // namespace

class TestWebJudgement : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this once before the first test. libcurl reads the proxy for http from the
    // lower-case http_proxy only, so its upper-case form is absent from the list.
    void initTestCase()
    {
        // A proxy of the caller's would change what a failed connection is said to be.
        for (const char *name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                 "ALL_PROXY", "no_proxy", "NO_PROXY"})
            qunsetenv(name);
    }

    void judge_data()
    {
        // The last columns count only for some verdicts: `missing` when the verdict is done and
        // `followTo` when it is follow. Rows with another verdict fill them with placeholders.
        QTest::addColumn<PictureWay>("way");
        QTest::addColumn<WebAnswer>("answer");
        QTest::addColumn<bool>("png");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("followTo");

        const int done = int(Verdict::Next::done);
        const int follow = int(Verdict::Next::follow);
        const int again = int(Verdict::Next::askWithGet);
        // A reason is separated from the path by a tab, so a row that expects `path` alone also
        // pins that no tab trails it.
        const QString line = path + u'\t';
        const auto stop = [](const QString &problem) {
            return QStringLiteral("ruvo-setzen: ") + problem + u'\n';
        };

        // Answers that tell of the picture.
        QTest::newRow("a GIF shows") << way() << answer(200, "HTTP/1.1 200 OK", "image/gif")
                                     << false << done << false << QString() << QString();
        // The type is compared without its parameters, surrounding blanks and capitals: "
        // Image/GIF; charset=binary" counts as image/gif.
        QTest::newRow("a GIF's type with parameters and capitals")
            << way() << answer(200, "HTTP/2 200", " Image/GIF; charset=binary") << false << done
            << false << QString() << QString();
        // Status 206 is judged like 200.
        QTest::newRow("a part of a GIF shows")
            << way() << answer(206, "HTTP/1.1 206 Partial Content", "image/gif") << false << done
            << false << QString() << QString();
        // The format of the folder decides, not whether the file is some picture: the same answer
        // shows in a GIF folder and counts as missing here.
        QTest::newRow("a PNG folder served a GIF")
            << way() << answer(200, "HTTP/1.1 200 OK", "image/gif") << true << done << true
            << line + QStringLiteral("kein PNG, sondern „image/gif“") << QString();
        QTest::newRow("a PNG shows in a PNG folder")
            << way() << answer(200, "HTTP/1.1 200 OK", "image/png") << true << done << false
            << QString() << QString();
        QTest::newRow("no type named")
            << way() << answer(200, "HTTP/1.1 200 OK") << false << done << true
            << line + QStringLiteral("kein GIF: der Server nennt keinen Typ") << QString();
        // The message quotes the type with its parameters, although the comparison leaves them
        // out.
        QTest::newRow("a page instead of a picture")
            << way() << answer(200, "HTTP/1.1 200 OK", "text/html; charset=utf-8") << false << done
            << true << line + QStringLiteral("kein GIF, sondern „text/html; charset=utf-8“")
            << QString();
        // 404 and 410 say just that the picture isn't there, so the path needs no reason after it.
        QTest::newRow("not found: the path alone") << way() << answer(404, "HTTP/1.1 404 Not Found")
                                                   << false << done << true << path << QString();
        QTest::newRow("gone: the path alone")
            << way() << answer(410, "HTTP/2 410") << false << done << true << path << QString();
        QTest::newRow("forbidden")
            << way() << answer(403, "HTTP/1.1 403 Forbidden") << false << done << true
            << line + QStringLiteral("vom Server verweigert: 403 Forbidden") << QString();
        // The status line of HTTP/2 ends after the number, so the standard phrase for 401 is
        // filled in.
        QTest::newRow("refused over HTTP/2, which names no reason")
            << way() << answer(401, "HTTP/2 401") << false << done << true
            << line + QStringLiteral("vom Server verweigert: 401 Unauthorized") << QString();
        // A reason the server does send is kept, even an unusual one. Its control character is
        // written out as the four characters \x01, so it can't act on a terminal.
        QTest::newRow("the server's own reason")
            << way() << answer(500, "HTTP/1.1 500 Kaputt\x01") << false << done << true
            << line + QStringLiteral("vom Server verweigert: 500 Kaputt\\x01") << QString();
        // 304 lies among the redirects by number but leads nowhere, so it is neither followed nor
        // called a refusal.
        QTest::newRow("not modified is unexpected")
            << way() << answer(304, "HTTP/1.1 304 Not Modified") << false << done << true
            << line + QStringLiteral("unerwartete Antwort: 304 Not Modified") << QString();
        // Compare the last row of this table: with Retry-After the same status stops the check,
        // without it only this picture is reported.
        QTest::newRow("unavailable without Retry-After is refused")
            << way() << answer(503, "HTTP/1.1 503 Service Unavailable") << false << done << true
            << line + QStringLiteral("vom Server verweigert: 503 Service Unavailable") << QString();

        // A server that answers HEAD with 405 or 501 is asked once more, with GET.
        QTest::newRow("HEAD not allowed") << way() << answer(405, "HTTP/1.1 405") << false << again
                                          << false << QString() << QString();
        QTest::newRow("HEAD not implemented") << way() << answer(501, "HTTP/1.1 501") << false
                                              << again << false << QString() << QString();
        // The way already records a GET, so the same 405 is now final. Without that mark the check
        // would ask again for ever.
        QTest::newRow("GET not allowed either")
            << way({asked}, true) << answer(405, "HTTP/1.1 405") << false << done << true
            << line + QStringLiteral("vom Server verweigert: 405 Method Not Allowed") << QString();

        // Redirects, followed here one by one.
        for (const long status : {301L, 302L, 303L, 307L, 308L}) {
            // The header holds a relative path, and the address to follow is the resolved one.
            QTest::addRow("redirect %ld followed", status)
                << way() << redirect(status, "/anderswo/a.gif", other) << false << follow << false
                << QString() << QString::fromStdString(other);
        }
        // The one kind of line here for a picture that isn't missing: it shows, but the user
        // learns of the other address.
        QTest::newRow("shown after a redirect")
            << way({asked, other}) << answer(200, "HTTP/1.1 200 OK", "image/gif") << false << done
            << false << line + QStringLiteral("umgeleitet nach „%1“").arg(other.c_str())
            << QString();
        // The path alone would hide that the answer came from elsewhere, so a 404 is given a word
        // of its own, with the address in brackets.
        QTest::newRow("missing after a redirect")
            << way({asked, other}) << answer(404, "HTTP/1.1 404 Not Found") << false << done << true
            << line + QStringLiteral("fehlt (umgeleitet nach „%1“)").arg(other.c_str())
            << QString();
        QTest::newRow("refused after a redirect")
            << way({asked, other}) << answer(403, "HTTP/1.1 403 Forbidden") << false << done << true
            << line + QStringLiteral("vom Server verweigert: 403 Forbidden (umgeleitet nach „%1“)")
                          .arg(other.c_str())
            << QString();
        QTest::newRow("a redirect without a target")
            << way() << redirect(302, std::nullopt, std::nullopt) << false << done << true
            << line + QStringLiteral("Umleitung ohne Ziel: 302 Found") << QString();
        // An empty Location is treated like an absent one.
        QTest::newRow("a redirect with an empty target")
            << way() << redirect(301, "", std::nullopt) << false << done << true
            << line + QStringLiteral("Umleitung ohne Ziel: 301 Moved Permanently") << QString();
        // There is no resolved address, so the message quotes the header as the server sent it.
        // The scheme is valid as an address and refused as a way to a picture, unlike the next
        // row, where the address itself can't be read.
        QTest::newRow("a redirect out of the web")
            << way() << redirect(302, "ftp://127.0.0.1/a.gif", std::nullopt) << false << done
            << true
            << line + QStringLiteral("Umleitung nach „ftp://127.0.0.1/a.gif“: dorthin folgt ihr "
                                     "kein Browser für ein Bild")
            << QString();
        QTest::newRow("a redirect to an invalid address")
            << way() << redirect(302, "http://[kaputt", std::nullopt) << false << done << true
            << line + QStringLiteral("Umleitung nach „http://[kaputt“: keine gültige Adresse")
            << QString();
        // The target is already among the visited addresses. It is found at the first return, well
        // before the limit on redirects would end the circle.
        QTest::newRow("a redirect in a circle")
            << way({asked, other}) << redirect(302, "/zeichen/a.gif", asked) << false << done
            << true
            << line +
                   QStringLiteral("Umleitung im Kreis: führt wieder nach „%1“").arg(asked.c_str())
            << QString();
        std::vector<std::string> twenty{asked};
        // Twenty addresses, the one asked and ?1 to ?19, mean nineteen redirects followed, so the
        // next is the twentieth. The numbers keep the addresses distinct; a repeated one would be
        // judged a circle instead.
        for (int i = 1; i < maxRedirects; ++i)
            twenty.push_back(other + "?" + std::to_string(i));
        const std::string next = other + "?weiter";
        QTest::newRow("the twentieth redirect followed")
            << way(twenty) << redirect(302, next, next) << false << follow << false << QString()
            << QString::fromStdString(next);
        std::vector<std::string> twentyOne = twenty;
        // One address more means twenty redirects followed, so another is refused. The message
        // names the last address visited, ?20, not the one refused.
        twentyOne.push_back(other + "?20");
        QTest::newRow("the twenty-first redirect refused")
            << way(twentyOne) << redirect(302, next, next) << false << done << true
            << line + QStringLiteral("mehr als 20 Umleitungen, zuletzt nach „%1?20“")
                          .arg(other.c_str())
            << QString();
        const std::string secure = "https://127.0.0.1:8443/zeichen/a.gif";
        // The way is spelled out because way() always starts from the http address. The target
        // differs only in giving up encryption, and that is enough to refuse it; the next row goes
        // the other way and is followed.
        QTest::newRow("a redirect from https to http")
            << PictureWay{secure, {secure}, false} << redirect(301, asked, asked) << false << done
            << true
            << line + QStringLiteral("Umleitung von https auf das unverschlüsselte „%1“")
                          .arg(asked.c_str())
            << QString();
        QTest::newRow("a redirect from http to https followed")
            << way() << redirect(301, secure, secure) << false << follow << false << QString()
            << QString::fromStdString(secure);

        // Headers beyond what a browser takes.
        WebAnswer endless = answer(200, "HTTP/1.1 200 OK");
        // The flag outranks both the status of 200 and the write error, which by itself could also
        // mean a body that was cut off on purpose, as further down.
        endless.headersTooLong = true;
        endless.result = CURLE_WRITE_ERROR;
        QTest::newRow("headers without end")
            << way() << endless << false << done << true
            << line + QStringLiteral("die Antwort hat Kopfzeilen ohne Ende (mehr als 256 KB)")
            << QString();
        WebAnswer longLine = answer(0, "HTTP/1.1 200 OK");
        // This result from libcurl is reported as an overlong header line, not as a lack of
        // memory.
        longLine.result = CURLE_OUT_OF_MEMORY;
        QTest::newRow("one header line too long")
            << way() << longLine << false << done << true
            << line + QStringLiteral("eine Kopfzeile der Antwort ist länger als 100 KB")
            << QString();

        // The transport's outcome. The body's first byte ends a request on purpose.
        WebAnswer cut = answer(200, "HTTP/1.1 200 OK", "image/gif");
        // The write error is the check's own doing here: once the body has begun, the headers are
        // complete and nothing more is needed. The picture shows, judged by status and type as if
        // the transfer had ended normally.
        cut.result = CURLE_WRITE_ERROR;
        cut.bodyStarted = true;
        QTest::newRow("the body's first byte ends the request")
            << way({asked}, true) << cut << false << done << false << QString() << QString();
        // The message names scheme, host and port without the path, since every picture on that
        // server would fail alike.
        QTest::newRow("no connection stops the check")
            << way() << failed(CURLE_COULDNT_CONNECT) << false << done << true
            << stop(QStringLiteral(
                   "Der Webserver „http://127.0.0.1:8080“ nimmt keine Verbindung an."))
            << QString();
        WebAnswer closed = answer(200, "HTTP/1.1 200 OK", "image/gif");
        // Status and type look like a picture that shows, and no error result is set. Only the
        // missing end of the headers tells that the answer can't be relied on.
        closed.headersEnded = false;
        QTest::newRow("a connection closed within the headers stops the check")
            << way() << closed << false << done << true
            << stop(QStringLiteral(
                   "Der Webserver „http://127.0.0.1:8080“ bricht die Verbindung ab."))
            << QString();
        QTest::newRow("a request timed out stops the check")
            << way() << failed(CURLE_OPERATION_TIMEDOUT, "Operation timed out") << false << done
            << true
            << stop(QStringLiteral("Der Webserver „http://127.0.0.1:8080“ lässt sich nicht fragen "
                                   "(libcurl: „Operation timed out“)."))
            << QString();
        // Compare the row before: after a redirect the same timeout doesn't stop the check but
        // becomes a line about this picture, since the failure lies with the address it was sent
        // on to. The sentence loses its prefix and full stop to fit the line.
        QTest::newRow("a request timed out after a redirect")
            << way({asked, other}) << failed(CURLE_OPERATION_TIMEDOUT, "Operation timed out")
            << false << done << true
            << line + QStringLiteral("umgeleitet nach „%1“, doch dort: Der Webserver "
                                     "„http://127.0.0.1:8080“ lässt sich nicht fragen (libcurl: "
                                     "„Operation timed out“)")
                          .arg(other.c_str())
            << QString();
        // 429 stops the check even without Retry-After, for further questions would meet the same
        // answer.
        QTest::newRow("too many requests stops the check")
            << way() << answer(429, "HTTP/1.1 429 Too Many Requests") << false << done << true
            << stop(QStringLiteral("Der Webserver „http://127.0.0.1:8080“ lässt sich jetzt nicht "
                                   "fragen: er antwortet „429 Too Many Requests“ auf „%1“.")
                        .arg(asked.c_str()))
            << QString();
        WebAnswer later = answer(503, "HTTP/2 503");
        // The value is quoted as the server sent it, without a unit, because the header may hold
        // seconds or a date.
        later.retryAfter = "120";
        QTest::newRow("unavailable with Retry-After stops the check")
            << way() << later << false << done << true
            << stop(QStringLiteral("Der Webserver „http://127.0.0.1:8080“ lässt sich jetzt nicht "
                                   "fragen: er antwortet „503 Service Unavailable“ auf „%1“ und "
                                   "will erst nach „120“ wieder gefragt werden (Retry-After).")
                        .arg(asked.c_str()))
            << QString();
    }

    void judge()
    {
        QFETCH(PictureWay, way);
        QFETCH(WebAnswer, answer);
        QFETCH(bool, png);
        QFETCH(int, next);
        QFETCH(bool, missing);
        QFETCH(QString, said);
        QFETCH(QString, followTo);

        const PictureFormat format = png ? PictureFormat::png : PictureFormat::gif;
        // The leading colons reach the functions under test and the helper `said`, which the slot
        // and the fetched columns hide by their names.
        const Verdict verdict = ::judge(way, answer, format);
        QCOMPARE(int(verdict.next), next);
        // Other verdicts say nothing final about the picture, so their finding isn't asked whether
        // it is missing.
        if (verdict.next == Verdict::Next::done)
            QCOMPARE(verdict.finding.missing(), missing);
        // Compared for each verdict: a redirect to follow and a second question with GET must give
        // no text yet.
        QCOMPARE(::said(way, answer, verdict, format), said);
        if (verdict.next == Verdict::Next::follow)
            QCOMPARE(QString::fromStdString(verdict.finding.address), followTo);
    }

    void timeLimit_data()
    {
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<int>("unanswered");
        QTest::addColumn<int>("headerBytes");
        QTest::addColumn<QString>("message");

        // No header bytes select the message that the server doesn't answer, and three open
        // answers the plural.
        QTest::newRow("no answer at all")
            << 5000 << 3 << 0
            << QStringLiteral("ruvo-setzen: Der Webserver „http://127.0.0.1:8080“ antwortet "
                              "nicht: nach 5 s fehlen noch 3 Antworten.\n");
        // 300 bytes select the other message, which adds the address still sending. 1500 ms is
        // shown as 1,5 s with a German decimal comma, and one open answer takes the singular.
        QTest::newRow("headers still coming")
            << 1500 << 1 << 300
            << QStringLiteral("ruvo-setzen: Der Webserver „http://127.0.0.1:8080“ antwortet zu "
                              "langsam: nach 1,5 s fehlt noch 1 Antwort; auf "
                              "„http://127.0.0.1:8080/zeichen/a.gif“ schickt er noch immer "
                              "Kopfzeilen (bisher 300 Bytes).\n");
    }

    void timeLimit()
    {
        QFETCH(int, limitMs);
        QFETCH(int, unanswered);
        QFETCH(int, headerBytes);
        QFETCH(QString, message);

        // The counts are cast here because the columns hold plain ints, while the function takes
        // sizes.
        const Failure failure =
            timeLimitFailure(asked, limitMs, std::size_t(unanswered), std::size_t(headerBytes));
        QCOMPARE(failure.message, message);
        QCOMPARE(failure.status, exitBadCall);
    }

    // A path holds the user's folder and a character of the text: shown whole, with its
    // control characters made visible, whatever the answer.
    void pathShownWhole_data()
    {
        QTest::addColumn<WebAnswer>("answer");
        // What follows the path: nothing for a 404, a tab and the reason for a 403.
        QTest::addColumn<QString>("tail");

        QTest::newRow("missing") << answer(404, "HTTP/1.1 404 Not Found") << QString();
        QTest::newRow("refused") << answer(403, "HTTP/1.1 403 Forbidden")
                                 << QStringLiteral("\tvom Server verweigert: 403 Forbidden");
    }

    void pathShownWhole()
    {
        QFETCH(WebAnswer, answer);
        QFETCH(QString, tail);

        // 300 characters are far more than a line's worth, so any shortening of the path would
        // show in the comparison.
        const QString folder = QString(300, u'o');
        const QString control = folder + QStringLiteral("/\u0081.gif");
        const Verdict verdict = ::judge(way(), answer, PictureFormat::gif);
        // The expected text holds a backslash, u0081 and thus six visible characters in place of
        // the one control character; the folder before it and the tail after it stay unchanged.
        QCOMPARE(reportLine(control, way(), answer, verdict.finding, PictureFormat::gif),
                 folder + QStringLiteral("/\\u0081.gif") + tail);
    }
};

QTEST_GUILESS_MAIN(TestWebJudgement)
#include "tst_webjudgement.moc"
