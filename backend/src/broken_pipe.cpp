/*
 * Sets SIGPIPE's disposition to ignore through sigaction, with an empty mask and no flags; the
 * sigaction result is discarded.
 */
#include "dovask/backend/broken_pipe.hpp"

#include <csignal>

namespace dovask::backend {

void ignore_broken_pipe() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    (void)sigaction(SIGPIPE, &action, nullptr);
}

} // namespace dovask::backend
