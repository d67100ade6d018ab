/*
 * Tests how a configuration is parsed from TOML text and how it is found among the resource
 * locations. Parsing tests compare `parse_config` against `complete_config`, and use `with_line`
 * to change or drop one setting of `complete_toml` at a time, so each case differs from a known
 * good file by a single line. Loading tests build a fresh `Locations` per case, put files into
 * some of its directories or archive, and check which configuration `load_config` puts in force.
 * The permission cases run in a forked child that drops root, because root would read through the
 * mode 000 entries they create.
 */
#include "deep_directories.hpp"
#include "framework/config.hpp"
#include "resource_fixtures.hpp"

#include <algorithm>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace framework {
namespace {

using test_support::DirectoryFd;
using test_support::make_deep_directory;
using test_support::make_directory_of_length;
using test_support::write_file_at;

using namespace testing;

// Every setting given, none at its default.
constexpr std::string_view complete_toml = R"(# a complete file
[window]
title = "From the file"
width = 1024
height = 768
borderless = true
fullscreen = true
vsync = false
min_width = 100
min_height = 90
max_width = 2000
max_height = 1500
icon = "/icons/game.png"
resizable = true
allow_high_dpi = false
samples = 4

[graphics]
opengl = "3.3"
)";

// Mirrors `complete_toml` setting for setting. The text's `opengl = "3.3"` becomes `gl_major` 3
// and `gl_minor` 3, so a parsed file must equal this record field by field.
WindowConfig complete_config() {
    WindowConfig config;
    config.title = "From the file";
    config.width = 1024;
    config.height = 768;
    config.borderless = true;
    config.fullscreen = true;
    config.vsync = false;
    config.min_width = 100;
    config.min_height = 90;
    config.max_width = 2000;
    config.max_height = 1500;
    config.icon = "/icons/game.png";
    config.resizable = true;
    config.allow_high_dpi = false;
    config.samples = 4;
    config.gl_major = 3;
    config.gl_minor = 3;
    return config;
}

// What the game's code asks for.
WindowConfig code_config() {
    // Differs from both the defaults and the file (title "t", 320 by 240), so a test can tell when
    // neither file nor default is in force; `found_and_in_force` reports it as "in force t".
    WindowConfig config;
    config.title = "t";
    config.width = 320;
    config.height = 240;
    return config;
}

// `complete_toml` with the line starting with `key =` replaced (or removed when
// `line` is empty).
std::string with_line(std::string_view key, std::string_view line) {
    std::istringstream in{std::string(complete_toml)};
    std::string out;
    bool found = false;
    for (std::string current; std::getline(in, current);) {
        // The key must be followed by " =", so "width" matches only `width = 1024` and not
        // `min_width` or `max_width`, and "title" does not match the leading comment line.
        if (current.starts_with(std::string(key) + " =")) {
            found = true;
            // Dropping the line leaves a file without that setting, which the parser must refuse
            // as incomplete.
            if (line.empty()) {
                continue;
            }
            current = line;
        }
        out += current + "\n";
    }
    // A key that matches no line would leave the complete file unchanged and make a refusal case
    // pass or fail for the wrong reason, so the miss is reported here.
    EXPECT_TRUE(found) << key;
    return out;
}

TEST(ConfigFile, CompleteFileReplacesTheWholeRecord) {
    const auto parsed = parse_config(complete_toml);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, complete_config());
}

// No value in `complete_toml` equals one of these, so the complete-file test can only pass if
// every setting was read from the text.
TEST(ConfigFile, DefaultsAreTheFrameworks) {
    const WindowConfig config;
    EXPECT_EQ(config.title, "Untitled");
    EXPECT_EQ(config.width, 800u);
    EXPECT_EQ(config.height, 600u);
    EXPECT_FALSE(config.borderless);
    EXPECT_FALSE(config.fullscreen);
    EXPECT_TRUE(config.vsync);
    EXPECT_EQ(config.min_width + config.min_height + config.max_width + config.max_height, 0u);
    EXPECT_TRUE(config.icon.empty());
    EXPECT_FALSE(config.resizable);
    EXPECT_TRUE(config.allow_high_dpi);
    EXPECT_EQ(config.samples, 1u);
    EXPECT_EQ(config.gl_major, 3u);
    EXPECT_EQ(config.gl_minor, 2u);
}

// Each of the fifteen settings is dropped in turn; a file is a whole record, so leaving out any
// one of them is refused rather than filled in from defaults.
TEST(ConfigFile, EachMissingSettingMakesTheFileIncomplete) {
    for (const char* key : {"title", "width", "height", "borderless", "fullscreen", "vsync",
                            "min_width", "min_height", "max_width", "max_height", "icon",
                            "resizable", "allow_high_dpi", "samples", "opengl"}) {
        EXPECT_FALSE(parse_config(with_line(key, ""))) << "without " << key;
    }
}

TEST(ConfigFile, Settings) {
    struct Case {
        std::string_view key, line;
        bool valid;
    };
    // Each case changes one line of an otherwise complete file, so `valid` hinges on that line
    // alone. For 4294967616, truncation to 32 bits would give 320, a valid width, so refusing it
    // shows the range is checked on the full value.
    const Case cases[] = {
        // Wrong types.
        {"title", "title = 5", false},
        {"width", "width = \"1024\"", false},
        {"width", "width = 1024.0", false},
        {"borderless", "borderless = \"yes\"", false},
        {"vsync", "vsync = 1", false},
        {"icon", "icon = false", false},
        {"samples", "samples = [4]", false},
        {"opengl", "opengl = 3.2", false},
        // A NUL would cut the title short; other control characters are kept.
        {"title", R"(title = "Tov\u0000rin")", false},
        {"title", R"(title = "Tov\u0001rin")", true},
        // Window sizes lie in 1 to 16384.
        {"width", "width = 0", false},
        {"width", "width = 1", true},
        {"width", "width = 16384", true},
        {"width", "width = 16385", false},
        {"height", "height = 0", false},
        {"height", "height = 16385", false},
        {"height", "height = -240", false},
        {"width", "width = 4294967616", false}, // 2^32 + 320
        {"max_width", "max_width = 16385", false},
        {"min_height", "min_height = -1", false},
        {"min_height", "min_height = 0", true},
        // Samples, icon and back end.
        {"samples", "samples = 0", false},
        {"samples", "samples = 16", true},
        {"samples", "samples = 17", false},
        {"icon", "icon = \"\"", true},
        {"icon", "icon = \"icon.png\"", false},
        {"icon", "icon = \"/../icon.png\"", false},
        {"opengl", "opengl = \"3.1\"", false},
        {"opengl", "opengl = \"4.6\"", true},
        {"opengl", "opengl = \"vulkan\"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_config(with_line(c.key, c.line)).has_value(), c.valid) << c.line;
    }
}

// The empty text is refused because no setting is present; the last text has keys outside
// `[window]`, which do not count as settings.
TEST(ConfigFile, MalformedOrMisplacedTextIsRefused) {
    const std::string_view texts[] = {
        "",
        "[window",
        "[window]\ntitle = \"unterminated\n",
        "this is not toml",
        // Every setting, but at the top level instead of in its table.
        "title = \"x\"\nwidth = 10\nheight = 10\n",
    };
    for (auto text : texts) {
        EXPECT_FALSE(parse_config(text)) << text;
    }
    // A duplicate key is malformed TOML.
    EXPECT_FALSE(parse_config(std::string(complete_toml) + "[window]\nwidth = 5\n"));
    // Unknown settings are ignored.
    EXPECT_TRUE(parse_config(std::string(complete_toml) + "[extra]\nkey = 1\n"));
}

TEST(ConfigFile, PathologicalTextsNeitherCrashNorAreAccepted) {
    const auto repeat = [](std::string_view piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) {
            text += piece;
        }
        return text;
    };
    // Sizes are chosen to stay just under `max_config_bytes`: the first text is 2 × (max/2 − 4) +
    // 4 = max − 4 bytes for an even max, the second 1 + (max − 8) + 3 = max − 4, the third 4 +
    // (max − 10) + 1 = max − 5. In the deep case, 126 copies of "[{x=" plus "[{" give 127 arrays
    // and 127 inline tables, and the table name and key each carry `max_config_dots / 2` dots,
    // together exactly the dot limit for an even limit.
    const std::string cases[] = {
        // Under the size limit but deep enough to overflow the parser's stack.
        repeat("a.", max_config_bytes / 2 - 4) + "a=1\n",
        "[" + repeat("a.", max_config_bytes / 2 - 4) + "a]\n",
        // Nesting the parser itself limits.
        "a = " + repeat("[", max_config_bytes - 10) + "\n",
        "a = " + repeat("{b=", max_config_bytes / 3 - 4) + "\n",
        // As deep as both limits allow: a dotted table name and a dotted key, inside
        // 254 levels of arrays and inline tables (the parser stops at 256). Valid TOML,
        // but not a configuration.
        "[" + repeat("t.", max_config_dots / 2) + "t]\nk = " + repeat("[{x=", 126) + "[{" +
            repeat("a.", max_config_dots / 2) + "a=1" + repeat("}]", 127) + "\n",
        // Over the limit: not parsed at all.
        repeat("a.", 1000000) + "a=1\n",
        std::string(complete_toml) + "#" + std::string(max_config_bytes, 'x') + "\n",
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(parse_config(text)) << text.substr(0, 40);
    }
}

TEST(ConfigFile, DotsUpToTheLimitAreAccepted) {
    // Counts the dots the complete file already holds, so the title can make up the rest and the
    // total lands exactly on `max_config_dots`.
    const auto dots_elsewhere = static_cast<std::size_t>(std::ranges::count(complete_toml, '.'));
    std::string title = "title = \"" + std::string(max_config_dots - dots_elsewhere, '.') + "\"";
    EXPECT_TRUE(parse_config(with_line("title", title)));
    // Offset 9 is just past `title = "`, so one more dot goes inside the string and the file is
    // one dot over the limit.
    title.insert(title.begin() + 9, '.');
    EXPECT_FALSE(parse_config(with_line("title", title)));
}

// On a failed open the expectation records the failure, and a default `LoadedConfig` is returned
// so the caller can go on to its own checks.
LoadedConfig load(const Locations& at) {
    auto opened = at.open();
    EXPECT_TRUE(opened) << opened.error().message;
    return opened ? load_config(*opened, code_config()) : LoadedConfig{};
}

TEST(ConfigFile, LoadedFromTheResourceLocations) {
    const std::string complete(complete_toml);
    const std::string incomplete = with_line("vsync", "");
    const std::string oversized = complete + "#" + std::string(max_config_bytes, 'x') + "\n";
    // `taken_from` is the location whose file is in force; none where the code's is.
    using Location = std::filesystem::path Locations::*;
    // `taken_from` points at the `Locations` member whose file should be in force; the null
    // pointer `code` stands for the code's configuration, and the expected `file` is then empty.
    struct Case {
        std::string name;
        std::function<void(const Locations&)> place;
        Location taken_from;
    };
    const Location code = nullptr;
    const std::vector<Case> cases = {
        {"no file anywhere", [](const Locations&) {}, code},
        {"complete in resources",
         [&](const Locations& at) { write_file(at.resources / "conf.toml", complete); },
         &Locations::resources},
        {"complete in resources.zip only",
         [&](const Locations& at) {
             // The archive entry is Bzip2 compressed, so this case also covers reading a
             // compressed entry.
             write_file(at.archive, make_zip({{"conf.toml", to_bytes(complete), Method::Bzip2}}));
         },
         &Locations::archive},
        {"complete in the data directory, another in config",
         [&](const Locations& at) {
             write_file(at.data / "conf.toml", complete);
             write_file(at.config / "conf.toml", with_line("title", "title = \"config\""));
         },
         &Locations::data},
        {"complete in the config directory only",
         [&](const Locations& at) { write_file(at.config / "conf.toml", complete); },
         &Locations::config},
        {"incomplete in resources, complete in data: the first location wins",
         [&](const Locations& at) {
             // The order of the cases shows the search: the resources or the archive, then data,
             // then config. The first conf.toml found decides, so an incomplete, malformed,
             // oversized, out of range or non-regular one puts the code's configuration in force
             // instead of falling through to a later file.
             write_file(at.resources / "conf.toml", incomplete);
             write_file(at.data / "conf.toml", complete);
         },
         code},
        {"incomplete in the archive, complete in data",
         [&](const Locations& at) {
             write_file(at.archive, make_zip({{"conf.toml", to_bytes(incomplete)}}));
             write_file(at.data / "conf.toml", complete);
         },
         code},
        {"malformed in data, complete in config",
         [&](const Locations& at) {
             write_file(at.data / "conf.toml", "[window");
             write_file(at.config / "conf.toml", complete);
         },
         code},
        {"oversized in resources",
         [&](const Locations& at) { write_file(at.resources / "conf.toml", oversized); }, code},
        {"width out of range",
         [&](const Locations& at) {
             write_file(at.resources / "conf.toml", with_line("width", "width = 20000"));
         },
         code},
        {"a FIFO in place of conf.toml",
         [&](const Locations& at) {
             std::filesystem::create_directories(at.resources);
             // A FIFO with no writer could block a plain open until a writer appears; the case
             // expects the code's configuration, not a hang or the data file.
             ASSERT_EQ(::mkfifo((at.resources / "conf.toml").c_str(), 0600), 0);
             write_file(at.data / "conf.toml", complete);
         },
         code},
        {"a directory in place of conf.toml",
         [&](const Locations& at) {
             std::filesystem::create_directories(at.resources / "conf.toml");
         },
         code},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh `Locations` per case keeps files from one case out of the next.
        Locations at;
        c.place(at);
        const LoadedConfig loaded = load(at);
        if (c.taken_from == code) {
            EXPECT_EQ(loaded.config, code_config());
            EXPECT_EQ(loaded.file, "");
        } else {
            EXPECT_EQ(loaded.config, complete_config());
            // The source is reported as "/conf.toml in " followed by the location's path, taken
            // through the member pointer.
            EXPECT_EQ(loaded.file, "/conf.toml in " + (at.*c.taken_from).string());
        }
    }
}

// Runs `observe` in a forked child that drops to the unprivileged user and group
// 65534 when this process is root, so that permissions bind it; gives what it
// returned, or a note of what went wrong.
std::string observe_unprivileged(const std::function<std::string()>& observe) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return "<pipe failed>";
    }
    // The child computes `observe()` and sends its result back through the pipe; the parent keeps
    // only the read end and collects everything until end of file.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string result;
        // Groups are cleared and the group id is set before the user id, because once the user id
        // is no longer root the process can no longer change either.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
             ::setresuid(65534, 65534, 65534) != 0)) {
            result = "<cannot drop privileges>";
        } else {
            try {
                result = observe();
            } catch (const std::exception& e) {
                result = std::string("<exception: ") + e.what() + ">";
            }
        }
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(ends[1], result.data() + done, result.size() - done);
            // On a write error the rest is abandoned; the parent then holds a cut result that will
            // not match what the test expects.
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0); // no test teardown or leak check in the copy of this process
    }
    ::close(ends[1]);
    std::string result;
    char buffer[4096];
    // End of file comes once the child has exited and the parent's write end is closed. If the
    // fork failed, the read returns at once and the check below reports the failure.
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    int status = 0;
    // Only a normal exit counts; a child killed by a signal gives a note instead of a partial
    // result.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return "<the child failed>";
    }
    return result;
}

// Where a conf.toml lies, as the title it sets; "<error>" when it cannot be read,
// "<none>" when no location holds one; then the title of the configuration in force.
std::string found_and_in_force(const Locations& at) {
    auto resources = at.open();
    if (!resources) {
        return "<open failed: " + resources.error().message + ">";
    }
    auto bytes = resources->read("/conf.toml", max_config_bytes);
    std::string found = !bytes ? "<error>" : !*bytes ? "<none>" : "<malformed>";
    if (bytes && *bytes) {
        if (auto parsed = parse_config(to_string(**bytes))) {
            found = parsed->title;
        }
    }
    // Loading runs on the same opened resources, so the second half shows whether the search, not
    // just the read, passed the blocked location over.
    return found + ", in force " + load_config(*resources, code_config()).config.title;
}

// A resource location that cannot be searched is passed over, and a complete
// conf.toml further on is found; a file inside a location that can be searched but
// cannot be read stays an error. Run unprivileged, where permissions bind.
TEST(ConfigFile, ALocationThatCannotBeSearchedIsPassedOver) {
    enum class Where { Executable, Resources, Data };
    enum class How { NoPermission, SymlinkLoop, PathTooLong, ArchivePathTooLong, FileUnreadable };
    struct Case {
        std::string name;
        Where where;
        How how;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"data: mode 000", Where::Data, How::NoPermission, "config, in force config"},
        {"data: a symlink loop", Where::Data, How::SymlinkLoop, "config, in force config"},
        {"data: longer than 4096 bytes", Where::Data, How::PathTooLong, "config, in force config"},
        {"executable's directory: mode 000", Where::Executable, How::NoPermission,
         "config, in force config"},
        {"executable's directory: a symlink loop", Where::Executable, How::SymlinkLoop,
         "config, in force config"},
        {"executable's directory: longer than 4096 bytes", Where::Executable, How::PathTooLong,
         "config, in force config"},
        {"resources: mode 000, the archive beside it", Where::Resources, How::NoPermission,
         "archive, in force archive"},
        {"resources: a symlink loop, the archive beside it", Where::Resources, How::SymlinkLoop,
         "archive, in force archive"},
        // The archive is looked up from its directory, whose own path the system takes.
        {"executable's directory just short of 4096 bytes, resources.zip beyond", Where::Executable,
         How::ArchivePathTooLong, "archive, in force archive"},
        {"data searchable, its conf.toml mode 000", Where::Data, How::FileUnreadable,
         "<error>, in force t"},
    };
    const auto titled = [](std::string_view title) {
        return with_line("title", "title = \"" + std::string(title) + "\"");
    };
    // Everything the unprivileged user is meant to reach stays reachable, whatever
    // the umask of the run.
    const mode_t old_umask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Locations at;
        // The temporary root is made traversable by others, so the unprivileged child can reach
        // every location except the one a case blocks.
        std::filesystem::permissions(at.root.path(), std::filesystem::perms(0755));
        // The config location always holds a file titled "config", and every location except data
        // also has an archive titled "archive", so the title in force names the location that was
        // used.
        write_file(at.config / "conf.toml", titled("config"));
        if (c.where != Where::Data) {
            write_file(at.archive, make_zip({{"conf.toml", to_bytes(titled("archive"))}}));
        }
        // `blocked` refers into `at`, so the long path cases below replace that location's path in
        // `at` itself, not a copy.
        std::filesystem::path& blocked = c.where == Where::Executable  ? at.exe
                                         : c.where == Where::Resources ? at.resources
                                                                       : at.data;
        switch (c.how) {
        case How::NoPermission:
            // What a location that can be searched would serve first.
            write_file(blocked / "conf.toml", titled("blocked"));
            // The file is written before the directory loses its permissions; afterwards even
            // listing or searching it fails for the child.
            std::filesystem::permissions(blocked, std::filesystem::perms::none);
            break;
        case How::SymlinkLoop:
            std::filesystem::remove_all(blocked);
            // The link points to itself, so resolving the location loops until the system gives
            // up.
            std::filesystem::create_symlink(blocked, blocked);
            break;
        case How::PathTooLong:
            blocked = make_deep_directory(at.root.path(), 4096);
            break;
        case How::ArchivePathTooLong:
            // A 4090-byte directory plus "/resources.zip" (14 bytes) is 4104 bytes, over 4096. The
            // file is written through a directory descriptor because the full path is too long to
            // open by name.
            blocked = make_directory_of_length(at.root.path(), 4090);
            write_file_at(DirectoryFd(blocked), "resources.zip",
                          to_string(make_zip({{"conf.toml", to_bytes(titled("archive"))}})));
            break;
        case How::FileUnreadable:
            write_file(blocked / "conf.toml", titled("blocked"));
            // The directory stays searchable, so the file is found but cannot be read. The read
            // error is expected to stop the search, leaving the code's title "t" in force rather
            // than config's.
            std::filesystem::permissions(blocked / "conf.toml", std::filesystem::perms::none);
            break;
        }
        // The lambda runs in the forked child, which works on its copy of `at`, so nothing it does
        // reaches this process.
        EXPECT_EQ(observe_unprivileged([&] { return found_and_in_force(at); }), c.expected);
    }
    ::umask(old_umask);
}

} // namespace
} // namespace framework
