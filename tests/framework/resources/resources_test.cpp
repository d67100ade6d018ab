/*
 * Checks how Resources finds a rooted path across four locations: the resources directory,
 * resources.zip, the per-user data directory and the config directory. The tests build each layout
 * in a fresh temporary Locations, write files or forged archives, then open and read. They cover
 * lookup order, the absence of any required or created directory, and per-user directory naming
 * from HOME and the XDG variables. They also cover byte-exact archive reads, refusal of unsafe
 * paths and entry names, special files, the size limit, and archives that fail at open or at read.
 */
#include "framework/resources.hpp"
#include "resource_fixtures.hpp"
#include "scoped_env.hpp"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace framework {
namespace {

using namespace testing;
using test_support::ScopedEnv;
using namespace std::string_literals;

// A 64 KiB cap (65536 bytes) passed to every read unless a test needs another.
constexpr std::size_t limit = 64 * 1024;

// The text of `rooted_path` in the locations, "<none>" when absent, "<error>" on
// failure.
std::string read_text(const Locations& at, std::string_view rooted_path) {
    // The Resources are reopened on each call, so files written between calls are seen.
    auto resources = at.open();
    if (!resources) {
        return "<open failed: " + resources.error().message + ">";
    }
    auto bytes = resources->read(rooted_path, limit);
    if (!bytes) {
        return "<error>";
    }
    return *bytes ? to_string(**bytes) : "<none>";
}

TEST(ResourceLocations, FirstLocationHoldingThePathWins) {
    // Which locations hold "/a/b.txt"; each holds its own name as the contents.
    struct Case {
        bool in_resources, in_archive, in_data, in_config;
        std::string expected;
    };
    // The order of precedence is resources, archive, data, config; {true, false, false, true}
    // shows that skipped locations do not break the chain.
    const Case cases[] = {
        {true, true, true, true, "resources"},   {false, true, true, true, "archive"},
        {false, false, true, true, "data"},      {false, false, false, true, "config"},
        {true, false, false, true, "resources"}, {false, true, false, true, "archive"},
        {false, false, false, false, "<none>"},
    };
    for (const auto& c : cases) {
        // A new Locations per case keeps files from one case out of the next.
        Locations at;
        if (c.in_resources) {
            write_file(at.resources / "a/b.txt", "resources");
        }
        if (c.in_archive) {
            // The entry is stored as "a/b.txt" without a leading slash but is found through
            // "/a/b.txt".
            write_file(at.archive, make_zip({{"a/b.txt", to_bytes("archive")}}));
        }
        if (c.in_data) {
            write_file(at.data / "a/b.txt", "data");
        }
        if (c.in_config) {
            write_file(at.config / "a/b.txt", "config");
        }
        EXPECT_EQ(read_text(at, "/a/b.txt"), c.expected)
            << "resources " << c.in_resources << ", archive " << c.in_archive << ", data "
            << c.in_data << ", config " << c.in_config;
    }
}

// Opening with every location absent succeeds, and a read then reports "not found" rather than an
// error.
TEST(ResourceLocations, NoneIsRequiredAndNoneIsCreated) {
    Locations at;
    auto resources = at.open();
    ASSERT_TRUE(resources) << resources.error().message;
    EXPECT_FALSE(resources->has_archive());
    auto bytes = resources->read("/conf.toml", limit);
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(*bytes);
    EXPECT_FALSE(std::filesystem::exists(at.resources));
    EXPECT_FALSE(std::filesystem::exists(at.data));
    EXPECT_FALSE(std::filesystem::exists(at.config));
}

TEST(ResourceLocations, OpenNamesPerUserDirectoriesByGameId) {
    TempDir home;
    ScopedEnv home_variable("HOME", home.path().string());
    ScopedEnv data_home("XDG_DATA_HOME", (home.path() / "xdg-data").string());
    ScopedEnv config_home("XDG_CONFIG_HOME", (home.path() / "xdg-config").string());
    // The game id "_" is appended to each per-user base directory.
    auto with_xdg = Resources::open("_", "_");
    // Relative XDG variables are ignored in favour of the defaults under HOME.
    ScopedEnv relative_data_home("XDG_DATA_HOME", "relative/data");
    ScopedEnv no_config_home("XDG_CONFIG_HOME", std::nullopt);
    auto with_home = Resources::open("_", "_");
    std::vector<std::string> refused;
    // Each id is either empty, a dot name, or contains or starts with a slash; all five must be
    // refused.
    for (const char* bad_id : {"", ".", "..", "a/b", "/abs"}) {
        if (!Resources::open(bad_id, "_")) {
            refused.push_back(bad_id);
        }
    }

    ASSERT_TRUE(with_xdg) << with_xdg.error().message;
    ASSERT_TRUE(with_home) << with_home.error().message;
    const auto& xdg_dirs = with_xdg->directories();
    ASSERT_EQ(xdg_dirs.size(), 3u);
    // Index 0 is the resources directory beside the executable, 1 the data directory and 2 the
    // config directory.
    EXPECT_EQ(xdg_dirs[0].filename(), "resources");
    EXPECT_EQ(xdg_dirs[1], home.path() / "xdg-data" / "_");
    EXPECT_EQ(xdg_dirs[2], home.path() / "xdg-config" / "_");
    const auto& home_dirs = with_home->directories();
    ASSERT_EQ(home_dirs.size(), 3u);
    EXPECT_EQ(home_dirs[1], home.path() / ".local/share/_");
    EXPECT_EQ(home_dirs[2], home.path() / ".config/_");
    EXPECT_EQ(refused, (std::vector<std::string>{"", ".", "..", "a/b", "/abs"}));
}

TEST(ResourceArchive, StoredDeflateAndBzip2EntriesReadBackByteExact) {
    std::vector<std::byte> binary;
    // The formula (i * 7 + i / 256) & 0xFF gives 5000 varied bytes, so a wrong offset or an
    // off-by-one in decompression shows up as a mismatch.
    for (int i = 0; i < 5000; ++i) {
        binary.push_back(static_cast<std::byte>((i * 7 + i / 256) & 0xFF));
    }
    const std::vector<ZipEntry> entries = {
        {"stored.bin", binary, Method::Stored},
        {"deflate.bin", binary, Method::Deflate},
        {"bzip2.bin", binary, Method::Bzip2},
        {"dir/text.txt", to_bytes(std::string(3000, 'x') + "end"), Method::Bzip2},
        {"empty.txt", {}, Method::Deflate},
    };
    Locations at;
    write_file(at.archive, make_zip(entries));
    auto resources = at.open();
    ASSERT_TRUE(resources) << resources.error().message;
    EXPECT_TRUE(resources->has_archive());
    for (const auto& entry : entries) {
        auto bytes = resources->read("/" + entry.name, limit);
        ASSERT_TRUE(bytes) << entry.name << ": " << bytes.error().message;
        ASSERT_TRUE(*bytes) << entry.name;
        EXPECT_EQ(**bytes, entry.contents) << entry.name;
    }
}

TEST(ResourcePaths, RefusedPathsAreNeverServed) {
    Locations at;
    // Files outside every location that a lax path check would reach.
    write_file(at.exe / "secret.txt", "secret");
    write_file(at.resources / "a.txt", "a");
    write_file(at.resources / "sub/b.txt", "b");
    for (const std::string& path :
         {"a.txt"s, ""s, "/"s, "/../secret.txt"s, "/sub/../../secret.txt"s, "/sub/../a.txt"s,
          "/./a.txt"s, "//a.txt"s, "/sub//b.txt"s, "/sub/"s, "/sub\\b.txt"s, "/..\\secret.txt"s,
          "/a.txt\0.png"s, "/.."s}) {
        EXPECT_EQ(read_text(at, path), "<error>") << path;
    }
    // The same files stay readable through well-formed paths, so the refusals above come from the
    // path check and not from missing files.
    EXPECT_EQ(read_text(at, "/a.txt"), "a");
    EXPECT_EQ(read_text(at, "/sub/b.txt"), "b");
}

TEST(ResourceArchive, EntriesOutsideTheRootAreNeverServed) {
    Locations at;
    const std::vector<std::string> unsafe_names = {"../evil.txt", "/abs.txt", "inside/../../up.txt",
                                                   "..\\win.txt", "./dot.txt"};
    std::vector<ZipEntry> entries;
    for (const auto& name : unsafe_names) {
        entries.push_back({name, to_bytes("unsafe")});
    }
    // X stands in for a NUL of the same length, patched in after libzip writes the archive.
    entries.push_back({"nulXname.txt", to_bytes("nul")});
    entries.push_back({"inside/ok.txt", to_bytes("ok")});
    auto zip = make_zip(entries);
    // libzip writes names verbatim (each in a local and a central header); a NUL is
    // patched in, as libzip takes names as C strings.
    for (const auto& name : unsafe_names) {
        // Two matches, one in the local and one in the central header, confirm the unsafe names
        // reached the archive unchanged.
        ASSERT_EQ(count_of(zip, name), 2) << name;
    }
    // The two strings are both 12 bytes long, as replace_all requires; the std::string constructor
    // with a length keeps the NUL.
    ASSERT_EQ(replace_all(zip, "nulXname.txt", std::string("nul\0name.txt", 12)), 2);
    write_file(at.archive, zip);
    for (const char* path : {"/evil.txt", "/abs.txt", "/up.txt", "/win.txt", "/dot.txt", "/nul",
                             "/..\\win.txt", "/../evil.txt", "//abs.txt", "/./dot.txt"}) {
        const std::string got = read_text(at, path);
        // Either outcome is accepted, but no unsafe entry may ever be served.
        EXPECT_TRUE(got == "<none>" || got == "<error>") << path << " gave " << got;
    }
    // A safe entry in the same archive is still served, so unsafe entries do not fail the whole
    // archive.
    EXPECT_EQ(read_text(at, "/inside/ok.txt"), "ok");
}

TEST(ResourceLocations, SpecialFilesNeverBlock) {
    Locations at;
    std::filesystem::create_directories(at.resources);
    // A FIFO would block a plain open for reading, so reaching it must fail instead.
    ASSERT_EQ(::mkfifo((at.resources / "fifo.txt").c_str(), 0600), 0);
    std::filesystem::create_directories(at.resources / "dir.txt");
    write_file(at.data / "fifo.txt", "later location");
    // data also holds fifo.txt, yet the read fails: a special file in an earlier location ends the
    // search with an error rather than falling through.
    EXPECT_EQ(read_text(at, "/fifo.txt"), "<error>");
    EXPECT_EQ(read_text(at, "/dir.txt"), "<error>");
}

TEST(ResourceLocations, ReadsAreCappedAtTheLimit) {
    Locations at;
    write_file(at.resources / "exact.txt", std::string(limit, 'e'));
    write_file(at.resources / "over.txt", std::string(limit + 1, 'o'));
    write_file(at.archive, make_zip({{"zexact.txt", to_bytes(std::string(limit, 'e'))},
                                     {"zover.txt", to_bytes(std::string(limit + 1, 'o'))}}));
    // Exactly limit bytes is allowed, while limit + 1 is refused, from both the directory and the
    // archive.
    EXPECT_EQ(read_text(at, "/exact.txt").size(), limit);
    EXPECT_EQ(read_text(at, "/over.txt"), "<error>");
    EXPECT_EQ(read_text(at, "/zexact.txt").size(), limit);
    EXPECT_EQ(read_text(at, "/zover.txt"), "<error>");
    // No limit at all.
    auto resources = at.open();
    ASSERT_TRUE(resources) << resources.error().message;
    for (const char* path : {"/over.txt", "/zover.txt"}) {
        // The largest size_t acts as no cap, so the same over-limit files now read in full.
        auto bytes = resources->read(path, std::numeric_limits<std::size_t>::max());
        ASSERT_TRUE(bytes && *bytes) << path;
        EXPECT_EQ((*bytes)->size(), limit + 1) << path;
    }
}

// A resources.zip that cannot be opened fails Resources::open_at with a message naming
// it; one that opens but holds a bad entry fails the read of that entry only.
TEST(ResourceArchive, BadArchives) {
    enum class Expect { OpenFails, ReadFails };
    const auto good = [] {
        // aaa.txt is deflated and bbb.txt is stored, so bbb's contents appear literally in the
        // archive bytes.
        return make_zip({{"aaa.txt", to_bytes(std::string(2000, 'a')), Method::Deflate},
                         {"bbb.txt", to_bytes(std::string(2000, 'b')), Method::Stored}});
    };
    // 4 MiB of zeros deflates to very little, which lets a small archive hold data far larger than
    // it declares.
    const auto zeros = to_bytes(std::string(4 * 1024 * 1024, '\0'));
    struct Case {
        std::string name;
        std::function<void(const Locations&)> make;
        Expect expect;
        // Most cases keep an empty reason, and find("") always matches, so those cases check only
        // the path or entry name.
        std::string entry = "/aaa.txt";
        // Part of the error message: which check refused the archive or the read.
        std::string reason = "";
    };
    const std::vector<Case> cases = {
        {"duplicate names",
         [&](const Locations& at) {
             auto zip = good();
             // Both names are 7 bytes long; the count of 2 covers the local and central header of
             // bbb.txt.
             ASSERT_EQ(replace_all(zip, "bbb.txt", "aaa.txt"), 2);
             write_file(at.archive, zip);
         },
         Expect::OpenFails, "", "two entries of one name"},
        {"truncated to half",
         [&](const Locations& at) {
             auto zip = good();
             // Halving cuts off the central directory that libzip needs to open the archive.
             zip.resize(zip.size() / 2);
             write_file(at.archive, zip);
         },
         Expect::OpenFails},
        {"truncated by one byte",
         [&](const Locations& at) {
             auto zip = good();
             zip.pop_back();
             write_file(at.archive, zip);
         },
         Expect::OpenFails},
        {"not a zip at all",
         [](const Locations& at) { write_file(at.archive, std::string(500, 'z')); },
         Expect::OpenFails},
        {"central directory overwritten",
         [&](const Locations& at) {
             auto zip = good();
             // "PK\1\2" starts each central directory record.
             ASSERT_EQ(replace_all(zip, "PK\1\2", "QQQQ"), 2);
             write_file(at.archive, zip);
         },
         Expect::OpenFails},
        {"a directory named resources.zip",
         [](const Locations& at) { std::filesystem::create_directories(at.archive); },
         Expect::OpenFails},
        {"a FIFO named resources.zip",
         [](const Locations& at) { ASSERT_EQ(::mkfifo(at.archive.c_str(), 0600), 0); },
         Expect::OpenFails},
        {"stored data corrupted",
         [&](const Locations& at) {
             auto zip = good();
             // The 2000 stored b's hold 200 non-overlapping runs of ten, and each run gains an X.
             // The data changes but its recorded CRC does not.
             ASSERT_EQ(replace_all(zip, "bbbbbbbbbb", "bbbbbXbbbb"), 200);
             write_file(at.archive, zip);
         },
         Expect::ReadFails, "/bbb.txt", "CRC"},
        {"zip bomb: entry declares 200 MiB",
         [&](const Locations& at) {
             auto zip = make_zip({{"aaa.txt", zeros, Method::Deflate}});
             // 200 MiB is far over the 64 KiB limit, so the read must be refused from the declared
             // size alone.
             set_declared_sizes(zip, 200u * 1024 * 1024);
             write_file(at.archive, zip);
         },
         Expect::ReadFails, "/aaa.txt", "larger than the limit"},
        {"zip bomb: 4 MiB of data declared as 1000 bytes",
         [&](const Locations& at) {
             auto zip = make_zip({{"aaa.txt", zeros, Method::Deflate}});
             // 1000 bytes is under the limit, but inflating yields 4 MiB; the read must notice
             // that the output differs from the declared size.
             set_declared_sizes(zip, 1000);
             write_file(at.archive, zip);
         },
         Expect::ReadFails, "/aaa.txt", "differs"},
        {"zip bomb: bzip2 data declared as 1000 bytes",
         [&](const Locations& at) {
             auto zip = make_zip({{"aaa.txt", zeros, Method::Bzip2}});
             set_declared_sizes(zip, 1000);
             write_file(at.archive, zip);
         },
         Expect::ReadFails, "/aaa.txt", "differs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Locations at;
        c.make(at);
        auto resources = at.open();
        if (c.expect == Expect::OpenFails) {
            ASSERT_FALSE(resources);
            const std::string& message = resources.error().message;
            // The message must name the archive path and add at least 25 more characters, so a
            // bare path does not pass.
            EXPECT_NE(message.find(at.archive.string()), std::string::npos) << message;
            EXPECT_GT(message.size(), at.archive.string().size() + 25) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            continue;
        }
        ASSERT_TRUE(resources) << resources.error().message;
        auto bytes = resources->read(c.entry, limit);
        // A read that succeeds here is itself a failure; the size given shows how much got
        // through.
        if (bytes) {
            ADD_FAILURE() << "read gave " << (*bytes ? (*bytes)->size() : 0) << " bytes";
        } else {
            // substr(1) drops the leading slash, so the message must name the entry as stored in
            // the archive.
            EXPECT_NE(bytes.error().message.find(c.entry.substr(1)), std::string::npos)
                << bytes.error().message;
            EXPECT_NE(bytes.error().message.find(c.reason), std::string::npos)
                << bytes.error().message;
        }
    }
}

} // namespace
} // namespace framework
