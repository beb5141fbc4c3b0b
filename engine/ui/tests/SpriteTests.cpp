/*
 * Checks sprites drawn from parameters by reading single pixels back, and sprites loaded through
 * OnLoaded from files or shape fields. The drawing tests need no world or folder. The loading
 * tests share a fixture that points the static content root at a temporary folder and resets it
 * afterwards. OnLoaded works from fields already set on the sprite, so those tests fill them in
 * first and then load.
 */
#include "engine/core/testing/HeadlessWorld.h"
#include "engine/image/PngFile.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;

namespace {

struct ShapeCase {
    const char* name;
    // A factory and not a finished sprite: a unique_ptr cannot be copied into the parameter list,
    // and this way the drawing runs inside the test body.
    std::function<std::unique_ptr<Sprite>()> make;
    // Alpha at the centre, halfway from the centre to the right edge, and at the top-left corner.
    uint8_t centre, halfway, corner;
};

class DrawnSpriteTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(DrawnSpriteTest, ShapeCoversWhereItShould) {
    const ShapeCase& c = GetParam();
    std::unique_ptr<Sprite> s = c.make();
    ASSERT_EQ(s->pixelWidth(), 64);
    ASSERT_EQ(s->pixelHeight(), 64);
    ASSERT_EQ(s->pixels().size(), 64u * 64u * 4u);
    EXPECT_EQ(s->GetPixel(32, 32).a, c.centre);
    // The pixel's middle is 16.5 px right of the centre: inside a disc of radius 32, but short of
    // the ring's inner edge at 24.
    EXPECT_EQ(s->GetPixel(48, 32).a, c.halfway);
    // For the rounded rectangle the corner arc is centred on (16, 16), about 21.9 px from this
    // pixel's middle, so radius 16 leaves it clear.
    EXPECT_EQ(s->GetPixel(0, 0).a, c.corner);
    // The colour sits in every pixel; coverage only changes alpha.
    EXPECT_EQ(s->GetPixel(0, 0).g, 128);
}

// Green 0.5 * 255 is 127.5, so the expected 128 also pins the rounding: truncation would give 127.
// Alpha is 1 so that the sampled alpha is coverage alone.
const Color kTint{0.25f, 0.5f, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawnSpriteTest,
    ::testing::Values(
        ShapeCase{"Solid", [] { return Sprite::CreateSolid(64, 64, kTint); }, 255, 255, 255},
        ShapeCase{"RoundedRectangle", [] { return Sprite::CreateRoundedRectangle(64, 64, 16, kTint); }, 255, 255, 0},
        ShapeCase{"Circle", [] { return Sprite::CreateCircle(64, kTint); }, 255, 255, 0},
        // Radius 32, stroke 8: covers 24..32 from the centre, so not 16.
        ShapeCase{"Ring", [] { return Sprite::CreateRing(64, 8, kTint); }, 0, 0, 0},
        ShapeCase{"PlusIcon", [] { return Sprite::CreateIcon(SpriteIcon::Plus, 64, kTint); }, 255, 255, 0},
        ShapeCase{"PlayIcon", [] { return Sprite::CreateIcon(SpriteIcon::Play, 64, kTint); }, 255, 255, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawnSprite, RingIsOpaqueOnItsStroke) {
    auto ring = Sprite::CreateRing(64, 8, Color::white());
    EXPECT_EQ(ring->GetPixel(60, 32).a, 255); // 28.5 px from the centre
    // The same 28.5 px along the other axis, midway through the 24..32 stroke and clear of its
    // soft edges.
    EXPECT_EQ(ring->GetPixel(32, 3).a, 255);
}

TEST(DrawnSprite, EveryIconDrawsSomethingInsideTransparentCorners) {
    // Gear is taken as the last icon and the values as running from 0 without gaps. An icon added
    // after Gear is not tested until this bound moves.
    for (int i = 0; i <= static_cast<int>(SpriteIcon::Gear); ++i) {
        SCOPED_TRACE(i);
        auto s = Sprite::CreateIcon(static_cast<SpriteIcon>(i), 48, Color::white());
        int opaque = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) opaque += s->GetPixel(x, y).a == 255;
        // Bounds of 115 and 1728 out of 2304 pixels: an empty picture and a filled square both
        // fail. Partly covered edge pixels are not counted.
        EXPECT_GT(opaque, 48 * 48 / 20);
        EXPECT_LT(opaque, 48 * 48 * 3 / 4);
        EXPECT_EQ(s->GetPixel(0, 0).a, 0);
        EXPECT_EQ(s->GetPixel(47, 47).a, 0);
    }
}

TEST(DrawnSprite, EachPictureHasItsOwnRevision) {
    auto a = Sprite::CreateSolid(2, 2, Color::white());
    // Same arguments as the first sprite, so the revision tells pictures apart even when their
    // pixels are equal.
    auto b = Sprite::CreateSolid(2, 2, Color::white());
    EXPECT_NE(a->revision(), b->revision());
    const uint64_t before = a->revision();
    ASSERT_TRUE(a->SetPixels(1, 1, {1, 2, 3, 4}));
    EXPECT_NE(a->revision(), before);
    // A 2x2 picture needs 16 bytes. After the refusal the width is still 1, from the 1x1 picture
    // accepted before.
    EXPECT_FALSE(a->SetPixels(2, 2, {1, 2, 3})); // wrong size: refused
    EXPECT_EQ(a->pixelWidth(), 1);
}

// PNG files in a temporary content folder.
class PngSpriteTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld w;
    // Must stay below w: members are initialised in declaration order and this one asks w for its
    // folder.
    std::string root = w.dataDir() + "/content";

    PngSpriteTest() {
        // The ui folder is made here because the file streams used below do not create
        // directories.
        std::filesystem::create_directories(root + "/ui");
        Sprite::SetContentRoot(root);
    }
    // The root is static and outlives the fixture, so without this later tests would go on looking
    // in this test's folder.
    ~PngSpriteTest() override { Sprite::SetContentRoot("content"); }

    // 3x2: top row red, green, blue; bottom row white, black, half-transparent grey.
    void WritePng(const std::string& relative) {
        const RgbaImage px{3, 2, {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                  255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128}};
        std::string error;
        // A failed ASSERT only leaves this helper; the calling test carries on and fails again at
        // its load.
        ASSERT_TRUE(PngFile::Save(root + "/" + relative, px, error)) << error;
    }
    void WriteBytes(const std::string& relative, const std::string& bytes) {
        // Binary mode keeps the bytes as given on every platform, and the temporary stream closes
        // at the end of the statement, so the file is complete when it is read.
        std::ofstream(root + "/" + relative, std::ios::binary) << bytes;
    }
};

TEST_F(PngSpriteTest, LoadsAPngFromTheContentFolderTopRowFirst) {
    WritePng("ui/flag.png");
    Sprite s;
    s.file = "ui/flag.png";
    std::string error;
    ASSERT_TRUE(s.OnLoaded(error)) << error;
    EXPECT_EQ(s.pixelWidth(), 3);
    EXPECT_EQ(s.pixelHeight(), 2);
    EXPECT_EQ(s.GetPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(s.GetPixel(2, 0), (Color32{0, 0, 255, 255}));
    // Equal colour and alpha show that colours are not premultiplied on loading, which would turn
    // 128 into about 64.
    EXPECT_EQ(s.GetPixel(2, 1), (Color32{128, 128, 128, 128}));
}

TEST_F(PngSpriteTest, BadSourcesAreRefusedAndKeepThePicture) {
    WritePng("ui/good.png");
    std::string good;
    {
        std::ifstream in(root + "/ui/good.png", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Half the file still holds the PNG signature, so it gets past the check that refuses text.png
    // and has to fail later, with another message.
    WriteBytes("ui/truncated.png", good.substr(0, good.size() / 2));
    WriteBytes("ui/text.png", "just some text, not an image");
    struct Case {
        const char* name;
        std::function<void(Sprite&)> author;
        const char* message;
    };
    const Case cases[] = {
        {"Missing", [](Sprite& s) { s.file = "ui/none.png"; }, "cannot open"},
        {"NotPng", [](Sprite& s) { s.file = "ui/text.png"; }, "not a PNG file"},
        {"Truncated", [](Sprite& s) { s.file = "ui/truncated.png"; }, "unreadable PNG"},
        {"OutsideContent", [](Sprite& s) { s.file = "../secret.png"; }, "inside the content directory"},
        {"FileAndShape",
         [](Sprite& s) {
             // This file is valid by itself, so only the combination with a shape can be the
             // reason for the refusal.
             s.file = "ui/good.png";
             s.shape = SpriteShape::Circle;
         },
         "not both"},
        {"Nothing", [](Sprite&) {}, "needs a file or a shape"},
        {"ZeroSize",
         [](Sprite& s) {
             s.shape = SpriteShape::Solid;
             s.width = 0;
         },
         "outside 1..8192"},
        {"NegativeRadius",
         [](Sprite& s) {
             s.shape = SpriteShape::RoundedRectangle;
             s.radius = -1;
         },
         "zero or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite s;
        // Gives the sprite a known picture first, so that a failed load that clears or replaces it
        // shows up. The revision is read afterwards because SetPixels changes it.
        ASSERT_TRUE(s.SetPixels(1, 1, {9, 9, 9, 9}));
        const uint64_t revision = s.revision();
        c.author(s);
        std::string error;
        EXPECT_FALSE(s.OnLoaded(error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(s.revision(), revision);
        EXPECT_EQ(s.GetPixel(0, 0), (Color32{9, 9, 9, 9}));
    }
}

TEST_F(PngSpriteTest, AShapeAssetIsDrawnWhenLoaded) {
    Sprite s;
    s.shape = SpriteShape::RoundedRectangle;
    s.width = 120;
    s.height = 40;
    // OnLoaded is expected to copy this to all four borders; the test never sets border itself.
    s.radius = 10;
    s.color = Color::red();
    std::string error;
    ASSERT_TRUE(s.OnLoaded(error)) << error;
    EXPECT_EQ(s.pixelWidth(), 120);
    EXPECT_EQ(s.GetPixel(60, 20), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(s.GetPixel(0, 0).a, 0);
    EXPECT_EQ(s.border, (std::array<float, 4>{10, 10, 10, 10})); // corners survive slicing
}

} // namespace
