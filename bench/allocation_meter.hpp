// Reports a benchmark's heap allocations per iteration (one frame, one call) as the
// counter "allocs": the count of operator new calls made between the meter's
// construction and report, divided by the iterations run.
#pragma once

#include "alloc_counter.hpp"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace bench {

class AllocationMeter {
public:
    AllocationMeter() : start_(allocation_count()) {}

    // Call once, right after the benchmark's timing loop.
    void report(benchmark::State& state) const {
        const auto made = static_cast<double>(allocation_count() - start_);
        state.counters["allocs"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    }

private:
    std::uint64_t start_;
};

} // namespace bench
