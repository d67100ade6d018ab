#include "framework/icon.hpp"

#include <optional>
#include <system_error>
#include <thread>

namespace framework {
namespace {

Error icon_error(std::string_view rooted_path, std::string_view what) {
    std::string message = "Window icon ";
    message += rooted_path;
    message += ": ";
    message += what;
    return Error{std::move(message)};
}

// Reading and decoding, run on the worker thread. The file's bytes are gone before
// the picture is fitted.
Result<Image> read_and_decode(const Resources& resources, std::string_view rooted_path) {
    auto bytes = resources.read(rooted_path, max_icon_bytes);
    if (!bytes) {
        return std::unexpected(icon_error(rooted_path, bytes.error().message));
    }
    if (!*bytes) {
        return std::unexpected(icon_error(rooted_path, "not found in the resource locations"));
    }
    auto image = decode_png(**bytes);
    if (!image) {
        return std::unexpected(icon_error(rooted_path, image.error().message));
    }
    return image;
}

} // namespace

Result<Image> load_icon(const Resources& resources, std::string_view rooted_path) {
    std::optional<Result<Image>> result;
    // Reading, decoding and fitting run on a worker thread, the only kind the
    // framework starts; the caller waits for it.
    try {
        std::thread worker([&] {
            result = read_and_decode(resources, rooted_path);
            if (*result) {
                **result = fit_window_icon(std::move(**result));
            }
        });
        worker.join();
    } catch (const std::system_error& error) {
        return std::unexpected(icon_error(rooted_path, error.what()));
    }
    return std::move(*result);
}

} // namespace framework
