// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each system's implementation shares of a bounded read.

#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace platform {

// Fills `reading` with what `readSome` gives (bytes read, 0 at the end, -1 with errno
// set), starting with room for the `size` bytes the file has now, and reading to one byte
// past `limit`, for a file that grows meanwhile.
template <typename ReadSome>
void readToLimit(FileReading &reading, std::size_t size, std::size_t limit, ReadSome readSome)
{
    std::string &text = reading.bytes;
    text.assign(size + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const long got = readSome(text.data() + filled, text.size() - filled);
        if (got < 0) {
            reading.outcome = FileReading::Outcome::failed;
            reading.error = errno;
            text.clear();
            return;
        }
        if (got == 0)
            break;
        filled += std::size_t(got);
        if (filled == text.size() && text.size() <= limit)
            text.resize(std::min(text.size() * 2, limit + 1));
    }
    const bool tooLarge = filled > limit;
    text.resize(tooLarge ? 0 : filled);
    reading.outcome = tooLarge ? FileReading::Outcome::tooLarge : FileReading::Outcome::read;
}

} // namespace platform
