/*
 * Replaces the global new and delete operators so that allocations made through them can be
 * counted. The forms of new lead to two helpers that bump one atomic counter and take memory from
 * the C allocator, and the forms of delete hand it back with free. The count only grows, so a
 * caller measures a stretch of code by the difference between two readings.
 */
#include "engine/core/testing/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialized, so allocations made during static initialization are counted as well.
std::atomic<size_t> g_allocations{0};

void* Allocate(size_t size) {
    // Relaxed order is enough for a plain tally that guards no other data. The request is counted
    // before it is known to succeed.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer null for zero bytes, which would be mistaken for running out of memory.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    size_t a = static_cast<size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at alignment 16
    // become 32. Zero stays zero and is replaced by one alignment unit below.
    size = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, size ? size : a)) return p;
    throw std::bad_alloc();
}
} // namespace

size_t engine::testing::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
// The nothrow forms too: left to the library they would pair its allocator with our free.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    // The exception has to be caught here, since one leaving a noexcept function ends the program.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, a);
    } catch (...) {
        return nullptr;
    }
}
// Memory from malloc and from aligned_alloc is released by the same free, so size and alignment
// can be ignored, and a null pointer does nothing.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
