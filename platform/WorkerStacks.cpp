// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WorkerStacks.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform
{

std::size_t workerStackBytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return 4u << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return 4u << 20;
#else
    return 256u << 10;
#endif
#else
    return 256u << 10;
#endif
}

WorkerStacks::WorkerStacks(std::size_t count, std::size_t bytesEach)
{
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (count == 0 || pageSize <= 0)
        return;
    const auto page = static_cast<std::size_t>(pageSize);
    guardBytes_ = page;
    stackBytes_ = (bytesEach + page - 1) / page * page;
    const std::size_t slot = guardBytes_ + stackBytes_;
    if (count > static_cast<std::size_t>(-1) / slot)
        return;
    regionBytes_ = count * slot;
    // Reserved, not committed: only the pages a worker touches count.
    void* region = ::mmap(nullptr, regionBytes_, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (region == MAP_FAILED)
        return;
    region_ = static_cast<char*>(region);
    count_ = count;
    // Stacks grow down: each one's guard lies at the bottom of its slot, so
    // running off a stack faults instead of writing into the next one.
    for (std::size_t i = 0; i < count_; ++i)
        if (::mprotect(region_ + i * slot, guardBytes_, PROT_NONE) != 0) {
            release();
            return;
        }
}

WorkerStacks::~WorkerStacks()
{
    release();
}

void WorkerStacks::release()
{
    if (region_)
        ::munmap(region_, regionBytes_);
    region_ = nullptr;
    count_ = 0;
}

void* WorkerStacks::stack(std::size_t index) const
{
    return region_ + index * (guardBytes_ + stackBytes_) + guardBytes_;
}

} // namespace platform
