// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "freshpages/freshpages.h"

#include "platform/platform.h"

namespace freshpages {

namespace {

// Below this, page faults cost too little to be worth a system call.
constexpr std::size_t worthwhile = std::size_t(16) << 20;

} // namespace

void prepareForWriting(void *begin, std::size_t length)
{
    if (length >= worthwhile)
        platform::prepareForWriting(begin, length);
}

} // namespace freshpages
