// The surroundings of a window-test process, apart from the caller's: an X server of
// its own (Xvfb, started on first use and ended with the process), empty per-user
// directories, SDL's dummy audio driver and joystick events without focus, and none
// of the caller's variables that would send SDL or Xlib elsewhere.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace test_support {

// Sets this process's environment apart from the caller's; the window tests' main
// calls it once, before any test. Throws std::runtime_error when it cannot.
void begin_session();

// Ends the X server and removes the session's directories; called after the last test.
void end_session();

// From the first call on, DISPLAY names this process's own X server; the error holds
// the server's own words when it cannot start. Call it from the test's own thread.
std::expected<void, std::string> use_own_display();

// The process id of this process's X server; -1 before use_own_display.
pid_t own_display_server();

// Ends this process's X server, if it still runs, and reaps it; the next
// use_own_display starts another. For tests of what becomes of programs whose
// server ends; none of this process's own connections may be open to it.
void end_own_display();

// The directory of the session's per-user directories (home, data, config, cache).
std::filesystem::path session_directory();

} // namespace test_support
