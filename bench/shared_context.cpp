/*
 * Makes the drawing benchmarks' one framework context on the first request, keeps it until
 * close_shared_context, and tries only once, returning null after a failure.
 */
#include "shared_context.hpp"

#include "small_window.hpp"

#include <iostream>
#include <memory>

namespace bench {
namespace {

std::unique_ptr<framework::Context> context;
// Set by a failed attempt, so later calls return null at once without printing the message again.
bool failed = false;

} // namespace

framework::Context* shared_context() {
    if (!context && !failed) {
        auto made = framework::Context::create(test_support::small_window("microbench"), "_", "_");
        if (made) {
            context = std::make_unique<framework::Context>(std::move(*made));
        } else {
            failed = true;
            std::cerr << "No window for the drawing benchmarks: " << made.error().message << "\n";
        }
    }
    return context.get();
}

void close_shared_context() {
    context.reset();
}

} // namespace bench
