// Counts the heap allocations of the whole benchmark program: the executable that
// links alloc_counter.cpp replaces the global operator new, and every form of it
// adds one to a process-wide count before it asks malloc for the memory.
#pragma once

#include <cstdint>

namespace bench {

// Allocations made through operator new since the program started.
std::uint64_t allocation_count();

} // namespace bench
