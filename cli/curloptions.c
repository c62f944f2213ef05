// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// libcurl's variadic functions, forwarded to the library opened: each reads its one
// argument with the type the option's or the information's number range gives, as
// libcurl reads it, and passes it on with that type.

#include "cli/curlondemand.h"

#include <stdarg.h>

// A callback is read with the option's own type, which its range does not tell.
static CURLcode setCallback(CurlEasySetopt set, CURL *easy, CURLoption option, va_list arguments)
{
    // The argument is taken from the caller's own list. Once va_arg has been used on it here, its
    // value in the caller is indeterminate, so curl_easy_setopt may do nothing more with it than
    // va_end.
    switch (option) {
    // These three share one case because libcurl gives them the same callback type; an option may
    // join a case only if its type is the same.
    case CURLOPT_WRITEFUNCTION:
    case CURLOPT_HEADERFUNCTION:
    case CURLOPT_INTERLEAVEFUNCTION:
        return set(easy, option, va_arg(arguments, curl_write_callback));
    case CURLOPT_READFUNCTION:
        return set(easy, option, va_arg(arguments, curl_read_callback));
    case CURLOPT_XFERINFOFUNCTION:
        return set(easy, option, va_arg(arguments, curl_xferinfo_callback));
    case CURLOPT_DEBUGFUNCTION:
        return set(easy, option, va_arg(arguments, curl_debug_callback));
    case CURLOPT_SSL_CTX_FUNCTION:
        return set(easy, option, va_arg(arguments, curl_ssl_ctx_callback));
    case CURLOPT_SOCKOPTFUNCTION:
        return set(easy, option, va_arg(arguments, curl_sockopt_callback));
    case CURLOPT_OPENSOCKETFUNCTION:
        return set(easy, option, va_arg(arguments, curl_opensocket_callback));
    case CURLOPT_CLOSESOCKETFUNCTION:
        return set(easy, option, va_arg(arguments, curl_closesocket_callback));
    case CURLOPT_SEEKFUNCTION:
        return set(easy, option, va_arg(arguments, curl_seek_callback));
    case CURLOPT_PREREQFUNCTION:
        return set(easy, option, va_arg(arguments, curl_prereq_callback));
    default:
        // A callback nobody here sets, of a type not listed: refused as libcurl refuses
        // an option it does not know, rather than read with a wrong type.
        return CURLE_UNKNOWN_OPTION;
    }
}

// The option numbers are grouped by argument type, so the range alone picks the type:
// CURLOPT_TIMEOUT, 13, is below 10000 and read as a long, CURLOPT_URL, 10002, as a pointer, and
// CURLOPT_WRITEFUNCTION, 20011, goes on to setCallback. Callers must pass a number as a long, 1L
// and not 1, since va_arg converts nothing.
CURLcode curl_easy_setopt(CURL *easy, CURLoption option, ...)
{
    const CurlEasySetopt set = curlVariadics().easySetopt;
    // Tested before va_start, so that this return owes no va_end.
    if (!set)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result = CURLE_UNKNOWN_OPTION;
    // The ranges are tested in rising order, each by its upper bound alone; in another order a
    // long option would also pass the test for pointers. An option beyond the blobs meets no
    // branch: its argument stays unread and the result is CURLE_UNKNOWN_OPTION.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = set(easy, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = set(easy, option, va_arg(arguments, void *));
    else if (option < CURLOPTTYPE_OFF_T)
        result = setCallback(set, easy, option, arguments);
    else if (option < CURLOPTTYPE_BLOB)
        result = set(easy, option, va_arg(arguments, curl_off_t));
    else if (option < CURLOPTTYPE_BLOB + CURLOPTTYPE_OBJECTPOINT)
        result = set(easy, option, va_arg(arguments, struct curl_blob *));
    va_end(arguments);
    return result;
}

// Here the type is held in bits of the number rather than in a range. The pointer is handed on as
// it came, so the library writes straight into the caller's variable.
CURLcode curl_easy_getinfo(CURL *easy, CURLINFO info, ...)
{
    const CurlEasyGetinfo get = curlVariadics().easyGetinfo;
    if (!get)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    CURLcode result = CURLE_UNKNOWN_OPTION;
    // CURLINFO_RESPONSE_CODE, 0x200002, leaves 0x200000 under the mask, which is CURLINFO_LONG. A
    // type without a case keeps CURLE_UNKNOWN_OPTION, and its argument is not read.
    switch (info & CURLINFO_TYPEMASK) {
    case CURLINFO_STRING:
        result = get(easy, info, va_arg(arguments, char **));
        break;
    case CURLINFO_LONG:
        result = get(easy, info, va_arg(arguments, long *));
        break;
    case CURLINFO_DOUBLE:
        result = get(easy, info, va_arg(arguments, double *));
        break;
    // A separate case for CURLINFO_PTR would be a duplicate label and not compile.
    case CURLINFO_SLIST: // and CURLINFO_PTR, the same range
        result = get(easy, info, va_arg(arguments, struct curl_slist **));
        break;
    case CURLINFO_SOCKET:
        result = get(easy, info, va_arg(arguments, curl_socket_t *));
        break;
    case CURLINFO_OFF_T:
        result = get(easy, info, va_arg(arguments, curl_off_t *));
        break;
    }
    va_end(arguments);
    return result;
}

CURLMcode curl_multi_setopt(CURLM *multi, CURLMoption option, ...)
{
    const CurlMultiSetopt set = curlVariadics().multiSetopt;
    // CURLMcode has no counterpart to CURLE_FAILED_INIT, so a library that could not be opened is
    // reported as a bad handle.
    if (!set)
        return CURLM_BAD_HANDLE;
    va_list arguments;
    va_start(arguments, option);
    CURLMcode result = CURLM_UNKNOWN_OPTION;
    // Callbacks are picked out by name first, as their range does not tell their type.
    switch (option) {
    case CURLMOPT_SOCKETFUNCTION:
        result = set(multi, option, va_arg(arguments, curl_socket_callback));
        break;
    case CURLMOPT_TIMERFUNCTION:
        result = set(multi, option, va_arg(arguments, curl_multi_timer_callback));
        break;
    case CURLMOPT_PUSHFUNCTION:
        result = set(multi, option, va_arg(arguments, curl_push_callback));
        break;
    default:
        // A callback option without a case above lies between CURLOPTTYPE_FUNCTIONPOINT and
        // CURLOPTTYPE_OFF_T and meets none of these branches, so it is refused as unknown and its
        // argument left unread.
        if (option < CURLOPTTYPE_OBJECTPOINT)
            result = set(multi, option, va_arg(arguments, long));
        else if (option < CURLOPTTYPE_FUNCTIONPOINT)
            result = set(multi, option, va_arg(arguments, void *));
        else if (option >= CURLOPTTYPE_OFF_T)
            result = set(multi, option, va_arg(arguments, curl_off_t));
        break;
    }
    va_end(arguments);
    return result;
}
