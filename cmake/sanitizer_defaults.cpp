// Sanitizer builds only: the options and leak suppressions that every program of
// the build runs with, compiled into each executable so that a test binary or the
// game started by hand behaves as it does under ctest. Options set in the
// environment (ASAN_OPTIONS, LSAN_OPTIONS, UBSAN_OPTIONS) still override these.

// The sanitizer runtimes look these hooks up by name at start-up.
// NOLINTBEGIN(bugprone-reserved-identifier)

// Leaks are checked at exit; an error aborts the process, which no caller can take
// for an ordinary failing exit status.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1";
}

// Undefined behaviour stops the program with a stack trace of where it happened.
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// A clean run prints nothing about the suppressions below.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

// Leaks inside system libraries, each with its reason. Nothing of the project's own
// belongs here.
extern "C" const char* __lsan_default_suppressions() {
    return
        // SDL connects to the D-Bus session bus (screensaver inhibition, IME) and
        // libdbus keeps a buffer of its connection after SDL_Quit: it frees it only
        // at process exit through dbus_shutdown, which SDL deliberately never calls.
        "leak:libdbus-1.so\n";
}

// NOLINTEND(bugprone-reserved-identifier)
