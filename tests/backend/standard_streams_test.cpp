// Closed standard streams are filled with /dev/null before anything else opens a
// file. backend_probe fills them, then opens a report file and writes there what
// descriptors 0 to 2 lead to: a closed one left unfilled would be the report itself.
#include "child_process.hpp"
#include "temp_dir.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dovask::testing {
namespace {

using test_support::ChildOptions;
using test_support::ChildOutcome;
using test_support::run_child;
using test_support::TempDir;

// Where the probe writes its report.
std::filesystem::path report_in(const TempDir& dir) {
    return dir.path() / "report.txt";
}

// The report's lines: what descriptors 0, 1 and 2 of the probe led to.
std::vector<std::string> read_report(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

ChildOptions probe(const TempDir& dir, std::vector<int> closed) {
    ChildOptions options;
    options.args = {BACKEND_PROBE, "standard-streams", report_in(dir).string()};
    options.closed_descriptors = std::move(closed);
    return options;
}

std::string describe(const std::vector<int>& closed) {
    std::string text = "closed:";
    for (const int fd : closed) {
        text += " " + std::to_string(fd);
    }
    return text;
}

const std::vector<std::vector<int>> closed_sets = {{}, {0}, {1}, {2}, {0, 1, 2}};

TEST(StandardStreams, EachClosedOneLeadsToDevNullAndTheOpenOnesAreKept) {
    for (const auto& closed : closed_sets) {
        SCOPED_TRACE(describe(closed));
        const TempDir dir;
        const ChildOutcome outcome = run_child(probe(dir, closed));
        ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
        ASSERT_EQ(outcome.exit_status, 0) << outcome.err;
        const std::vector<std::string> report = read_report(report_in(dir));
        ASSERT_EQ(report.size(), 3u);
        for (int fd = 0; fd < 3; ++fd) {
            const std::string& target = report[static_cast<std::size_t>(fd)];
            if (std::ranges::find(closed, fd) != closed.end()) {
                EXPECT_EQ(target, "/dev/null") << "descriptor " << fd;
            } else if (fd == 0) {
                // A child's standard input is /dev/null when it is not closed.
                EXPECT_EQ(target, "/dev/null") << "descriptor 0";
            } else {
                EXPECT_TRUE(target.starts_with("pipe:")) << "descriptor " << fd << ": " << target;
            }
        }
    }
}

// Without a null device a closed stream cannot be filled: 101, with the message on
// standard error when standard error is open, and nothing opened after it.
TEST(StandardStreams, ANullDeviceThatCannotBeOpenedIsFatal) {
    struct Case {
        std::vector<int> closed;
        std::string stream; // named in the message; empty: no message can be written
    };
    const Case cases[] = {
        {{0}, "standard input"},
        {{1}, "standard output"},
        {{2}, ""},
        {{0, 1, 2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.closed));
        const TempDir dir;
        ChildOptions options = probe(dir, c.closed);
        options.args.emplace_back("/no/such/null-device");
        const ChildOutcome outcome = run_child(options);
        EXPECT_TRUE(outcome.exited) << "signal " << outcome.signal;
        EXPECT_EQ(outcome.exit_status, 101);
        EXPECT_FALSE(std::filesystem::exists(report_in(dir))) << "the report was opened";
        if (c.stream.empty()) {
            EXPECT_EQ(outcome.err, "");
        } else {
            EXPECT_EQ(outcome.err, "Opening /no/such/null-device as " + c.stream +
                                       ", which is closed: No such file or directory\n");
        }
        EXPECT_EQ(outcome.out, "");
    }
}

} // namespace
} // namespace dovask::testing
