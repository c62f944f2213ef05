// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/webreport.h"

#include "cli/programname.h"
#include "clibase/arguments.h"

#include <QLocale>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace {

using Kind = Finding::Kind;

// Puts the outcome of a web check into German messages. A finding about one picture becomes a
// report line, through reportLine() and note(); a finding that ends the check becomes a Failure,
// through stopFailure(), and running out of time has its own in timeLimitFailure().
// transportProblem() words a failed connection for both routes, so its sentences must fit either.
// Nothing is kept between calls, but the environment is read to name a proxy. The functions that
// read the last visited address need a way on which at least one address was asked.
struct UrlDeleter
{
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Every text a message takes from the server or from libcurl comes through here, so that
// none reaches the terminal with a control character in it.
QString fromUtf8(std::string_view text)
{
    // Bytes that are no UTF-8 turn into U+FFFD, which shown() looks for. The limit keeps a long
    // text from the server from filling the message; reportLine() lifts it for the path.
    return visibleText(QString::fromUtf8(text.data(), qsizetype(text.size())), 1000);
}

// Takes both cases of letter and gives -1 for anything else, so that shown() leaves a "%" without
// two hex digits as it stands.
int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

// An address for reading: escapes of letters beyond ASCII shown as the letters; escapes
// of ASCII, which may mean something in an address, stay.
QString shown(std::string_view url)
{
    std::string decoded;
    decoded.reserve(url.size());
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            const int high = hexValue(url[i + 1]);
            const int low = hexValue(url[i + 2]);
            // A high digit of 8 or more means a byte from 0x80 on, a part of a letter beyond
            // ASCII. "%C3%A4" becomes the bytes C3 A4, "ä"; "%2F" has the high digit 2 and stays,
            // since a decoded "/" would read as a separator.
            if (high >= 0 && low >= 0 && high >= 8) {
                decoded += char(high * 16 + low);
                // Together with the loop's own step this passes over all three characters of the
                // escape.
                i += 2;
                continue;
            }
        }
        decoded += url[i];
    }
    // Escapes that make no UTF-8 stay escapes.
    const QString text = fromUtf8(decoded);
    // One bad sequence, such as a lone "%FF", brings back the escapes of the whole address, not
    // just its own.
    return text.contains(QChar::ReplacementCharacter) ? fromUtf8(url) : text;
}

// A part that the address lacks comes back as an empty string, which server() uses to leave out
// the port.
std::string urlPart(CURLU *url, CURLUPart part)
{
    char *value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK)
        return {};
    // Copied before the release: libcurl allocates the value, and curl_free must give it back.
    std::string result(value);
    curl_free(value);
    return result;
}

// The scheme, the host and a port given: what a message names as the server.
QString server(std::string_view address)
{
    const UrlHandle url(curl_url());
    if (curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK)
        return shown(address);
    QString text = fromUtf8(urlPart(url.get(), CURLUPART_SCHEME)) + QStringLiteral("://") +
                   fromUtf8(urlPart(url.get(), CURLUPART_HOST));
    if (const std::string port = urlPart(url.get(), CURLUPART_PORT); !port.empty())
        text += u':' + fromUtf8(port);
    return text;
}

QString seconds(int ms)
{
    // Divided as a floating-point number, so that parts of a second survive: 1500 gives "1,5" with
    // the German comma, 10000 gives "10".
    return QLocale(QLocale::German).toString(ms / 1000.0, 'g', 6);
}

// The verb is part of the text because it changes with the number; timeLimitFailure() puts the
// whole after "nach … s".
QString missingAnswers(std::size_t count)
{
    return count == 1 ? QStringLiteral("fehlt noch 1 Antwort")
                      : QStringLiteral("fehlen noch %1 Antworten").arg(count);
}

// The reason phrase a server gives, or, where it gives none (HTTP/2 has none), the usual
// one: the same line over every protocol.
QString answerOf(const WebAnswer &answer)
{
    const long code = answer.status;
    QString phrase;
    const std::string_view line = answer.statusLine;
    // In "HTTP/1.1 404 Not Found" the first space ends the protocol and the second ends the code;
    // the rest is the phrase. "HTTP/2 404" has no second space, so the phrase stays empty and the
    // table below is used.
    if (const std::size_t codeStart = line.find(' '); codeStart != std::string_view::npos) {
        if (const std::size_t phraseStart = line.find(' ', codeStart + 1);
            phraseStart != std::string_view::npos)
            phrase = fromUtf8(line.substr(phraseStart + 1)).trimmed();
    }
    if (phrase.isEmpty()) {
        static const std::pair<long, const char *> usual[] = {
            {200, "OK"},
            {206, "Partial Content"},
            {300, "Multiple Choices"},
            {301, "Moved Permanently"},
            {302, "Found"},
            {303, "See Other"},
            {304, "Not Modified"},
            {307, "Temporary Redirect"},
            {308, "Permanent Redirect"},
            {400, "Bad Request"},
            {401, "Unauthorized"},
            {403, "Forbidden"},
            {404, "Not Found"},
            {405, "Method Not Allowed"},
            {410, "Gone"},
            {416, "Range Not Satisfiable"},
            {429, "Too Many Requests"},
            {500, "Internal Server Error"},
            {501, "Not Implemented"},
            {502, "Bad Gateway"},
            {503, "Service Unavailable"},
            {504, "Gateway Timeout"},
        };
        for (const auto &[known, text] : usual) {
            if (known == code)
                phrase = QString::fromLatin1(text);
        }
    }
    // A code that is neither explained by the server nor in the table leaves the phrase empty;
    // trimming then takes away the space after the number.
    return QStringLiteral("%1 %2").arg(code).arg(phrase).trimmed();
}

// An unset variable and an empty one both give an empty string, and proxyFor() goes on to the next
// name in either case.
std::string environment(const char *name)
{
    const QByteArray value = qgetenv(name);
    return value.toStdString();
}

// The proxy curl takes for an address from the environment, to name it when it fails:
// scheme_proxy (http_proxy in small letters only), else all_proxy; none for the hosts of
// no_proxy.
QString proxyFor(std::string_view address)
{
    const UrlHandle url(curl_url());
    if (curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK)
        return {};
    const std::string scheme = urlPart(url.get(), CURLUPART_SCHEME);
    std::string host = urlPart(url.get(), CURLUPART_HOST);
    // libcurl gives an IPv6 host in brackets. They are taken off, "[::1]" becoming "::1", so that
    // it compares with entries written without them.
    if (host.size() > 1 && host.front() == '[')
        host = host.substr(1, host.size() - 2);

    std::string noProxy = environment("no_proxy");
    if (noProxy.empty())
        noProxy = environment("NO_PROXY");
    for (QString entry : QString::fromStdString(noProxy).split(u',')) {
        entry = entry.trimmed();
        // With its leading dot removed, ".example.org" matches the host itself as well as those
        // below it.
        if (entry.startsWith(u'.'))
            entry.remove(0, 1);
        const QString name = QString::fromStdString(host);
        if (entry == u"*" ||
            (!entry.isEmpty() && (name.compare(entry, Qt::CaseInsensitive) == 0 ||
                                  name.endsWith(u'.' + entry, Qt::CaseInsensitive))))
            return {};
    }
    // For https the order is https_proxy, HTTPS_PROXY, all_proxy, ALL_PROXY, and the first that is
    // not empty wins. For http the second step is left out.
    std::string proxy = environment((scheme + "_proxy").c_str());
    if (proxy.empty() && scheme != "http") {
        std::string upper = scheme + "_PROXY";
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        proxy = environment(upper.c_str());
    }
    if (proxy.empty())
        proxy = environment("all_proxy");
    if (proxy.empty())
        proxy = environment("ALL_PROXY");
    return QString::fromStdString(proxy);
}

// A request that got no answer from the server at all.
QString transportProblem(const std::string &url, const WebAnswer &answer, CURLcode result)
{
    const QString proxy = proxyFor(url);
    // libcurl's own words are English: they follow the German text, marked as its.
    const QString detail = QStringLiteral("libcurl: „%1“")
                               .arg(!answer.error.empty() ? fromUtf8(answer.error)
                                                          : fromUtf8(curl_easy_strerror(result)));
    switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Den Rechner des Proxys „%1“ findet das Netz nicht.").arg(proxy);
    case CURLE_COULDNT_CONNECT:
        // With a proxy the connection is opened to the proxy, so it is the proxy that did not
        // accept it.
        if (!proxy.isEmpty())
            return QStringLiteral("Der Proxy „%1“ nimmt keine Verbindung an.").arg(proxy);
        return QStringLiteral("Der Webserver „%1“ nimmt keine Verbindung an.").arg(server(url));
    // The braces are needed: without them the later case labels would jump past the initialization
    // of parsed, which C++ does not allow. Only the host is named, as scheme and port play no part
    // in looking it up.
    case CURLE_COULDNT_RESOLVE_HOST: {
        const UrlHandle parsed(curl_url());
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0);
        return QStringLiteral("Den Rechner „%1“ findet das Netz nicht.")
            .arg(fromUtf8(urlPart(parsed.get(), CURLUPART_HOST)));
    }
    // These codes share one sentence, so libcurl's detail is what tells a bad certificate from a
    // failed handshake.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral("Die verschlüsselte Verbindung (TLS) zu „%1“ scheitert (%2).")
            .arg(server(url), detail);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        // Without a status line it is open whether the proxy or the server behind it gave up, so
        // the message names both.
        if (!proxy.isEmpty() && answer.statusLine.empty())
            return QStringLiteral(
                       "Über den Proxy „%1“ ist der Webserver „%2“ nicht zu fragen (%3).")
                .arg(proxy, server(url), detail);
        return QStringLiteral("Der Webserver „%1“ bricht die Verbindung ab.").arg(server(url));
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return QStringLiteral("Der Webserver „%1“ antwortet unverständlich: seine Antwort ist "
                              "kein gültiges HTTP (%2).")
            .arg(server(url), detail);
    // The full address is shown rather than the server, since the address itself is what was
    // rejected.
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("„%1“ ist keine gültige Webadresse (%2).").arg(shown(url), detail);
    default:
        return QStringLiteral("Der Webserver „%1“ lässt sich nicht fragen (%2).")
            .arg(server(url), detail);
    }
}

// Where a redirect led, for a line that names the picture's trouble.
QString where(const PictureWay &way)
{
    // Empty for a picture that was not redirected, so callers can append it without asking.
    return way.redirected()
               ? QStringLiteral(" (umgeleitet nach „%1“)").arg(shown(way.visited.back()))
               : QString();
}

QString note(const PictureWay &way, const WebAnswer &answer, const Finding &finding,
             PictureFormat format)
{
    const bool png = format == PictureFormat::png;
    // The kinds that break have no note: reportLine() deals with them before it calls here. There
    // is no default, so a new kind without a case would give an empty note after the path and tab.
    switch (finding.kind) {
    case Kind::shown:
    case Kind::shownAfterRedirect:
    case Kind::missing:
    case Kind::unreachable:
    case Kind::busy:
        break;
    case Kind::noType:
        return QStringLiteral("kein %1: der Server nennt keinen Typ").arg(png ? u"PNG" : u"GIF") +
               where(way);
    case Kind::notPicture:
        return QStringLiteral("kein %1, sondern „%2“")
                   .arg(png ? u"PNG" : u"GIF", contentType(answer)) +
               where(way);
    case Kind::refused:
        return QStringLiteral("vom Server verweigert: %1").arg(answerOf(answer)) + where(way);
    case Kind::unexpected:
        return QStringLiteral("unerwartete Antwort: %1").arg(answerOf(answer)) + where(way);
    case Kind::headersTooLong:
        return QStringLiteral("die Antwort hat Kopfzeilen ohne Ende (mehr als %1 KB)")
                   .arg(longestHeaders / 1024) +
               where(way);
    case Kind::headerLineTooLong:
        return QStringLiteral("eine Kopfzeile der Antwort ist länger als %1 KB")
                   .arg(CURL_MAX_HTTP_HEADER / 1024) +
               where(way);
    case Kind::unreachableAfterRedirect: {
        const std::string &url = way.visited.back();
        // The sentence loses its full stop here, as the notes of report lines end without one.
        return QStringLiteral("umgeleitet nach „%1“, doch dort: %2")
            .arg(shown(url), transportProblem(url, answer, finding.result).chopped(1));
    }
    case Kind::redirectWithoutTarget:
        return QStringLiteral("Umleitung ohne Ziel: %1").arg(answerOf(answer)) + where(way);
    // For this kind and the next two the finding's address is the target that was not followed;
    // the last visited address is the one that sent the redirect.
    case Kind::redirectOutOfWeb:
        return QStringLiteral("Umleitung nach „%1“: dorthin folgt ihr kein Browser für ein Bild")
            .arg(shown(finding.address));
    case Kind::redirectInvalid:
        return QStringLiteral("Umleitung nach „%1“: keine gültige Adresse")
            .arg(shown(finding.address));
    case Kind::redirectLoop:
        return QStringLiteral("Umleitung im Kreis: führt wieder nach „%1“")
            .arg(shown(finding.address));
    // This finding carries no address, so the last one asked is named. judge() stops when more
    // than maxRedirects addresses have been visited: with 20, that is the first address and twenty
    // redirects.
    case Kind::tooManyRedirects:
        return QStringLiteral("mehr als %1 Umleitungen, zuletzt nach „%2“")
            .arg(maxRedirects)
            .arg(shown(way.visited.back()));
    case Kind::redirectToPlain:
        return QStringLiteral("Umleitung von https auf das unverschlüsselte „%1“")
            .arg(shown(finding.address));
    }
    return {};
}

} // namespace

// Gives other files the same filter; WebFolderCheck::run() passes libcurl's words on a bad address
// through it.
QString serverText(std::string_view text)
{
    return fromUtf8(text);
}

Failure checkFailure(const QString &problem)
{
    // Both texts go in with one call of arg, so that a "%1" or "%2" within the problem, perhaps
    // from an escaped address, is not taken for a place to fill.
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

QString reportLine(const QString &path, const PictureWay &way, const WebAnswer &answer,
                   const Finding &finding, PictureFormat format)
{
    // The path holds the user's folder and a character of the text, either of which may be
    // a control character of code page 1252's five gaps; it is shown whole, as a script
    // reads it.
    const QString line = visibleText(path, std::numeric_limits<qsizetype>::max());
    // An empty result means no line at all. Unreachable and busy end the whole check and are
    // worded by stopFailure() instead.
    switch (finding.kind) {
    case Kind::shown:
    case Kind::unreachable:
    case Kind::busy:
        return {};
    case Kind::shownAfterRedirect:
        return line + QStringLiteral("\tumgeleitet nach „%1“").arg(shown(way.visited.back()));
    case Kind::missing:
        // Missing, as in a folder on this machine: the path alone.
        return way.redirected() ? line + QStringLiteral("\tfehlt") + where(way) : line;
    default:
        return line + u'\t' + note(way, answer, finding, format);
    }
}

Failure stopFailure(const PictureWay &way, const WebAnswer &answer, const Finding &finding)
{
    const std::string &url = way.visited.back();
    // Of the two kinds that stop the check, only busy has an answer to quote. An unreachable
    // server has just the transport's result; judge() gives that kind only for an address not
    // reached by a redirect.
    if (finding.kind != Kind::busy)
        return checkFailure(transportProblem(url, answer, finding.result));
    QString problem = QStringLiteral("Der Webserver „%1“ lässt sich jetzt nicht fragen: "
                                     "er antwortet „%2“ auf „%3“")
                          .arg(server(url), answerOf(answer), shown(url));
    // A 429 may come without Retry-After, so this clause is optional, and the full stop is added
    // only after it.
    if (answer.retryAfter)
        problem += QStringLiteral(" und will erst nach „%1“ wieder gefragt werden (Retry-After)")
                       .arg(fromUtf8(*answer.retryAfter));
    return checkFailure(problem + u'.');
}

Failure timeLimitFailure(const std::string &slowestUrl, int timeLimitMs, std::size_t unanswered,
                         std::size_t headerBytes)
{
    const std::string &url = slowestUrl;
    // Any header bytes show that the server began to answer, so it is called slow; with 0 it is
    // said not to answer. Both messages give the time limit and the number of answers still open.
    if (headerBytes > 0) {
        return checkFailure(
            QStringLiteral("Der Webserver „%1“ antwortet zu langsam: nach %2 s %3; auf „%4“ "
                           "schickt er noch immer Kopfzeilen (bisher %5 Bytes).")
                .arg(server(url), seconds(timeLimitMs), missingAnswers(unanswered), shown(url))
                .arg(headerBytes));
    }
    return checkFailure(QStringLiteral("Der Webserver „%1“ antwortet nicht: nach %2 s %3.")
                            .arg(server(url), seconds(timeLimitMs), missingAnswers(unanswered)));
}
