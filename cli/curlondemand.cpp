// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The libcurl functions the web check calls, each forwarded to the real library, which is
// opened when the first of them is called; the variadic ones are in curloptions.c. Linked
// at build time, libcurl and the TLS, LDAP, SSH and Kerberos libraries it brings would be
// loaded at every start, and would double the time of a one-line call that asks no web.

#include "cli/curlondemand.h"

#include "cli/programname.h"
#include "clibase/failure.h"

#include <QString>

#include <dlfcn.h>

namespace {

// The name the library's ABI carries: any libcurl 7 or 8 answers to it.
constexpr char libraryName[] = "libcurl.so.4";

#define RUVO_CURL_FUNCTIONS(X)                                                                     \
    X(curl_global_init)                                                                            \
    X(curl_free)                                                                                   \
    X(curl_easy_init)                                                                              \
    X(curl_easy_cleanup)                                                                           \
    X(curl_easy_reset)                                                                             \
    X(curl_easy_setopt)                                                                            \
    X(curl_easy_getinfo)                                                                           \
    X(curl_easy_strerror)                                                                          \
    X(curl_easy_header)                                                                            \
    X(curl_multi_init)                                                                             \
    X(curl_multi_cleanup)                                                                          \
    X(curl_multi_setopt)                                                                           \
    X(curl_multi_add_handle)                                                                       \
    X(curl_multi_remove_handle)                                                                    \
    X(curl_multi_perform)                                                                          \
    X(curl_multi_poll)                                                                             \
    X(curl_multi_info_read)                                                                        \
    X(curl_url)                                                                                    \
    X(curl_url_cleanup)                                                                            \
    X(curl_url_get)                                                                                \
    X(curl_url_set)                                                                                \
    X(curl_url_strerror)

struct Functions
{
#define RUVO_CURL_POINTER(name) decltype(&::name) name = nullptr;
    RUVO_CURL_FUNCTIONS(RUVO_CURL_POINTER)
#undef RUVO_CURL_POINTER
};

struct Library
{
    Functions functions;
    QString problem; // why the web check cannot ask; empty when it can
};

// Text from the system, with any control character shown as its code point.
QString visible(const char *text)
{
    QString result;
    for (const QChar c : QString::fromLocal8Bit(text))
        result += c.isPrint()
                      ? QString(c)
                      : QStringLiteral("U+%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
    return result;
}

template <typename Function> bool resolve(void *handle, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

Library open(const char *name)
{
    Library library;
    // Bound lazily and kept open to the end, as the linked library was.
    void *handle = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        library.problem = QStringLiteral("Die Prüfung im Web braucht die Bibliothek libcurl, "
                                         "doch „%1“ lässt sich nicht laden: %2.")
                              .arg(QString::fromLatin1(name), visible(dlerror()));
        return library;
    }
    // All at once, so that a library too old fails before the first question, not midway.
    const auto lacking = [&library, name](const char *function) {
        library.problem = QStringLiteral("Die Prüfung im Web braucht die Bibliothek libcurl ab "
                                         "Version %1, doch in „%2“ fehlt die Funktion %3.")
                              .arg(QStringLiteral(RUVO_LEAST_CURL), QString::fromLatin1(name),
                                   QString::fromLatin1(function));
        return library;
    };
#define RUVO_CURL_RESOLVE(function)                                                                \
    if (!resolve(handle, #function, library.functions.function))                                   \
        return lacking(#function);
    RUVO_CURL_FUNCTIONS(RUVO_CURL_RESOLVE)
#undef RUVO_CURL_RESOLVE
    return library;
}

// The library's functions, or the web check's failure when it has none: the check ends
// with that message as with any other it cannot begin.
const Functions &curl()
{
    static const Library library = open(libraryName);
    if (!library.problem.isEmpty()) {
        throw Failure{
            exitBadCall,
            QStringLiteral("%1: %2\n").arg(QString::fromLatin1(programName), library.problem)};
    }
    return library.functions;
}

} // namespace

// With C's linkage, a definition whose types differ from the header's is an error here,
// not a second function beside it.
extern "C" {

CurlVariadics curlVariadics()
{
    try {
        const Functions &library = curl();
        return {library.curl_easy_setopt, library.curl_easy_getinfo, library.curl_multi_setopt};
    } catch (const Failure &) {
        return {};
    }
}

CURLcode curl_global_init(long flags)
{
    return curl().curl_global_init(flags);
}

// Freeing, cleaning up and removing need the library only for what came from it, so with
// nothing to free they neither load it nor fail, as destructors may call them.
void curl_free(void *pointer)
{
    if (pointer)
        curl().curl_free(pointer);
}

CURL *curl_easy_init()
{
    return curl().curl_easy_init();
}

void curl_easy_cleanup(CURL *easy)
{
    if (easy)
        curl().curl_easy_cleanup(easy);
}

void curl_easy_reset(CURL *easy)
{
    curl().curl_easy_reset(easy);
}

const char *curl_easy_strerror(CURLcode code)
{
    return curl().curl_easy_strerror(code);
}

CURLHcode curl_easy_header(CURL *easy, const char *name, size_t index, unsigned int origin,
                           int request, curl_header **header)
{
    return curl().curl_easy_header(easy, name, index, origin, request, header);
}

CURLM *curl_multi_init()
{
    return curl().curl_multi_init();
}

CURLMcode curl_multi_cleanup(CURLM *multi)
{
    return multi ? curl().curl_multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM *multi, CURL *easy)
{
    return curl().curl_multi_add_handle(multi, easy);
}

CURLMcode curl_multi_remove_handle(CURLM *multi, CURL *easy)
{
    return multi ? curl().curl_multi_remove_handle(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM *multi, int *running)
{
    return curl().curl_multi_perform(multi, running);
}

CURLMcode curl_multi_poll(CURLM *multi, curl_waitfd extra[], unsigned int count, int timeoutMs,
                          int *woken)
{
    return curl().curl_multi_poll(multi, extra, count, timeoutMs, woken);
}

CURLMsg *curl_multi_info_read(CURLM *multi, int *left)
{
    return curl().curl_multi_info_read(multi, left);
}

CURLU *curl_url()
{
    return curl().curl_url();
}

void curl_url_cleanup(CURLU *url)
{
    if (url)
        curl().curl_url_cleanup(url);
}

CURLUcode curl_url_get(CURLU *url, CURLUPart part, char **value, unsigned int flags)
{
    return curl().curl_url_get(url, part, value, flags);
}

CURLUcode curl_url_set(CURLU *url, CURLUPart part, const char *value, unsigned int flags)
{
    return curl().curl_url_set(url, part, value, flags);
}

const char *curl_url_strerror(CURLUcode code)
{
    return curl().curl_url_strerror(code);
}

} // extern "C"
