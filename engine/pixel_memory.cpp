#include "engine/pixel_memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vemrak {
namespace {

constexpr size_t kSmallestKept = 128 << 10;  // malloc reuses smaller blocks by itself
#ifdef VEMRAK_EXACT_ALLOCATIONS
constexpr size_t kMostBytesKept = 0;
#else
constexpr size_t kMostBytesKept = 64 << 20;
#endif

struct Block {
    uint8_t* memory = nullptr;
    size_t capacity = 0;
};

struct Spares {
    std::atomic_flag busy;
    std::array<Block, 16> blocks;  // the oldest first
    size_t count = 0;
    size_t bytes = 0;
};

constinit Spares spares;

// No thread ever waits for another: while the spares are in use, `work` is left undone and malloc or free serves.
template <typename Work>
void with_spares(Work work) {
    if (spares.busy.test_and_set(std::memory_order_acquire)) return;
    work();
    spares.busy.clear(std::memory_order_release);
}

bool is_worth_keeping(size_t size) {
    return size >= kSmallestKept && size <= kMostBytesKept / 2;
}

Block remove_spare(size_t index) {
    const Block block = spares.blocks[index];
    std::shift_left(spares.blocks.begin() + index, spares.blocks.begin() + spares.count--, 1);
    spares.bytes -= block.capacity;
    return block;
}

// The newest block that fits without much waste, as it is the likeliest to be still in the processor's cache.
Block take_spare(size_t size) {
    Block block;
    with_spares([&] {
        for (size_t i = spares.count; i-- > 0 && !block.memory;) {
            const size_t capacity = spares.blocks[i].capacity;
            if (capacity >= size && capacity / 2 <= size) block = remove_spare(i);
        }
    });
    return block;
}

}  // namespace

void RecyclePixels::operator()(uint8_t* block) const {
    if (is_worth_keeping(capacity)) {
        with_spares([&] {
            while (spares.count == spares.blocks.size() || spares.bytes + capacity > kMostBytesKept) {
                std::free(remove_spare(0).memory);
            }
            spares.blocks[spares.count++] = {std::exchange(block, nullptr), capacity};
            spares.bytes += capacity;
        });
    }
    std::free(block);
}

PixelMemory allocate_pixels(size_t size, Fill fill) {
    if (is_worth_keeping(size)) {
        if (const Block spare = take_spare(size); spare.memory) {
            if (fill == Fill::kZero) std::memset(spare.memory, 0, size);
            return {spare.memory, {spare.capacity}};
        }
        size += size / 32;  // scanned pages of one paper size differ a little
    }
    size = std::max<size_t>(size, 1);
    return {static_cast<uint8_t*>(fill == Fill::kZero ? std::calloc(size, 1) : std::malloc(size)), {size}};
}

void free_spare_pixels() {
    with_spares([] {
        while (spares.count > 0) std::free(remove_spare(0).memory);
    });
}

}  // namespace vemrak
