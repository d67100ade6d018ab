// Console lines must never stop the game: by default a write to a pipe whose
// reader has gone kills the process with SIGPIPE. With the signal ignored, the
// write just fails and the console drops the line.
#pragma once

namespace dovask::backend {

// Ignores SIGPIPE for the whole process. Call once at start-up, before the first
// console line; calling it again does no harm.
void ignore_broken_pipe();

} // namespace dovask::backend
