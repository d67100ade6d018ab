/*
 * Checks that sdl_error joins a description of the failed step to SDL's last error, separated by a
 * colon.
 */
#include "framework/error.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace framework {
namespace {

TEST(SdlError, NamesWhatFailedAndSdlsReason) {
    SDL_SetError("no such device");
    EXPECT_EQ(sdl_error("Opening the audio device").message,
              "Opening the audio device: no such device");
}

} // namespace
} // namespace framework
