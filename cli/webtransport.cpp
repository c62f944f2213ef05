// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/webtransport.h"

#include "cli/programname.h"
#include "cli/webreport.h"
#include "platform/platform.h"
#include "ruvoversion.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace {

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
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// One question's request, and what its current hop has received.
struct Probe
{
    PictureQuestion *question = nullptr;
    std::string statusLine;
    std::size_t headerBytes = 0;
    bool headersTooLong = false;
    bool headersEnded = false;
    bool bodyStarted = false;
    bool inFlight = false;
    char error[CURL_ERROR_SIZE] = {};
    std::string distrust; // why the system does not trust the server, where it says so here
    EasyHandle easy;
};

std::optional<std::string> headerValue(CURL *easy, const char *name)
{
    curl_header *header = nullptr;
    if (curl_easy_header(easy, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK)
        return std::nullopt;
    return QByteArray(header->value).trimmed().toStdString();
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

struct UrlDeleter
{
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};

std::string hostOf(const std::string &url)
{
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    char *host = nullptr;
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return {};
    const std::string result = host;
    curl_free(host);
    return result;
}

// Once the connection is there and before the request goes: whether the system's own
// store trusts the server, where TLS does not check that itself everywhere.
int onConnected(void *user, char *, char *, int, int)
{
    auto &probe = *static_cast<Probe *>(user);
    curl_tlssessioninfo *session = nullptr;
    curl_easy_getinfo(probe.easy.get(), CURLINFO_TLS_SSL_PTR, &session);
    if (!session || !session->internals)
        probe.distrust = "no TLS session to check the server's certificate in";
    else
        probe.distrust = platform::serverCertificateDistrust(
            session->internals, hostOf(probe.question->way.visited.back()));
    return probe.distrust.empty() ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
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
    Questioning(std::vector<PictureQuestion> &questions, int timeLimitMs, PictureFormat format)
        : m_probes(questions.size()), m_timeLimitMs(timeLimitMs), m_format(format),
          m_multi(curl_multi_init())
    {
        for (std::size_t i = 0; i < questions.size(); ++i)
            m_probes[i].question = &questions[i];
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
            PictureWay &way = probe.question->way;
            way.visited = {way.url};
            send(probe);
        }
        int running = 0;
        if (!m_probes.front().question->way.url.starts_with("https:"))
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
        const PictureWay &way = probe.question->way;
        curl_easy_reset(easy);
        probe.statusLine.clear();
        probe.headerBytes = 0;
        probe.headersTooLong = false;
        probe.headersEnded = false;
        probe.bodyStarted = false;
        probe.error[0] = 0;
        probe.distrust.clear();
        curl_easy_setopt(easy, CURLOPT_URL, way.visited.back().c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &probe);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, probe.error);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, m_userAgent.c_str());
        // HTTP/2 over TLS: 0.16 to 0.73 of HTTP/1.1's time for a long line on Linux, 0.12 to
        // 1.06 under Wine, the more it saves the farther the server (bench/README.md).
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
        // Redirects are followed here, hop by hop, to say where each led.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // Over HTTP/2, which only TLS offers here, all requests share one connection: wait
        // for it rather than open more. Plain HTTP/1.1 would only wait for nothing.
        curl_easy_setopt(easy, CURLOPT_PIPEWAIT,
                         way.visited.back().starts_with("https:") ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &probe);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &probe);
        if (platform::systemCertificatesOnly()) {
            // Named no CA file, Schannel verifies against the system's store; libcurl's own
            // default would be a path on the machine that built it.
            curl_easy_setopt(easy, CURLOPT_CAINFO, static_cast<char *>(nullptr));
            curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char *>(nullptr));
            if (way.visited.back().starts_with("https:")) {
                curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, onConnected);
                curl_easy_setopt(easy, CURLOPT_PREREQDATA, &probe);
            }
        } else {
            // The certificates the curl tool takes from the environment, in its order: a
            // test's own CA, say, trusted for this check alone.
            for (const auto &[variable, option] : {std::pair{"CURL_CA_BUNDLE", CURLOPT_CAINFO},
                                                   {"SSL_CERT_DIR", CURLOPT_CAPATH},
                                                   {"SSL_CERT_FILE", CURLOPT_CAINFO}}) {
                if (const QByteArray value = qgetenv(variable); !value.isEmpty()) {
                    curl_easy_setopt(easy, option, value.constData());
                    break;
                }
            }
        }
        if (way.askedWithGet) {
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

    // What the hop received, as the judgement reads it.
    static WebAnswer answerOf(const Probe &probe, CURLcode result)
    {
        CURL *easy = probe.easy.get();
        WebAnswer answer;
        answer.result = probe.distrust.empty() ? result : CURLE_PEER_FAILED_VERIFICATION;
        answer.error = probe.distrust.empty() ? std::string(probe.error) : probe.distrust;
        answer.statusLine = probe.statusLine;
        answer.headersTooLong = probe.headersTooLong;
        answer.headersEnded = probe.headersEnded;
        answer.bodyStarted = probe.bodyStarted;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answer.status);
        const char *contentType = nullptr;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType);
        if (contentType)
            answer.contentType = contentType;
        answer.location = headerValue(easy, "Location");
        answer.retryAfter = headerValue(easy, "Retry-After");
        char *target = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &target);
        if (target)
            answer.redirectUrl = target;
        return answer;
    }

    void answered(Probe &probe, CURLcode result)
    {
        long version = 0;
        curl_easy_getinfo(probe.easy.get(), CURLINFO_HTTP_VERSION, &version);
        if (version == CURL_HTTP_VERSION_2_0)
            m_inFlightLimit = streamsPerConnection;
        else if (m_inFlightLimit < connectionsPerServer)
            m_inFlightLimit = connectionsPerServer;
        PictureQuestion &question = *probe.question;
        question.answer = answerOf(probe, result);
        const Verdict verdict = judge(question.way, question.answer, m_format);
        question.finding = verdict.finding;
        switch (verdict.next) {
        case Verdict::Next::done:
            if (question.finding.stopsCheck())
                throw stopFailure(question.way, question.answer, question.finding);
            return;
        case Verdict::Next::askWithGet:
            question.way.askedWithGet = true;
            question.way.visited = {question.way.url};
            send(probe);
            return;
        case Verdict::Next::follow:
            question.way.visited.push_back(verdict.finding.address);
            send(probe);
            return;
        }
    }

    // What the requests still open have got when the time is up.
    Failure timedOut() const
    {
        // A request that has headers coming says more than one that has nothing.
        const Probe *slowest = nullptr;
        for (const Probe &probe : m_probes) {
            if (!probe.inFlight)
                continue;
            if (!slowest || (probe.headerBytes > 0 && slowest->headerBytes == 0))
                slowest = &probe;
        }
        const std::size_t count = std::size_t(m_pending) + m_waiting.size();
        const std::string &url =
            slowest ? slowest->question->way.visited.back() : m_probes.front().question->way.url;
        return timeLimitFailure(url, m_timeLimitMs, count, slowest ? slowest->headerBytes : 0);
    }

    std::vector<Probe> m_probes;
    const int m_timeLimitMs;
    const PictureFormat m_format;
    const std::string m_userAgent =
        std::string(programName) + '/' + std::string(ruvo::releaseVersion);
    MultiHandle m_multi;
    int m_pending = 0; // the requests libcurl has
    int m_inFlightLimit = 1;
    std::deque<Probe *> m_waiting;
};

} // namespace

void askAll(std::vector<PictureQuestion> &questions, int timeLimitMs, PictureFormat format)
{
    if (!questions.empty())
        Questioning(questions, timeLimitMs, format).run();
}
