// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "webcheck.h"

#include "codepage.h"
#include "commandline.h"
#include "failure.h"
#include "picturetrouble.h"
#include "setzen.h"

#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Browsers follow about twenty; a picture font's server needs one or two.
constexpr int maxRedirects = 10;
constexpr int longestRequestMs = 10'000;

// One picture's question to the server, and its answer as a report line.
struct Probe
{
    QString path; // as the line has it
    QUrl url;     // as a browser asks for it
    bool askedWithGet = false;
    QList<QUrl> visited; // the addresses this request went to, redirects included
    std::optional<QUrl> loopAt;
    QString line; // empty when there is nothing to report
    bool missing = false;
};

QString shown(const QUrl &url)
{
    return url.toDisplayString();
}

QString server(const QUrl &url)
{
    return url
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                  QUrl::RemoveUserInfo)
        .toDisplayString();
}

QString seconds(int ms)
{
    return QLocale(QLocale::German).toString(ms / 1000.0, 'g', 6);
}

Failure checkFailure(const QString &problem)
{
    return {exitBadCall, QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), problem)};
}

// A request that got no answer from the server at all: the check cannot go on.
Failure transportFailure(const QNetworkReply &reply, int requestTimeoutMs)
{
    const QUrl url = reply.url();
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return checkFailure(
            QStringLiteral("Der Webserver „%1“ nimmt keine Verbindung an.").arg(server(url)));
    case QNetworkReply::HostNotFoundError:
        return checkFailure(
            QStringLiteral("Den Rechner „%1“ findet das Netz nicht.").arg(url.host()));
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the request's own time ran out
        return checkFailure(QStringLiteral("Der Webserver „%1“ antwortet nicht: nach %2 s keine "
                                           "Antwort auf „%3“.")
                                .arg(server(url), seconds(requestTimeoutMs), shown(url)));
    case QNetworkReply::SslHandshakeFailedError:
        return checkFailure(QStringLiteral("Die verschlüsselte Verbindung (TLS) zu „%1“ "
                                           "scheitert: %2.")
                                .arg(server(url), reply.errorString()));
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return checkFailure(QStringLiteral("Über den Proxy ist der Webserver „%1“ nicht zu "
                                           "fragen: %2.")
                                .arg(server(url), reply.errorString()));
    case QNetworkReply::RemoteHostClosedError:
        return checkFailure(
            QStringLiteral("Der Webserver „%1“ bricht die Verbindung ab.").arg(server(url)));
    default:
        return checkFailure(QStringLiteral("Der Webserver „%1“ lässt sich nicht fragen: %2.")
                                .arg(server(url), reply.errorString()));
    }
}

// Asks for all pictures at once; the manager keeps a few connections to each server
// open and reuses them, as a browser does for the pictures of a page.
class Questioning
{
public:
    Questioning(std::vector<Probe> &probes, int timeLimitMs)
        : m_probes(probes), m_timeLimitMs(timeLimitMs),
          m_requestTimeoutMs(std::min(longestRequestMs, timeLimitMs))
    {
    }

    void run()
    {
        if (m_probes.empty())
            return;
        for (Probe &probe : m_probes)
            send(probe);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [this] {
            fail(checkFailure(QStringLiteral("Der Webserver „%1“ antwortet nicht: nach %2 s "
                                             "fehlen noch %3 Antworten.")
                                  .arg(server(m_probes.front().url), seconds(m_timeLimitMs))
                                  .arg(m_pending.size())));
        });
        limit.start(m_timeLimitMs);
        if (!m_pending.isEmpty() && !m_failure)
            m_loop.exec();
        if (m_failure)
            throw *m_failure;
    }

private:
    void send(Probe &probe)
    {
        QNetworkRequest request(probe.url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(maxRedirects);
        request.setTransferTimeout(m_requestTimeoutMs);
        QNetworkReply *reply = nullptr;
        if (probe.askedWithGet) {
            // The first byte is enough to learn the status and the type.
            request.setRawHeader("Range", "bytes=0-0");
            reply = m_manager.get(request);
        } else {
            reply = m_manager.head(request);
        }
        m_pending.insert(reply);
        probe.visited = {probe.url};
        probe.loopAt.reset();
        QObject::connect(reply, &QNetworkReply::redirected, &m_receiver,
                         [&probe, reply](const QUrl &to) {
                             const QUrl next = probe.visited.back().resolved(to);
                             if (probe.visited.contains(next)) {
                                 probe.loopAt = next;
                                 reply->abort();
                                 return;
                             }
                             probe.visited.append(next);
                         });
        QObject::connect(reply, &QNetworkReply::finished, &m_receiver,
                         [this, &probe, reply] { answered(probe, *reply); });
    }

    void answered(Probe &probe, QNetworkReply &reply)
    {
        m_pending.remove(&reply);
        reply.deleteLater();
        if (m_failure)
            return;

        const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (probe.loopAt) {
            report(probe, QStringLiteral("Umleitung im Kreis: führt wieder nach „%1“")
                              .arg(shown(*probe.loopAt)));
        } else if (reply.error() == QNetworkReply::TooManyRedirectsError) {
            report(probe, QStringLiteral("mehr als %1 Umleitungen, zuletzt nach „%2“")
                              .arg(maxRedirects)
                              .arg(shown(probe.visited.back())));
        } else if (reply.error() == QNetworkReply::InsecureRedirectError) {
            report(probe, QStringLiteral("Umleitung von https auf das unverschlüsselte „%1“")
                              .arg(shown(reply.url())));
        } else if (!status.isValid()) {
            fail(transportFailure(reply, m_requestTimeoutMs));
            return;
        } else {
            const int code = status.toInt();
            // Some servers answer only GET; the first byte tells as much as HEAD would.
            if ((code == 405 || code == 501) && !probe.askedWithGet) {
                probe.askedWithGet = true;
                send(probe);
                return;
            }
            judge(probe, reply, code);
        }
        if (m_pending.isEmpty())
            m_loop.quit();
    }

    void judge(Probe &probe, const QNetworkReply &reply, int code)
    {
        const bool redirected = probe.visited.size() > 1;
        const QString where =
            redirected ? QStringLiteral(" (umgeleitet nach „%1“)").arg(shown(reply.url()))
                       : QString();
        if (code >= 200 && code < 300) {
            const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString();
            const QString mediaType = type.section(u';', 0, 0).trimmed().toLower();
            if (mediaType == u"image/gif") {
                if (redirected)
                    probe.line = probe.path +
                                 QStringLiteral("\tumgeleitet nach „%1“").arg(shown(reply.url()));
            } else if (type.isEmpty()) {
                report(probe, QStringLiteral("kein GIF: der Server nennt keinen Typ") + where);
            } else {
                report(probe, QStringLiteral("kein GIF, sondern „%1“").arg(type) + where);
            }
            return;
        }
        const QString phrase =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        const QString answer = QStringLiteral("%1 %2").arg(code).arg(phrase).trimmed();
        if (code == 404 || code == 410) {
            // Missing, as in a folder on this machine: the path alone.
            probe.missing = true;
            probe.line = redirected ? probe.path + QStringLiteral("\tfehlt") + where : probe.path;
        } else if (code >= 400) {
            report(probe, QStringLiteral("vom Server verweigert: %1").arg(answer) + where);
        } else {
            report(probe, QStringLiteral("unerwartete Antwort: %1").arg(answer) + where);
        }
    }

    static void report(Probe &probe, const QString &note)
    {
        probe.missing = true;
        probe.line = probe.path + u'\t' + note;
    }

    void fail(Failure failure)
    {
        if (m_failure)
            return;
        // The requests still open end with the manager, when the receiver is gone.
        m_failure = std::move(failure);
        m_loop.quit();
    }

    // The manager first and the receiver of the replies' signals last, so that no
    // signal of a reply that ends with the manager reaches the rest.
    QNetworkAccessManager m_manager;
    std::vector<Probe> &m_probes;
    const int m_timeLimitMs;
    const int m_requestTimeoutMs;
    QEventLoop m_loop;
    QSet<QNetworkReply *> m_pending;
    std::optional<Failure> m_failure;
    QObject m_receiver;
};

} // namespace

bool isHttpAddress(QStringView ordner)
{
    return ordner.startsWith(u"http://", Qt::CaseInsensitive) ||
           ordner.startsWith(u"https://", Qt::CaseInsensitive);
}

WebFolderCheck::WebFolderCheck(std::string ordner, int timeLimitMs)
    : m_ordner(std::move(ordner)), m_timeLimitMs(timeLimitMs)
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
    // A picture that no browser loads is not asked for: the answer would not matter.
    std::vector<Probe> probes;
    std::vector<int> probeOf(m_characters.size(), -1);
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        const char character = m_characters[i];
        if (webPictureNote(character).trouble == WebPictureTrouble::neverLoads)
            continue;
        const QString path = codepage::toUnicode(picturePath(m_ordner, character));
        // A browser sends the address's path as UTF-8, percent-encoded, whatever the page's
        // own encoding; QUrl makes the same of the Unicode text.
        probeOf[i] = int(probes.size());
        probes.push_back({path, QUrl(path), false, {}, {}, {}, false});
    }
    // Through the proxy the environment names (http_proxy, no_proxy), as a browser would go.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    Questioning(probes, m_timeLimitMs).run();

    QStringList lines;
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        const QString trouble = pictureTroubleLine(m_characters[i]);
        if (!trouble.isEmpty()) {
            lines += trouble;
            if (probeOf[i] < 0)
                m_anyMissing = true;
        }
        if (probeOf[i] >= 0) {
            const Probe &probe = probes[std::size_t(probeOf[i])];
            if (!probe.line.isEmpty())
                lines += probe.line;
            m_anyMissing = m_anyMissing || probe.missing;
        }
    }
    return lines;
}
