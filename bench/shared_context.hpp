// The one framework context the window benchmarks share: a 320 x 240 window with
// vsync off, made on first use. Making a context needs an X display; without one
// the benchmarks that ask for it are skipped with the framework's message.
#pragma once

#include <framework/context.hpp>

namespace bench {

// The shared context, or null (after printing why) when it cannot be made.
framework::Context* shared_context();
// Closes the window; call before the program ends, while SDL may still shut down.
void close_shared_context();

} // namespace bench
