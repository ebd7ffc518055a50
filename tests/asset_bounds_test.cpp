// Assets that must not be trusted: a sprite whose header declares a huge
// picture, a sprite name that leaves the sprite folder, and a city table
// whose sprite prefix points outside it.
#include <gtest/gtest.h>
#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/cairo/CairoRenderer.h"

namespace cb {
namespace {

// A PNG header (signature and IHDR) declaring `w` x `h`, then no pixels.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    s += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // 8-bit RGBA, then a CRC
    return s;
}

void WriteRedPng(const std::string& path, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

class AssetBounds : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/cb_assets_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        sprites_ = root_ + "/sprites";
        std::filesystem::create_directory(sprites_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string root_, sprites_;
};

// Each case is one sprite drawn over black in the middle of the screen: drawn
// red, or refused with one warning and nothing drawn.
TEST_F(AssetBounds, SpritesTooLargeOrOutsideTheFolderAreRefusedWithAWarning) {
    WriteRedPng(sprites_ + "/small.png", 8, 8);
    WriteRedPng(sprites_ + "/edge.png", static_cast<int>(kMaxSpriteSide), 2);
    WriteRedPng(sprites_ + "/wide.png", static_cast<int>(kMaxSpriteSide) + 1, 2);
    WriteRedPng(root_ + "/outside.png", 8, 8);
    std::ofstream(sprites_ + "/huge.png", std::ios::binary) << PngHeader(20000, 20000);
    std::ofstream(sprites_ + "/tall.png", std::ios::binary) << PngHeader(16, kMaxSpriteSide + 1);
    struct Case {
        const char* name;
        bool drawn;
    };
    const Case cases[] = {
        {"small", true}, {"edge", true}, {"wide", false}, {"huge", false}, {"tall", false}, {"../outside", false},
        {"..", false},   {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        CairoRenderer r(200, 200, sprites_, &log);
        DrawList list;
        list.clear = {0, 0, 0, 1};
        list.items = {DrawItem::Sprite(c.name, 540, 960, 1080, 1920)};
        const auto start = std::chrono::steady_clock::now();
        r.Draw(list);
        r.Draw(list);  // asked again: no second warning
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        cairo_surface_flush(r.surface());
        const unsigned char* px = cairo_image_surface_get_data(r.surface()) +
                                  100 * cairo_image_surface_get_stride(r.surface()) + 100 * 4;
        EXPECT_EQ(px[2] > 200, c.drawn) << "red " << int(px[2]);
        ASSERT_EQ(log.Warnings().size(), c.drawn ? 0u : 1u);
        if (!c.drawn) {
            EXPECT_NE(log.Warnings()[0].find("refused"), std::string::npos) << log.Warnings()[0];
        }
    }
}

TEST(AssetNames, OnlyNamesThatStayInTheirFolderArePlain) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"theme_01_", true}, {"", true},         {"a..b", true},   {"../", false},        {"..", false},
        {".", false},        {"/abs_", false},  {"x/../y", false}, {"C:evil", false},     {"back\\slash", false},
        {std::string("nul\0x", 5), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlainAssetName(c.name), c.plain) << c.name;
}

}  // namespace
}  // namespace cb
