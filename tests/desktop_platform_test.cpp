// The desktop's outside parts without a window: the link opener (which links
// it hands on, and that the opener program gets the link as its one
// argument, untouched by any shell), the start of helper programs (reaped
// once finished, each in a session of its own) and the window icon's pixels.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/LinkOpener.h"
#include "platform/sdl/StartProgram.h"
#include "platform/sdl/WindowIcon.h"

namespace cb {
namespace {

TEST(DesktopLinks, OnlyPlainHttpsLinksAreHandedOn) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://citybricks.example/maker", true},
        {"https://store.example/dev?id=42&hl=en#top", true},
        {"https://store.example/a;b$(x)'c'", true},  // odd but legal: passed on as one argument
        {"http://store.example/", false},
        {"HTTPS://store.example/", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"", false},
        {"https://store.example/a b", false},
        {"https://store.example/\n--x", false},
        {"https://store.example/\"q\"", false},
        {"https://store.example/`id`", false},
        {"https://store.example/caf\xc3\xa9", false},
        {"https://store.example/" + std::string(2100, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkOpener::Acceptable(c.url), c.accepted) << c.url;
}

TEST(DesktopLinks, TheOpenerGetsTheLinkAsItsOneArgument) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "link_opener";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path seen = dir / "seen", marker = dir / "ran";
    // A stand-in opener that writes down its arguments.
    const std::filesystem::path program = dir / "opener";
    {
        std::ofstream f(program);
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << seen.string() << ".part'\nmv '" << seen.string()
          << ".part' '" << seen.string() << "'\n";
    }
    chmod(program.c_str(), 0755);
    Log log;
    LinkOpener opener(log, program.string());
    const std::string url = "https://store.example/a;touch$IFS" + marker.string() + "&b=$(touch$IFS" + marker.string() + ")";
    ASSERT_TRUE(opener.Open(url));
    for (int k = 0; k < 200 && !std::filesystem::exists(seen); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));

    // A refused link starts nothing; a program that is not there is logged.
    std::filesystem::remove(seen);
    EXPECT_FALSE(opener.Open("http://store.example/"));
    LinkOpener missing(log, (dir / "no-such-opener").string());
    EXPECT_FALSE(missing.Open("https://store.example/"));
    EXPECT_FALSE(std::filesystem::exists(seen));
    std::filesystem::remove_all(dir);
}

TEST(DesktopHelperPrograms, FinishedOnesAreReapedAndEachHasASessionOfItsOwn) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "start_program";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path seen = dir / "session";
    std::vector<int> children;
    std::string why;
    // The helper writes down its session (the sixth field of its stat line).
    ASSERT_TRUE(StartProgram({"sh", "-c", "cut -d' ' -f6 /proc/$$/stat > \"$0.part\" && mv \"$0.part\" \"$0\"",
                              seen.string()},
                             children, why))
        << why;
    ASSERT_EQ(children.size(), 1u);
    const int pid = children[0];
    for (int k = 0; k < 200 && !children.empty(); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ReapFinished(children);
    }
    EXPECT_TRUE(children.empty()) << "a finished helper is reaped";
    const int waited = waitpid(pid, nullptr, WNOHANG), err = errno;
    EXPECT_EQ(waited, -1);
    EXPECT_EQ(err, ECHILD) << "nothing is left to wait for";
    std::ifstream in(seen);
    int session = 0;
    ASSERT_TRUE(in >> session);
    EXPECT_EQ(session, pid);
    EXPECT_NE(session, static_cast<int>(getsid(0)));

    // One still running stays in the list while those finished leave it;
    // a program that is not there starts nothing and says which.
    ASSERT_TRUE(StartProgram({"sh", "-c", "exit 0"}, children, why)) << why;
    ASSERT_TRUE(StartProgram({"sleep", "5"}, children, why)) << why;
    const int sleeper = children.back();
    for (int k = 0; k < 200 && children.size() > 1; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ReapFinished(children);
    }
    EXPECT_EQ(children, std::vector<int>{sleeper});
    EXPECT_FALSE(StartProgram({(dir / "no-such-helper").string()}, children, why));
    EXPECT_NE(why.find("no-such-helper"), std::string::npos) << why;
    EXPECT_EQ(children, std::vector<int>{sleeper});
    kill(sleeper, SIGKILL);
    waitpid(sleeper, nullptr, 0);
    std::filesystem::remove_all(dir);
}

// A PNG of w x h pixels, each painted `argb` (straight alpha).
void WritePng(const std::filesystem::path& file, int w, int h, uint32_t argb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, ((argb >> 16) & 255) / 255.0, ((argb >> 8) & 255) / 255.0, (argb & 255) / 255.0,
                          (argb >> 24) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, file.c_str());
    cairo_surface_destroy(s);
}

TEST(DesktopWindowIcon, PixelsComeStraightAndTheFirstIconThatReadsIsUsed) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "window_icon";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string& first = WindowIcon::SpriteNames().front();
    const std::string& second = WindowIcon::SpriteNames().back();
    ASSERT_NE(first, second);
    WindowIcon icon;
    std::string error;
    // None there: no icon, and the reason names what was looked for.
    EXPECT_FALSE(WindowIcon::Find(dir.string(), icon, error));
    EXPECT_NE(error.find(second), std::string::npos) << error;
    // Only the second: it is used, its half-clear colour given back unmultiplied.
    WritePng(dir / (second + ".png"), 4, 3, 0x80FF4000);
    ASSERT_TRUE(WindowIcon::Find(dir.string(), icon, error)) << error;
    ASSERT_EQ(icon.width, 4);
    ASSERT_EQ(icon.height, 3);
    ASSERT_EQ(icon.pixels.size(), 12u);
    const uint32_t p = icon.pixels[5];
    EXPECT_EQ(p >> 24, 0x80u);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 255, 2);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 64, 2);
    EXPECT_EQ(p & 255, 0u);
    // The first, once there, wins; a damaged or oversized one is passed over.
    WritePng(dir / (first + ".png"), 2, 2, 0xFF00FF00);
    ASSERT_TRUE(WindowIcon::Find(dir.string(), icon, error)) << error;
    EXPECT_EQ(icon.width, 2);
    EXPECT_EQ(icon.pixels[0], 0xFF00FF00u);
    for (int damaged = 0; damaged < 2; ++damaged) {
        if (damaged) {
            std::ofstream(dir / (first + ".png")) << "not a picture";
        } else {
            WritePng(dir / (first + ".png"), WindowIcon::kMaxSide + 1, 1, 0xFF00FF00);
        }
        ASSERT_TRUE(WindowIcon::Find(dir.string(), icon, error)) << error;
        EXPECT_EQ(icon.width, 4) << "damaged " << damaged;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cb
