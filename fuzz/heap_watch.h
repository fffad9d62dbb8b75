/* SPDX-License-Identifier: GPL-3.0-or-later */
// How far the heap grows while a parser reads one input, so a target can hold
// a parser to a bound proportional to the input (an input that makes the
// reader build far more than it holds, as an entity expanded over and over
// would, fails the property instead of only slowing the run).
//
// The sanitizers' allocator reports every allocation and release through
// hooks; without a sanitizer (the replay in the ordinary build) there is no
// such report and the growth reads as unknown, so the bound is checked by
// fuzz/run and by the asan build only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_FUZZ_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_FUZZ_HEAP_HOOKS 1
#endif
#endif

#ifdef QUILLON_FUZZ_HEAP_HOOKS
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace fuzz
{

class HeapWatch
{
  public:
    // Starts watching; the peak is counted from the heap's size at this point.
    HeapWatch()
    {
#ifdef QUILLON_FUZZ_HEAP_HOOKS
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(
                                          &HeapWatch::allocated, &HeapWatch::released) != 0;
        installed_ = installed;
        start_ = live().load(std::memory_order_relaxed);
        peak().store(start_, std::memory_order_relaxed);
#endif
    }

    // The most the heap held beyond its size at the start; none when the
    // allocator does not report.
    std::optional<std::int64_t> peakGrowth() const
    {
        if (!installed_)
            return std::nullopt;
        return peak().load(std::memory_order_relaxed) - start_;
    }

  private:
    static std::atomic<std::int64_t>& live()
    {
        static std::atomic<std::int64_t> bytes{0};
        return bytes;
    }

    static std::atomic<std::int64_t>& peak()
    {
        static std::atomic<std::int64_t> bytes{0};
        return bytes;
    }

#ifdef QUILLON_FUZZ_HEAP_HOOKS
    static void allocated(const volatile void*, size_t size)
    {
        const std::int64_t now =
            live().fetch_add(std::int64_t(size), std::memory_order_relaxed) + std::int64_t(size);
        std::int64_t seen = peak().load(std::memory_order_relaxed);
        while (now > seen && !peak().compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
        }
    }

    // Called before the block is given back, while its size is still known.
    static void released(const volatile void* block)
    {
        if (block)
            live().fetch_sub(std::int64_t(__sanitizer_get_allocated_size(block)),
                             std::memory_order_relaxed);
    }
#endif

    bool installed_ = false;
    std::int64_t start_ = 0;
};

// The bound every parser target holds to: 64 bytes per input byte, plus what
// a reader allocates whatever its input (its buffers, a file's path).
inline bool withinHeapBound(const HeapWatch& watch, std::size_t inputSize,
                            std::int64_t fixedAllowance)
{
    const auto growth = watch.peakGrowth();
    return !growth || *growth <= 64 * std::int64_t(inputSize) + fixedAllowance;
}

} // namespace fuzz
