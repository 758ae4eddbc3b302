#pragma once

#include <cstddef>
#include <cstdint>

// Hints that change no result: memory that is about to be read is asked for, so that it is on its way into the
// caches while other work goes on. A function that does no more than ask may look to the compiler as if it did
// nothing, and its calls vanish: such a function is inlined where it is called.
namespace vemrak::platform {

constexpr uintptr_t kCacheLineBytes = 64;

// The cache line that holds `byte`.
[[gnu::always_inline]] inline void prefetch(const uint8_t* byte) {
    __builtin_prefetch(byte);
}

// Every cache line that holds one of the `bytes` bytes from `first` on.
[[gnu::always_inline]] inline void prefetch(const uint8_t* first, size_t bytes) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(first), end = start + bytes;
    for (uintptr_t line = start & ~(kCacheLineBytes - 1); line < end; line += kCacheLineBytes)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace vemrak::platform
