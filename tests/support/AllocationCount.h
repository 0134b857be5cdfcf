#pragma once
// Counts the allocations (calls of operator new and the bytes they ask for)
// that a piece of work makes, as a measure of its cost that does not depend
// on the machine: a step that copies what it already read, or rebuilds a
// table per line, shows as a count that grows faster than the input.
//
// The counting operator new is defined by QUIB_DEFINE_COUNTING_NEW in one
// source file of the test program: every form of new and delete that does
// not take an alignment, so that each pair meets the same allocator.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace quib::test {

struct AllocationCost {
    std::size_t calls = 0;
    std::size_t bytes = 0;
};

inline std::atomic<bool> countingAllocations{false};
inline std::atomic<std::size_t> allocationCalls{0};
inline std::atomic<std::size_t> allocationBytes{0};

// The allocations `work` makes.
template <class F>
AllocationCost allocationsOf(F&& work)
{
    allocationCalls = 0;
    allocationBytes = 0;
    countingAllocations = true;
    work();
    countingAllocations = false;
    return {allocationCalls.load(), allocationBytes.load()};
}

inline void* countedAllocation(std::size_t n)
{
    if (countingAllocations.load(std::memory_order_relaxed)) {
        allocationCalls.fetch_add(1, std::memory_order_relaxed);
        allocationBytes.fetch_add(n, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace quib::test

#define QUIB_DEFINE_COUNTING_NEW                                                                        \
    void* operator new(std::size_t n) { return quib::test::countedAllocation(n); }                      \
    void* operator new[](std::size_t n) { return quib::test::countedAllocation(n); }                    \
    void operator delete(void* p) noexcept { std::free(p); }                                            \
    void operator delete[](void* p) noexcept { std::free(p); }                                          \
    void operator delete(void* p, std::size_t) noexcept { std::free(p); }                               \
    void operator delete[](void* p, std::size_t) noexcept { std::free(p); }                             \
    void* operator new(std::size_t n, const std::nothrow_t&) noexcept                                   \
    {                                                                                                   \
        try {                                                                                           \
            return quib::test::countedAllocation(n);                                                    \
        } catch (...) {                                                                                 \
            return nullptr;                                                                             \
        }                                                                                               \
    }                                                                                                   \
    void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); } \
    void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }                     \
    void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
