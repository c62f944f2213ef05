// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Between the two halves of the libcurl the web check calls: its plain functions in
// curlondemand.cpp, which opens the library, and its three variadic ones in curloptions.c.
// Those are C because C takes an enum as the integer type it is passed as, so that
// va_start after the option is defined, as in libcurl itself; C++ leaves it undefined.

#define CURL_DISABLE_TYPECHECK // its macros would rename the definitions
#include <curl/curl.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef CURLcode (*CurlEasySetopt)(CURL *, CURLoption, ...);
typedef CURLcode (*CurlEasyGetinfo)(CURL *, CURLINFO, ...);
typedef CURLMcode (*CurlMultiSetopt)(CURLM *, CURLMoption, ...);

struct CurlVariadics
{
    CurlEasySetopt easySetopt;
    CurlEasyGetinfo easyGetinfo;
    CurlMultiSetopt multiSetopt;
};

// The opened library's, or all null when it cannot be opened. Never throws: only a handle
// from the plain functions, which report the failure, reaches the variadic ones.
struct CurlVariadics curlVariadics(void);

#ifdef __cplusplus
}
#endif
