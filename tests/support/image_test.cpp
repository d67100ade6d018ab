// The PNG files of pictures that the golden frames are compared through: a picture
// written and read back is the same picture, every sample exactly.
#include "image.hpp"
#include "temp_dir.hpp"

#include <gtest/gtest.h>

namespace test_support {
namespace {

TEST(ImageFiles, APictureWrittenIsReadBackExactly) {
    // Every value of every channel, each at a different place.
    Image picture(256, 3);
    for (int x = 0; x < 256; ++x) {
        picture.set(x, 0, {x, 255 - x, (x * 7) % 256});
        picture.set(x, 1, {(x * 13) % 256, x, 0});
        picture.set(x, 2, {255, (x * 31) % 256, x});
    }
    const TempDir dir;
    const auto path = dir.path() / "frame.png";
    ASSERT_TRUE(write_png(path, picture));
    const auto read = read_png(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->width(), 256);
    ASSERT_EQ(read->height(), 3);
    EXPECT_EQ(read->bytes(), picture.bytes());
    EXPECT_FALSE(read_png(dir.path() / "missing.png"));
}

} // namespace
} // namespace test_support
