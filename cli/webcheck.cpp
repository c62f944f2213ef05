// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/webcheck.h"

#include "cli/commandline.h"
#include "cli/picturetrouble.h"
#include "clibase/arguments.h"
#include "clibase/failure.h"
#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "composer/webpicture.h"
#include "ruvoversion.h"

#include <QLocale>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace {

// As browsers: Chromium and Firefox follow twenty.
constexpr int maxRedirects = 20;
// Browsers take at most about 256 KB of headers; nothing a picture needs comes near it.
constexpr std::size_t longestHeaders = 256 * 1024;
// As a browser asks one server for a page's pictures over HTTP/1.1.
constexpr long connectionsPerServer = 6;
// What servers allow at least over one HTTP/2 connection.
constexpr int streamsPerConnection = 100;
constexpr long long longestWaitMs = 100;

using Clock = std::chrono::steady_clock;

// CURL and CURLM are both void: one deleter each.
struct EasyDeleter
{
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter
{
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct UrlDeleter
{
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// One picture's question to the server, hop by hop, and its answer as a report line.
struct Probe
{
    QString path;    // as the line has it
    std::string url; // as a browser asks for it
    bool askedWithGet = false;
    std::vector<std::string> visited; // the addresses asked, redirects included
    QString line;                     // empty when there is nothing to report
    bool missing = false;

    // What the current hop has received.
    std::string statusLine;
    std::size_t headerBytes = 0;
    bool headersTooLong = false;
    bool headersEnded = false; // the blank line after them came
    bool bodyStarted = false;
    bool inFlight = false;
    char error[CURL_ERROR_SIZE] = {};
    EasyHandle easy;
};

// Every text a message takes from the server or from libcurl comes through here, so that
// none reaches the terminal with a control character in it.
QString fromUtf8(std::string_view text)
{
    return visibleText(QString::fromUtf8(text.data(), qsizetype(text.size())), 1000);
}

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
            if (high >= 0 && low >= 0 && high >= 8) {
                decoded += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += url[i];
    }
    // Escapes that make no UTF-8 stay escapes.
    const QString text = fromUtf8(decoded);
    return text.contains(QChar::ReplacementCharacter) ? fromUtf8(url) : text;
}

std::string urlPart(CURLU *url, CURLUPart part)
{
    char *value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK)
        return {};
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
    return QLocale(QLocale::German).toString(ms / 1000.0, 'g', 6);
}

QString missingAnswers(std::size_t count)
{
    return count == 1 ? QStringLiteral("fehlt noch 1 Antwort")
                      : QStringLiteral("fehlen noch %1 Antworten").arg(count);
}

Failure checkFailure(const QString &problem)
{
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

// The address a browser asks for, from the line's: the path as UTF-8, percent-encoded
// where the URL standard encodes a path, "\" read as "/"; "%" and escapes stay as they are.
std::string browserAddress(const QString &linePath)
{
    const QByteArray bytes = linePath.toUtf8();
    std::string url;
    url.reserve(std::size_t(bytes.size()) * 3);
    constexpr char hex[] = "0123456789ABCDEF";
    constexpr std::string_view encodedInPath = " \"<>`{}";
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value <= 0x20 || value >= 0x7F || encodedInPath.find(byte) != std::string_view::npos) {
            url += '%';
            url += hex[value >> 4];
            url += hex[value & 0xF];
        } else {
            url += byte == '\\' ? '/' : byte;
        }
    }
    return url;
}

// The reason phrase a server gives, or, where it gives none (HTTP/2 has none), the usual
// one: the same line over every protocol.
QString answerOf(const Probe &probe, long code)
{
    QString phrase;
    const std::string_view line = probe.statusLine;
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
    return QStringLiteral("%1 %2").arg(code).arg(phrase).trimmed();
}

std::optional<std::string> headerValue(CURL *easy, const char *name)
{
    curl_header *header = nullptr;
    if (curl_easy_header(easy, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK)
        return std::nullopt;
    return QByteArray(header->value).trimmed().toStdString();
}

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
    if (host.size() > 1 && host.front() == '[')
        host = host.substr(1, host.size() - 2);

    std::string noProxy = environment("no_proxy");
    if (noProxy.empty())
        noProxy = environment("NO_PROXY");
    for (QString entry : QString::fromStdString(noProxy).split(u',')) {
        entry = entry.trimmed();
        if (entry.startsWith(u'.'))
            entry.remove(0, 1);
        const QString name = QString::fromStdString(host);
        if (entry == u"*" ||
            (!entry.isEmpty() && (name.compare(entry, Qt::CaseInsensitive) == 0 ||
                                  name.endsWith(u'.' + entry, Qt::CaseInsensitive))))
            return {};
    }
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
QString transportProblem(const Probe &probe, CURLcode result)
{
    const std::string &url = probe.visited.back();
    const QString proxy = proxyFor(url);
    // libcurl's own words are English: they follow the German text, marked as its.
    const QString detail =
        QStringLiteral("libcurl: „%1“")
            .arg(probe.error[0] ? fromUtf8(probe.error) : fromUtf8(curl_easy_strerror(result)));
    switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("Den Rechner des Proxys „%1“ findet das Netz nicht.").arg(proxy);
    case CURLE_COULDNT_CONNECT:
        if (!proxy.isEmpty())
            return QStringLiteral("Der Proxy „%1“ nimmt keine Verbindung an.").arg(proxy);
        return QStringLiteral("Der Webserver „%1“ nimmt keine Verbindung an.").arg(server(url));
    case CURLE_COULDNT_RESOLVE_HOST: {
        const UrlHandle parsed(curl_url());
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0);
        return QStringLiteral("Den Rechner „%1“ findet das Netz nicht.")
            .arg(fromUtf8(urlPart(parsed.get(), CURLUPART_HOST)));
    }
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
        if (!proxy.isEmpty() && probe.statusLine.empty())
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
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("„%1“ ist keine gültige Webadresse (%2).").arg(shown(url), detail);
    default:
        return QStringLiteral("Der Webserver „%1“ lässt sich nicht fragen (%2).")
            .arg(server(url), detail);
    }
}

// A scheme of its own, RFC 3986's ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":".
std::string schemeOf(std::string_view location)
{
    const std::size_t colon = location.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = location[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return {};
        scheme += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

std::size_t onHeader(char *data, std::size_t size, std::size_t count, void *user)
{
    auto &probe = *static_cast<Probe *>(user);
    const std::size_t bytes = size * count;
    probe.headerBytes += bytes;
    if (probe.headerBytes > longestHeaders) {
        probe.headersTooLong = true;
        return 0;
    }
    const std::string_view line(data, bytes);
    if (line == "\r\n" || line == "\n")
        probe.headersEnded = true;
    if (line.starts_with("HTTP/")) {
        probe.statusLine = line.substr(0, line.find_last_not_of("\r\n") + 1);
    }
    return bytes;
}

// The first byte of a body ends the request: status and headers are all the check needs.
std::size_t onBody(char *, std::size_t, std::size_t, void *user)
{
    static_cast<Probe *>(user)->bodyStarted = true;
    return 0;
}

// Asks for all pictures at once, over a few connections to each server, or one over
// HTTP/2, as a browser asks for the pictures of a page.
class Questioning
{
public:
    Questioning(std::vector<Probe> &probes, int timeLimitMs, PictureFormat format)
        : m_probes(probes), m_timeLimitMs(timeLimitMs), m_format(format), m_multi(curl_multi_init())
    {
        curl_multi_setopt(m_multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS, connectionsPerServer);
        curl_multi_setopt(m_multi.get(), CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
    }

    Questioning(const Questioning &) = delete;
    Questioning &operator=(const Questioning &) = delete;

    ~Questioning()
    {
        for (Probe &probe : m_probes) {
            if (probe.easy)
                curl_multi_remove_handle(m_multi.get(), probe.easy.get());
            probe.easy.reset();
        }
    }

    void run()
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(m_timeLimitMs);
        for (Probe &probe : m_probes) {
            probe.visited = {probe.url};
            send(probe);
        }
        int running = 0;
        if (!m_probes.front().url.starts_with("https:"))
            m_inFlightLimit = connectionsPerServer;
        fill();
        while (m_pending > 0) {
            curl_multi_perform(m_multi.get(), &running);
            int left = 0;
            while (CURLMsg *message = curl_multi_info_read(m_multi.get(), &left)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                Probe *probe = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &probe);
                const CURLcode result = message->data.result;
                curl_multi_remove_handle(m_multi.get(), probe->easy.get());
                --m_pending;
                probe->inFlight = false;
                answered(*probe, result);
                if (m_failure)
                    throw *m_failure;
            }
            fill();
            if (m_pending == 0)
                break;
            const auto remaining =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            if (remaining <= 0)
                throw timedOut();
            // Now and then libcurl 7.88 does not end the wait when a request could go on
            // (seen over HTTP/2 with nginx: a second lost in one run of thirty); waiting
            // at most a tenth of a second at a time bounds what that costs.
            curl_multi_poll(m_multi.get(), nullptr, 0,
                            int(std::min<long long>(remaining, longestWaitMs)), nullptr);
        }
    }

private:
    // The next request of a picture, when there is room for it.
    void send(Probe &probe) { m_waiting.push_back(&probe); }

    // As many requests at once as a browser sends: as many as it keeps connections to a
    // server over HTTP/1.1, and many more once the server is seen to speak HTTP/2, which
    // over TLS the first answer tells. The requests wait here, not in libcurl's own queue,
    // which now and then lets one wait a second for a connection.
    void fill()
    {
        while (!m_waiting.empty() && m_pending < m_inFlightLimit) {
            Probe &probe = *m_waiting.front();
            m_waiting.pop_front();
            start(probe);
        }
    }

    void start(Probe &probe)
    {
        if (!probe.easy)
            probe.easy.reset(curl_easy_init());
        CURL *easy = probe.easy.get();
        curl_easy_reset(easy);
        probe.statusLine.clear();
        probe.headerBytes = 0;
        probe.headersTooLong = false;
        probe.headersEnded = false;
        probe.bodyStarted = false;
        probe.error[0] = 0;
        curl_easy_setopt(easy, CURLOPT_URL, probe.visited.back().c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &probe);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, probe.error);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, m_userAgent.c_str());
        // Redirects are followed here, hop by hop, to say where each led.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Over HTTP/2, which only TLS offers here, all requests share one connection: wait
        // for it rather than open more. Plain HTTP/1.1 would only wait for nothing.
        curl_easy_setopt(easy, CURLOPT_PIPEWAIT,
                         probe.visited.back().starts_with("https:") ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &probe);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &probe);
        // The certificates the curl tool takes from the environment, in its order: a test's
        // own CA, say, trusted for this check alone.
        for (const auto &[variable, option] : {std::pair{"CURL_CA_BUNDLE", CURLOPT_CAINFO},
                                               {"SSL_CERT_DIR", CURLOPT_CAPATH},
                                               {"SSL_CERT_FILE", CURLOPT_CAINFO}}) {
            if (const std::string value = environment(variable); !value.empty()) {
                curl_easy_setopt(easy, option, value.c_str());
                break;
            }
        }
        if (probe.askedWithGet) {
            // The first byte is enough to learn the status and the type.
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(easy, CURLOPT_RANGE, "0-0");
        } else {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        }
        curl_multi_add_handle(m_multi.get(), easy);
        probe.inFlight = true;
        ++m_pending;
    }

    void answered(Probe &probe, CURLcode result)
    {
        long version = 0;
        curl_easy_getinfo(probe.easy.get(), CURLINFO_HTTP_VERSION, &version);
        if (version == CURL_HTTP_VERSION_2_0)
            m_inFlightLimit = streamsPerConnection;
        else if (m_inFlightLimit < connectionsPerServer)
            m_inFlightLimit = connectionsPerServer;
        const std::string &url = probe.visited.back();
        const bool redirected = probe.visited.size() > 1;
        if (probe.headersTooLong) {
            report(probe, QStringLiteral("die Antwort hat Kopfzeilen ohne Ende (mehr als %1 KB)")
                                  .arg(longestHeaders / 1024) +
                              where(probe));
            return;
        }
        // libcurl refuses a single header line longer than it takes.
        if (result == CURLE_OUT_OF_MEMORY && !probe.statusLine.empty()) {
            report(probe, QStringLiteral("eine Kopfzeile der Antwort ist länger als %1 KB")
                                  .arg(CURL_MAX_HTTP_HEADER / 1024) +
                              where(probe));
            return;
        }
        // libcurl takes a connection closed within the headers as the end of an answer.
        if (result == CURLE_OK && !probe.headersEnded)
            result = CURLE_PARTIAL_FILE;
        if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && probe.bodyStarted)) {
            const QString problem = transportProblem(probe, result);
            if (!redirected) {
                m_failure = checkFailure(problem);
                return;
            }
            // The server asked answered; where it sent the browser does not.
            report(probe, QStringLiteral("umgeleitet nach „%1“, doch dort: %2")
                              .arg(shown(url), problem.chopped(1)));
            return;
        }

        long code = 0;
        curl_easy_getinfo(probe.easy.get(), CURLINFO_RESPONSE_CODE, &code);
        // Some servers answer only GET; the first byte tells as much as HEAD would.
        if ((code == 405 || code == 501) && !probe.askedWithGet) {
            probe.askedWithGet = true;
            probe.visited = {probe.url};
            send(probe);
            return;
        }
        const std::optional<std::string> retryAfter = headerValue(probe.easy.get(), "Retry-After");
        if (code == 429 || (code == 503 && retryAfter)) {
            // Busy or told to wait: says nothing of the picture.
            QString problem = QStringLiteral("Der Webserver „%1“ lässt sich jetzt nicht fragen: "
                                             "er antwortet „%2“ auf „%3“")
                                  .arg(server(url), answerOf(probe, code), shown(url));
            if (retryAfter)
                problem += QStringLiteral(" und will erst nach „%1“ wieder gefragt werden "
                                          "(Retry-After)")
                               .arg(fromUtf8(*retryAfter));
            m_failure = checkFailure(problem + u'.');
            return;
        }
        if (code == 301 || code == 302 || code == 303 || code == 307 || code == 308) {
            follow(probe, code);
            return;
        }
        judge(probe, code);
    }

    void follow(Probe &probe, long code)
    {
        const std::optional<std::string> location = headerValue(probe.easy.get(), "Location");
        if (!location || location->empty()) {
            report(probe, QStringLiteral("Umleitung ohne Ziel: %1").arg(answerOf(probe, code)) +
                              where(probe));
            return;
        }
        const std::string scheme = schemeOf(*location);
        if (!scheme.empty() && scheme != "http" && scheme != "https") {
            report(probe, QStringLiteral("Umleitung nach „%1“: dorthin folgt ihr kein Browser "
                                         "für ein Bild")
                              .arg(shown(location->substr(0, 200))));
            return;
        }
        char *target = nullptr;
        curl_easy_getinfo(probe.easy.get(), CURLINFO_REDIRECT_URL, &target);
        if (!target) {
            report(
                probe,
                QStringLiteral("Umleitung nach „%1“: keine gültige Adresse").arg(shown(*location)));
            return;
        }
        const std::string next(target);
        if (std::find(probe.visited.begin(), probe.visited.end(), next) != probe.visited.end()) {
            report(probe,
                   QStringLiteral("Umleitung im Kreis: führt wieder nach „%1“").arg(shown(next)));
            return;
        }
        if (int(probe.visited.size()) > maxRedirects) {
            report(probe, QStringLiteral("mehr als %1 Umleitungen, zuletzt nach „%2“")
                              .arg(maxRedirects)
                              .arg(shown(probe.visited.back())));
            return;
        }
        if (probe.visited.back().starts_with("https:") && next.starts_with("http:")) {
            report(probe, QStringLiteral("Umleitung von https auf das unverschlüsselte „%1“")
                              .arg(shown(next)));
            return;
        }
        probe.visited.push_back(next);
        send(probe);
    }

    static QString where(const Probe &probe)
    {
        return probe.visited.size() > 1
                   ? QStringLiteral(" (umgeleitet nach „%1“)").arg(shown(probe.visited.back()))
                   : QString();
    }

    void judge(Probe &probe, long code)
    {
        const bool redirected = probe.visited.size() > 1;
        if (code >= 200 && code < 300) {
            const char *contentType = nullptr;
            curl_easy_getinfo(probe.easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
            const QString type = contentType ? fromUtf8(contentType).trimmed() : QString();
            const QString mediaType = type.section(u';', 0, 0).trimmed().toLower();
            const bool png = m_format == PictureFormat::png;
            if (mediaType == (png ? u"image/png" : u"image/gif")) {
                if (redirected)
                    probe.line =
                        probe.path +
                        QStringLiteral("\tumgeleitet nach „%1“").arg(shown(probe.visited.back()));
            } else if (type.isEmpty()) {
                report(probe, QStringLiteral("kein %1: der Server nennt keinen Typ")
                                      .arg(png ? u"PNG" : u"GIF") +
                                  where(probe));
            } else {
                report(probe,
                       QStringLiteral("kein %1, sondern „%2“").arg(png ? u"PNG" : u"GIF", type) +
                           where(probe));
            }
            return;
        }
        const QString answer = answerOf(probe, code);
        if (code == 404 || code == 410) {
            // Missing, as in a folder on this machine: the path alone.
            probe.missing = true;
            probe.line =
                redirected ? probe.path + QStringLiteral("\tfehlt") + where(probe) : probe.path;
        } else if (code >= 400) {
            report(probe, QStringLiteral("vom Server verweigert: %1").arg(answer) + where(probe));
        } else {
            report(probe, QStringLiteral("unerwartete Antwort: %1").arg(answer) + where(probe));
        }
    }

    static void report(Probe &probe, const QString &note)
    {
        probe.missing = true;
        probe.line = probe.path + u'\t' + note;
    }

    // What the requests still open have got when the time is up.
    Failure timedOut() const
    {
        // A request that has headers coming says more than one that has nothing.
        const Probe *slowest = nullptr;
        for (const Probe &probe : m_probes) {
            if (!probe.line.isEmpty() || !probe.inFlight)
                continue;
            if (!slowest || (probe.headerBytes > 0 && slowest->headerBytes == 0))
                slowest = &probe;
        }
        const std::size_t count = std::size_t(m_pending) + m_waiting.size();
        const std::string &url = slowest ? slowest->visited.back() : m_probes.front().url;
        if (slowest && slowest->headerBytes > 0) {
            return checkFailure(
                QStringLiteral("Der Webserver „%1“ antwortet zu langsam: nach %2 s %3; auf „%4“ "
                               "schickt er noch immer Kopfzeilen (bisher %5 Bytes).")
                    .arg(server(url), seconds(m_timeLimitMs), missingAnswers(count), shown(url))
                    .arg(slowest->headerBytes));
        }
        return checkFailure(QStringLiteral("Der Webserver „%1“ antwortet nicht: nach %2 s %3.")
                                .arg(server(url), seconds(m_timeLimitMs), missingAnswers(count)));
    }

    std::vector<Probe> &m_probes;
    const int m_timeLimitMs;
    const PictureFormat m_format;
    const std::string m_userAgent =
        std::string(programName) + '/' + std::string(ruvo::releaseVersion);
    MultiHandle m_multi;
    int m_pending = 0; // the requests libcurl has
    int m_inFlightLimit = 1;
    std::deque<Probe *> m_waiting;
    std::optional<Failure> m_failure;
};

} // namespace

bool isHttpAddress(QStringView ordner)
{
    return ordner.startsWith(u"http://", Qt::CaseInsensitive) ||
           ordner.startsWith(u"https://", Qt::CaseInsensitive);
}

WebFolderCheck::WebFolderCheck(std::string ordner, int timeLimitMs, bool encoded,
                               PictureFormat format, NamedTrouble named)
    : m_ordner(std::move(ordner)), m_timeLimitMs(timeLimitMs), m_encoded(encoded), m_format(format),
      m_named(std::move(named))
{
}

void WebFolderCheck::addText(std::string_view text)
{
    for (const char character : text) {
        bool &seen = m_seen[static_cast<unsigned char>(character)];
        if (!seen)
            m_characters += character;
        seen = true;
    }
}

QStringList WebFolderCheck::run()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // The folder's own faults, said once before any question.
    const QString folder = codepage::toUnicode(m_ordner);
    {
        const UrlHandle url(curl_url());
        const std::string address = browserAddress(folder + QStringLiteral("/a.gif"));
        const CURLUcode parsed = curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0);
        if (parsed == CURLUE_BAD_PORT_NUMBER)
            throw checkFailure(QStringLiteral("Die Webadresse „%1“ nennt keinen gültigen Port "
                                              "(1 bis 65535).")
                                   .arg(folder));
        // libcurl takes "https:///a.gif" for the host "a.gif": an empty host is told here.
        const qsizetype hostStart = folder.indexOf(QStringLiteral("://")) + 3;
        const bool noHost = hostStart < 3 || hostStart == folder.size() ||
                            QStringLiteral("/?#").contains(folder[hostStart]);
        if (noHost || parsed == CURLUE_NO_HOST || parsed == CURLUE_BAD_HOSTNAME)
            throw checkFailure(
                QStringLiteral("Die Webadresse „%1“ nennt keinen gültigen Rechner.").arg(folder));
        if (parsed != CURLUE_OK)
            throw checkFailure(QStringLiteral("Die Webadresse „%1“ ist ungültig (libcurl: „%2“).")
                                   .arg(folder, fromUtf8(curl_url_strerror(parsed))));
    }

    // A picture that no browser loads is not asked for: the answer would not matter.
    std::vector<Probe> probes;
    probes.reserve(m_characters.size());
    std::vector<int> probeOf(m_characters.size(), -1);
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        const char character = m_characters[i];
        if (webPictureNote(character, m_encoded).trouble == WebPictureTrouble::neverLoads)
            continue;
        const QString path = codepage::toUnicode(inFormat(
            m_encoded ? encodedPicturePath(m_ordner, character) : picturePath(m_ordner, character),
            m_format));
        probeOf[i] = int(probes.size());
        Probe &probe = probes.emplace_back();
        probe.path = path;
        probe.url = browserAddress(path);
    }
    if (!probes.empty())
        Questioning(probes, m_timeLimitMs, m_format).run();

    QStringList lines;
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        const QString trouble = pictureTroubleLine(m_characters[i], m_encoded);
        if (!trouble.isEmpty()) {
            bool &named = (*m_named)[static_cast<unsigned char>(m_characters[i])];
            if (!named) {
                named = true;
                lines += trouble;
                ++(probeOf[i] < 0 ? m_tally.neverShown : m_tally.warnings);
            }
            if (probeOf[i] < 0)
                m_anyMissing = true;
        }
        if (probeOf[i] >= 0) {
            const Probe &probe = probes[std::size_t(probeOf[i])];
            if (!probe.line.isEmpty())
                lines += probe.line;
            m_anyMissing = m_anyMissing || probe.missing;
            ++m_tally.asked;
            if (!probe.missing)
                ++m_tally.found;
        }
    }
    return lines;
}
