// A test body run in a fresh process of the test program, for cases that need what
// only a new process has, whatever tests ran before in this one.
#pragma once

#include <cstdlib>
#include <exception>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <iostream>
#include <string>

namespace test_support {

// The fresh process's side of in_fresh_process: runs `body`, writes each failure
// (and an exception that escapes) on standard error, and exits with 0 only when
// nothing failed.
template <class Body>
[[noreturn]] void run_and_exit(Body& body) {
    ::testing::TestPartResultArray results;
    int failures = 0;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        try {
            body();
        } catch (const std::exception& e) {
            std::cerr << "exception: " << e.what() << "\n";
            ++failures;
        }
    }
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& result = results.GetTestPartResult(i);
        if (result.failed()) {
            std::cerr << (result.file_name() ? result.file_name() : "?") << ":"
                      << result.line_number() << ": " << result.message() << "\n";
            ++failures;
        }
    }
    std::exit(failures == 0 ? 0 : 1);
}

// Runs `body` in a fresh process of this test program and expects it to pass there:
// gtest starts the program again for the one test (its "threadsafe" death-test
// style), so a case that needs what only a fresh process has (joystick instance ids
// from 0, a driver that has not read its settings yet) holds whatever else ran in
// this process. The fresh process's failures come back in this one's message.
template <class Body>
void in_fresh_process(Body body) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_and_exit(body), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace test_support
