/*
 * Checks that run_guarded returns 0 when its body returns. When fatal or any other exception
 * escapes, it returns 101 and puts the message on the error stream. fatal_at_once ends the process
 * at once with status 101, and console::Capture keeps standard output and error apart.
 */
#include "dovask/console.hpp"
#include "dovask/fatal.hpp"

#include <gtest/gtest.h>

namespace dovask {
namespace {

TEST(RunGuarded, ReturnsZeroWhenTheBodyReturns) {
    console::Capture capture;
    EXPECT_EQ(run_guarded([] {}), 0);
    EXPECT_EQ(capture.err(), "");
}

TEST(RunGuarded, FatalFailurePrintsItsMessageAndGives101) {
    console::Capture capture;
    EXPECT_EQ(run_guarded([] { fatal("Not a player!"); }), 101);
    EXPECT_EQ(capture.err(), "Not a player!\n");
    EXPECT_EQ(capture.out(), "");
}

TEST(RunGuarded, AnyEscapingExceptionIsFatal) {
    console::Capture capture;
    EXPECT_EQ(run_guarded([] { throw std::bad_alloc(); }), 101);
    EXPECT_NE(capture.err(), "");
}

// Nothing is released and no capture keeps the message: the process ends where it is.
TEST(FatalAtOnce, WritesTheMessageAndEndsWith101) {
    // EXPECT_EXIT runs the block in a child process, and the anchored pattern requires exactly
    // that line on standard error.
    EXPECT_EXIT(
        {
            console::Capture capture;
            fatal_at_once("The display failed: gone");
        },
        ::testing::ExitedWithCode(101), "^The display failed: gone\n$");
}

TEST(Console, CaptureSeparatesTheStreams) {
    console::Capture capture;
    console::err("Drinking water");
    console::out("Quitting");
    EXPECT_EQ(capture.err(), "Drinking water\n");
    EXPECT_EQ(capture.out(), "Quitting\n");
}

} // namespace
} // namespace dovask
