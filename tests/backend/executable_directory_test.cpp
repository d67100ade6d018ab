// A program whose directory has a path longer than the system takes in one call
// cannot name its executable's directory. That leaves no resource location beside
// the executable, and the per-user ones still serve conf.toml.
#include "child_process.hpp"
#include "conf_toml.hpp"
#include "deep_directories.hpp"
#include "files.hpp"
#include "temp_dir.hpp"
#include "window_test.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace dovask::testing {
namespace {

using test_support::ChildOptions;
using test_support::ChildOutcome;
using test_support::DirectoryFd;
using test_support::make_deep_directory;
using test_support::read_file;
using test_support::run_child;
using test_support::TempDir;
using test_support::to_string;
using test_support::write_file;
using test_support::write_file_at;

// This process's working directory moved to `directory` for the life of the scope:
// the only way to start a program whose path is too long to pass to exec.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const DirectoryFd& directory)
        : saved_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (saved_ < 0 || ::fchdir(directory.get()) != 0) {
            throw std::runtime_error("cannot change the working directory");
        }
    }
    ~WorkingDirectory() {
        (void)::fchdir(saved_);
        ::close(saved_);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    int saved_;
};

// The probe opens a window on the test process's own display.
class ExecutableDirectory : public test_support::WindowTest {};

TEST_F(ExecutableDirectory, OneThatCannotBeNamedIsNoLocationAndConfTomlIsStillFound) {
    const TempDir root;
    const std::filesystem::path deep = make_deep_directory(root.path(), 4096);
    const DirectoryFd directory(deep);
    const std::string probe = to_string(read_file(BACKEND_PROBE));
    ASSERT_FALSE(probe.empty());
    write_file_at(directory, "backend_probe", probe, 0755);
    framework::WindowConfig from_file;
    from_file.title = "From conf.toml";
    from_file.width = 320;
    from_file.height = 240;
    write_file(root.path() / "config/_/conf.toml", test_support::conf_toml(from_file));

    ChildOptions options;
    options.args = {"./backend_probe", "title"};
    options.env = {{"XDG_DATA_HOME", (root.path() / "data").string()},
                   {"XDG_CONFIG_HOME", (root.path() / "config").string()}};
    ChildOutcome outcome;
    {
        const WorkingDirectory inside(directory);
        outcome = run_child(options);
    }
    EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_status, 0) << outcome.err;
    // Under AddressSanitizer a warning that it cannot name the executable comes first.
    EXPECT_TRUE(outcome.err.ends_with("running\ntitle: From conf.toml\n")) << outcome.err;
    EXPECT_EQ(outcome.out, "Quitting\n");
}

} // namespace
} // namespace dovask::testing
