// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace freshpages {

// Has the kernel back the untouched memory in [begin, begin + length) with pages now, in
// one call, rather than one page fault at a time as the memory is first written: for a
// buffer of hundreds of megabytes that halves the time of its first fill. Nothing is
// written, so it may be called on storage that holds no objects yet, such as a string's
// reserved capacity. Does nothing for short lengths or where the system cannot do it.
void prepareForWriting(void *begin, std::size_t length);

} // namespace freshpages
