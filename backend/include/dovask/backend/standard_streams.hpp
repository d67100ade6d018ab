// A program started with standard input, output or error closed would hand that
// number to the next file it opens: the X server connection, say, which then
// receives "Quitting" or the game's messages in its protocol stream. Filling the
// closed ones with the null device before anything else opens a file prevents it.
#pragma once

namespace dovask::backend {

// Opens `null_device` (read and write, kept across exec) onto each of descriptors 0,
// 1 and 2 that is closed; open ones are left alone. Call at start-up before anything
// opens a file; calling it again does no harm. Fatal (dovask::fatal) when a closed
// one cannot be filled: nothing else is opened then, so the message can only reach
// the real standard error or nowhere.
void open_closed_standard_streams(const char* null_device = "/dev/null");

} // namespace dovask::backend
