// The program's console lines: game messages on standard error, "Quitting" on
// standard output. Each line is written and flushed at once. A line that cannot be
// written (a closed stream or a broken pipe) is dropped: the game goes on.
// Tests capture the lines with a Capture for the duration of its scope.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace dovask::console {

enum class Stream { Out, Err };

class Capture;

namespace detail {
inline Capture* active_capture = nullptr;
void append(Capture& capture, Stream stream, std::string_view line);

// Writes `text` and a newline to `file` as one write, then flushes.
inline void write_line(std::FILE* file, std::string_view text) {
    std::string buffer;
    buffer.reserve(text.size() + 1);
    buffer.append(text);
    buffer.push_back('\n');
    // Failures are ignored on purpose. The backend ignores SIGPIPE when it is made
    // (FrameworkBackend), so a line to a pipe nobody reads fails here instead of
    // killing the program.
    (void)std::fwrite(buffer.data(), 1, buffer.size(), file);
    (void)std::fflush(file);
    std::clearerr(file);
}
} // namespace detail

// Writes `text` and a newline as one write, then flushes.
inline void line(Stream stream, std::string_view text) {
    if (detail::active_capture != nullptr) {
        detail::append(*detail::active_capture, stream, text);
        return;
    }
    detail::write_line(stream == Stream::Out ? stdout : stderr, text);
}

inline void out(std::string_view text) {
    line(Stream::Out, text);
}
inline void err(std::string_view text) {
    line(Stream::Err, text);
}

// While it lives, console lines are collected here instead of being written.
// Not nestable: one capture at a time.
class Capture {
public:
    Capture() { detail::active_capture = this; }
    ~Capture() { detail::active_capture = nullptr; }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // Everything written so far, each line ending in '\n'.
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

    void clear() {
        out_.clear();
        err_.clear();
    }

private:
    friend void detail::append(Capture&, Stream, std::string_view);
    std::string out_;
    std::string err_;
};

inline void detail::append(Capture& capture, Stream stream, std::string_view text) {
    std::string& target = stream == Stream::Out ? capture.out_ : capture.err_;
    target.append(text);
    target.push_back('\n');
}

} // namespace dovask::console
