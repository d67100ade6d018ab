// The display failing under the window: the connection to the X server is lost (the
// server ended, or another client closed the connection), or another client
// destroyed the window. That cannot come back as an error to unwind from: SDL's and
// the driver's teardown would go through the connection or the window that is gone,
// and wait for replies and events that never come. The framework hands what
// happened to the program's handler instead, which ends the process there and then.
#pragma once

#include <string_view>

namespace framework {

// Says `message` (for example "The display failed: ...") and ends the process without
// returning: no unwinding, no teardown, nothing more through SDL or Xlib.
using DisplayFailureHandler = void (*)(std::string_view message);

// The handler for the display failures of every context from now on; the default
// writes the message on standard error and ends the process with EXIT_FAILURE.
void set_display_failure_handler(DisplayFailureHandler handler);

} // namespace framework
