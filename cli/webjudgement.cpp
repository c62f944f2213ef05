// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/webjudgement.h"

#include "clibase/arguments.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

using Kind = Finding::Kind;

Verdict found(Kind kind, std::string address = {}, CURLcode result = CURLE_OK)
{
    return {Verdict::Next::done, {kind, result, std::move(address)}};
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

Verdict followed(const PictureWay &way, const WebAnswer &answer)
{
    const std::optional<std::string> &location = answer.location;
    if (!location || location->empty())
        return found(Kind::redirectWithoutTarget);
    const std::string scheme = schemeOf(*location);
    if (!scheme.empty() && scheme != "http" && scheme != "https")
        return found(Kind::redirectOutOfWeb, location->substr(0, 200));
    if (!answer.redirectUrl)
        return found(Kind::redirectInvalid, *location);
    const std::string &next = *answer.redirectUrl;
    if (std::find(way.visited.begin(), way.visited.end(), next) != way.visited.end())
        return found(Kind::redirectLoop, next);
    if (int(way.visited.size()) > maxRedirects)
        return found(Kind::tooManyRedirects);
    if (way.visited.back().starts_with("https:") && next.starts_with("http:"))
        return found(Kind::redirectToPlain, next);
    return {Verdict::Next::follow, {Kind::shown, CURLE_OK, next}};
}

Verdict answered(const WebAnswer &answer, PictureFormat format, bool redirected)
{
    const long code = answer.status;
    if (code >= 200 && code < 300) {
        const QString type = contentType(answer);
        const QString mediaType = type.section(u';', 0, 0).trimmed().toLower();
        if (mediaType == (format == PictureFormat::png ? u"image/png" : u"image/gif"))
            return found(redirected ? Kind::shownAfterRedirect : Kind::shown);
        return found(type.isEmpty() ? Kind::noType : Kind::notPicture);
    }
    if (code == 404 || code == 410)
        return found(Kind::missing);
    return found(code >= 400 ? Kind::refused : Kind::unexpected);
}

} // namespace

QString contentType(const WebAnswer &answer)
{
    if (!answer.contentType)
        return {};
    const std::string &type = *answer.contentType;
    return visibleText(QString::fromUtf8(type.data(), qsizetype(type.size())), 1000).trimmed();
}

Verdict judge(const PictureWay &way, const WebAnswer &answer, PictureFormat format)
{
    if (answer.headersTooLong)
        return found(Kind::headersTooLong);
    // libcurl refuses a single header line longer than it takes.
    if (answer.result == CURLE_OUT_OF_MEMORY && !answer.statusLine.empty())
        return found(Kind::headerLineTooLong);
    CURLcode result = answer.result;
    // libcurl takes a connection closed within the headers as the end of an answer.
    if (result == CURLE_OK && !answer.headersEnded)
        result = CURLE_PARTIAL_FILE;
    // The body's first byte ends the request on purpose.
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && answer.bodyStarted)) {
        // The server asked answered; where it sent the browser does not.
        return found(way.redirected() ? Kind::unreachableAfterRedirect : Kind::unreachable, {},
                     result);
    }
    const long code = answer.status;
    // Some servers answer only GET; the first byte tells as much as HEAD would.
    if ((code == 405 || code == 501) && !way.askedWithGet)
        return {Verdict::Next::askWithGet, {}};
    // Busy or told to wait: says nothing of the picture.
    if (code == 429 || (code == 503 && answer.retryAfter))
        return found(Kind::busy);
    if (code == 301 || code == 302 || code == 303 || code == 307 || code == 308)
        return followed(way, answer);
    return answered(answer, format, way.redirected());
}
