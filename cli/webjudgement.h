// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a web server's answer means for one picture of a page: shown, missing, refused, a
// redirect to follow, a question to ask again, or a server that cannot be asked. Plain
// data in and out, so that the rules are tested without a server; the questions
// themselves are webtransport's, the lines webreport's.

#include "composer/setzen.h"

#include <QString>

#define CURL_DISABLE_TYPECHECK // only libcurl's result codes are used here
#include <curl/curl.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// As browsers: Chromium and Firefox follow twenty.
inline constexpr int maxRedirects = 20;
// Browsers take at most about 256 KB of headers; nothing a picture needs comes near it.
inline constexpr std::size_t longestHeaders = 256 * 1024;

// One picture's way to its answer, hop by hop.
struct PictureWay
{
    std::string url;                  // as a browser asks for it
    std::vector<std::string> visited; // the addresses asked, redirects included
    bool askedWithGet = false;        // else with HEAD

    bool redirected() const { return visited.size() > 1; }
};

// What the last hop received.
struct WebAnswer
{
    CURLcode result = CURLE_OK; // how the request ended
    std::string error;          // libcurl's words on it, where it has any
    long status = 0;
    std::string statusLine; // "HTTP/1.1 404 Not Found"; empty when none came
    bool headersTooLong = false;
    bool headersEnded = true; // the blank line after them came
    bool bodyStarted = false;
    std::optional<std::string> contentType;
    std::optional<std::string> location;
    std::optional<std::string> retryAfter;
    std::optional<std::string> redirectUrl; // the location resolved; none when invalid
};

struct Finding
{
    enum class Kind
    {
        shown,                    // nothing to say
        shownAfterRedirect,       // shown, but from elsewhere
        missing,                  // 404 or 410
        noType,                   // a picture without a media type
        notPicture,               // of another media type
        refused,                  // another 4xx or 5xx
        unexpected,               // 1xx or another 3xx
        headersTooLong,           // more than longestHeaders in all
        headerLineTooLong,        // one line more than libcurl takes
        unreachableAfterRedirect, // where a redirect led gave no answer
        redirectWithoutTarget,
        redirectOutOfWeb, // to a scheme no browser loads a picture by
        redirectInvalid,
        redirectLoop,
        tooManyRedirects,
        redirectToPlain, // from https to http
        unreachable,     // the server asked gave no answer: the check stops
        busy,            // 429, or 503 with Retry-After: the check stops
    };

    Kind kind = Kind::shown;
    CURLcode result = CURLE_OK; // what kept an answer away
    std::string address;        // a redirect's target

    // The picture does not show as the line asks, or may not.
    bool missing() const { return kind != Kind::shown && kind != Kind::shownAfterRedirect; }
    bool stopsCheck() const { return kind == Kind::unreachable || kind == Kind::busy; }
};

struct Verdict
{
    enum class Next
    {
        done,       // the finding is the picture's
        askWithGet, // from the start, with GET
        follow,     // to the finding's address
    };

    Next next = Next::done;
    Finding finding;
};

// The answer's media type as a message shows it.
QString contentType(const WebAnswer &answer);

Verdict judge(const PictureWay &way, const WebAnswer &answer, PictureFormat format);
