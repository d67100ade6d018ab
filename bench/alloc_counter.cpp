/*
 * Replaces every global operator new and delete. Each new form adds one to a relaxed atomic count,
 * then takes memory from malloc, or from posix_memalign when the alignment exceeds max_align_t's.
 * Throwing forms turn a null result into std::bad_alloc, nothrow forms return the null, and every
 * delete form hands the pointer to free.
 */
#include "alloc_counter.hpp"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Relaxed ordering is enough: the counter orders no other memory, and concurrent increments are
// still all counted.
std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size, std::size_t alignment) {
    // Counted before the attempt, so failed allocations are counted too.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // operator new must give a distinct pointer even for zero bytes, and malloc(0) may give null,
    // so one byte is asked for instead.
    if (size == 0) {
        size = 1;
    }
    void* memory = nullptr;
    // malloc already guarantees max_align_t alignment; only larger alignments need posix_memalign,
    // which accepts the power-of-two values std::align_val_t carries.
    if (alignment <= alignof(std::max_align_t)) {
        memory = std::malloc(size);
    } else if (posix_memalign(&memory, alignment, size) != 0) {
        memory = nullptr;
    }
    return memory;
}

void* allocate_or_throw(std::size_t size, std::size_t alignment) {
    void* memory = allocate(size, alignment);
    // Used by the throwing forms, which must never return null.
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

} // namespace

namespace bench {

std::uint64_t allocation_count() {
    // A relaxed snapshot; allocations racing on other threads may or may not be included.
    return allocations.load(std::memory_order_relaxed);
}

} // namespace bench

// Every replaceable form; the deletes pair with malloc and posix_memalign, which
// both release through free.
void* operator new(std::size_t size) {
    // The plain forms ask for max_align_t alignment, which always takes the malloc path.
    return allocate_or_throw(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return allocate_or_throw(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate_or_throw(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate_or_throw(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
