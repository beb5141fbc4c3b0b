// PNG in and out, through memory and through files.
#include "engine/image/PngFile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

using namespace engine;

namespace {

// Every byte differs from its neighbours, and alpha runs through all its values, so a swapped
// channel, a flipped row or premultiplied colour shows.
RgbaImage Pattern(int w, int h) {
    RgbaImage img{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The pixel's index in row order. In a 3x2 picture, x = 1 and y = 1 give i = 4 and the
            // bytes 28, 242, 31, 13. Larger products wrap to a byte in the casts.
            const int i = y * w + x;
            img.rgba.push_back(static_cast<uint8_t>(i * 7));
            img.rgba.push_back(static_cast<uint8_t>(255 - y * 13));
            img.rgba.push_back(static_cast<uint8_t>(x * 31));
            img.rgba.push_back(static_cast<uint8_t>(i * 3 + 1));
        }
    return img;
}

std::vector<uint8_t> Encoded(const RgbaImage& img) {
    std::vector<uint8_t> png;
    std::string error;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(PngFile::Encode(img, png, error)) << error;
    return png;
}

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the string must be writable and
        // afterwards holds the real directory name. Each test gets its own directory.
        std::string pattern = (std::filesystem::temp_directory_path() / "strike_png_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error code the removal does not throw on a file system error, so a cleanup
        // problem does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
};

TEST_F(PngFileTest, PicturesOfEverySizeComeBackByteForByte) {
    // Includes a single pixel, a single row and a single column. 3x2 and 2x3 need the same number
    // of bytes, so exchanged dimensions show only in the width and height checks.
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {2, 3}, {7, 5}, {64, 1}, {1, 64}, {33, 17}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const RgbaImage img = Pattern(w, h);
        const std::vector<uint8_t> png = Encoded(img);

        int sw = 0, sh = 0;
        std::string error;
        ASSERT_TRUE(PngFile::ReadSize(png, sw, sh, error)) << error;
        EXPECT_EQ(sw, w);
        EXPECT_EQ(sh, h);

        RgbaImage back;
        ASSERT_TRUE(PngFile::Decode(png, back, error)) << error;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.rgba, img.rgba);

        // The same path serves every size, so each Save also has to replace the previous picture
        // completely.
        const std::string path = dir_ + "/picture.png";
        ASSERT_TRUE(PngFile::Save(path, img, error)) << error;
        RgbaImage loaded;
        ASSERT_TRUE(PngFile::Load(path, loaded, error)) << error;
        EXPECT_EQ(loaded.rgba, img.rgba);
    }
}

TEST_F(PngFileTest, BadBytesAreRefusedWithTheirReasonAndLeaveTheImage) {
    const std::vector<uint8_t> good = Encoded(Pattern(4, 4));
    // Passes the signature check but has no header after it, so the refusal comes from stb and not
    // from the shared check.
    const std::vector<uint8_t> signatureOnly(good.begin(), good.begin() + 8);
    // The header sits at the front and survives the cut, so the size can still be read although
    // decoding fails.
    const std::vector<uint8_t> half(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<uint8_t> brokenData = good;
    // The header before these bytes and the closing 12-byte chunk after them stay intact, so only
    // decoding the pixels can reveal the damage.
    for (size_t i = 60; i < brokenData.size() - 12; ++i) brokenData[i] ^= 0x5A; // inside the pixel data
    const std::string text = "just some text, not an image";
    const std::vector<uint8_t> notPng(text.begin(), text.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
        bool sizeReadable; // the header alone is fine
    };
    const Case cases[] = {
        {"Empty", {}, "empty image data", false},
        {"Text", notPng, "not a PNG file", false},
        {"SignatureOnly", signatureOnly, "unreadable PNG: ", false},
        {"Truncated", half, "unreadable PNG: ", true},
        {"DamagedPixels", brokenData, "unreadable PNG: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 1x1 picture differs from the 4x4 source, so a Decode that wrote anything before
        // failing would show in the comparison below.
        RgbaImage img = Pattern(1, 1);
        std::string error;
        EXPECT_FALSE(PngFile::Decode(c.bytes, img, error));
        const std::string_view expected = c.message;
        // A message ending in ": " is only the beginning, because stb's own reason follows and its
        // wording is not fixed here. The others must match whole.
        if (expected.ends_with(": ")) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test.
            EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
            EXPECT_GT(error.size(), expected.size()) << "the decoder's reason follows";
        } else {
            EXPECT_EQ(error, expected);
        }
        EXPECT_EQ(img.rgba, Pattern(1, 1).rgba);

        int w = -1, h = -1;
        // Drops Decode's message, so that a failure printed below can only show what ReadSize
        // said.
        error.clear();
        EXPECT_EQ(PngFile::ReadSize(c.bytes, w, h, error), c.sizeReadable) << error;
        if (c.sizeReadable) {
            EXPECT_EQ(w, 4);
        }
    }
}

TEST_F(PngFileTest, FilesThatCannotBeReadOrWrittenAreNamed) {
    std::string error;
    RgbaImage img;
    EXPECT_FALSE(PngFile::Load(dir_ + "/none.png", img, error));
    EXPECT_EQ(error, "cannot open " + dir_ + "/none.png");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before Load opens it.
    std::ofstream(dir_ + "/text.png") << "not a picture";
    EXPECT_FALSE(PngFile::Load(dir_ + "/text.png", img, error));
    EXPECT_EQ(error, dir_ + "/text.png: not a PNG file");

    // The picture itself is valid and encodes; the failure comes from the missing directory, which
    // opening a stream does not create.
    EXPECT_FALSE(PngFile::Save(dir_ + "/no/such/dir/shot.png", Pattern(2, 2), error));
    EXPECT_EQ(error, "cannot write " + dir_ + "/no/such/dir/shot.png");

    // 2x2 needs 16 bytes, so 15 is one short. The default picture below is 0x0; both fail valid().
    const RgbaImage wrongSize{2, 2, std::vector<uint8_t>(15)};
    const RgbaImage empty;
    for (const RgbaImage* bad : {&wrongSize, &empty}) {
        // Filled beforehand, so that an Encode that cleared or partly wrote its output on failure
        // would be noticed.
        std::vector<uint8_t> png{1, 2, 3};
        EXPECT_FALSE(PngFile::Encode(*bad, png, error));
        EXPECT_EQ(error, "no image to write");
        EXPECT_EQ(png, (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_FALSE(PngFile::Save(dir_ + "/bad.png", *bad, error));
        // Save encodes before it opens the path, so no empty file is left behind.
        EXPECT_FALSE(std::filesystem::exists(dir_ + "/bad.png"));
    }
}

} // namespace
