// The microbenchmarks' entry point: Google Benchmark's usual one, plus closing the
// shared window before SDL's own shutdown at exit.
#include "shared_context.hpp"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    bench::close_shared_context();
    benchmark::Shutdown();
    return 0;
}
