// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The copy kernel of the line writers: a line is mostly pieces made once and copied as
// whole blocks of a size known at compile time, each block reaching up to its stride past
// its piece, which the next piece then overwrites.

#include <cstddef>
#include <cstring>
#include <type_traits>

// Function clones need an ELF loader's indirect functions, so other targets get the one loop.
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define RUVO_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
// A block of 64 bytes at an odd place always straddles two cache lines: there two stores
// of 32 bytes are quicker than one of 64.
#define RUVO_256_BIT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define RUVO_VECTOR_CLONES
#define RUVO_256_BIT_CLONES
#endif

namespace blockcopy {

// The widest vector store the blocks are cut into.
inline constexpr std::size_t widestChunk = 32;

using Chunk [[gnu::vector_size(widestChunk), gnu::may_alias, gnu::aligned(1)]] = char;

// Copies a block of `Block` bytes in vector moves, which the clones widen where the
// processor has wider ones; a block of 0 copies `stride` bytes as they are. A copy of a
// known size below `widestInlineCopy` the compiler writes out as moves in a row; a wider
// one goes as a loop of vector stores, which holds the code of each clone small.
inline constexpr std::size_t widestInlineCopy = 128;

template <std::size_t Block>
[[gnu::always_inline]] inline void copy(char *at, const char *source, std::size_t stride)
{
    if constexpr (Block == 0) {
        std::memcpy(at, source, stride);
    } else if constexpr (Block < widestInlineCopy) {
        std::memcpy(at, source, Block);
    } else {
        static_assert(Block % widestChunk == 0);
        for (std::size_t chunk = 0; chunk < Block; chunk += widestChunk)
            *reinterpret_cast<Chunk *>(at + chunk) =
                *reinterpret_cast<const Chunk *>(source + chunk);
    }
}

// Calls `put` with the block of `stride` among `Blocks` as a compile-time constant, or
// with 0 for any other stride. Called from a cloned function, it is inlined into each clone.
template <std::size_t... Blocks, typename Put>
[[gnu::always_inline]] inline auto withBlock(std::size_t stride, Put put)
{
    using Result = decltype(put(std::integral_constant<std::size_t, 0>{}));
    Result result{};
    const bool found = ((stride == Blocks &&
                         (result = put(std::integral_constant<std::size_t, Blocks>{}), true)) ||
                        ...);
    if (!found)
        result = put(std::integral_constant<std::size_t, 0>{});
    return result;
}

} // namespace blockcopy
