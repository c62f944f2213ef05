// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "freshpages/freshpages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace freshpages {

namespace {

// Below this, page faults cost too little to be worth a system call.
constexpr std::size_t worthwhile = std::size_t(16) << 20;

} // namespace

void prepareForWriting(void *begin, std::size_t length)
{
#if defined(__linux__)
    if (length < worthwhile)
        return;
#ifndef MADV_POPULATE_WRITE
    // Linux 5.14 and later; an older kernel refuses the call, which costs nothing.
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = std::uintptr_t(begin);
    // Whole pages only, so no byte outside the range is touched.
    const std::uintptr_t from = (start + page - 1) & ~(page - 1);
    const std::uintptr_t to = (start + length) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)length;
#endif
}

} // namespace freshpages
