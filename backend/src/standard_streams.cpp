#include "dovask/backend/standard_streams.hpp"

#include "dovask/fatal.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace dovask::backend {

void open_closed_standard_streams(const char* null_device) {
    static constexpr std::array<const char*, 3> names = {"standard input", "standard output",
                                                         "standard error"};
    for (int target = 0; target < 3; ++target) {
        if (::fcntl(target, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Descriptors are handed out lowest first and the ones below are open by
        // now, so the null device lands on `target`, unless another thread took it.
        const int fd = ::open(null_device, O_RDWR | O_NOCTTY);
        const int open_error = errno;
        if (fd == target) {
            continue;
        }
        std::string message = "Opening ";
        message += null_device;
        message += " as ";
        message += names[static_cast<std::size_t>(target)];
        message += ", which is closed: ";
        if (fd < 0) {
            message += std::strerror(open_error);
        } else {
            ::close(fd);
            message += "it took descriptor " + std::to_string(fd) + " instead of " +
                       std::to_string(target);
        }
        fatal(message);
    }
}

} // namespace dovask::backend
