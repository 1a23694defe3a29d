/*
 * Checks that a web address reaches the opener program untouched and that finished openers are
 * collected. A small script stands in for the opener and writes down what it was given; since it
 * runs as a separate process, the tests poll for its answer or its end for about two seconds.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/backends/sdl/page_opener.hpp"
#include "tests/support/harness.hpp"

namespace {

// An opener that writes down the arguments it was given, one a line, then their count; the
// file comes into place whole, so a reader never sees the lines without the count.
std::filesystem::path fakeOpener(const std::filesystem::path& dir) {
    auto script = dir / "fake-open";
    std::ofstream(script) << "#!/bin/sh\n"
                             "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo \"$#\"; }"
                             " > \"$0.part\"\n"
                             "mv \"$0.part\" \"$0.args\"\n";
    // The stream creates the script without the right to run it.
    chmod(script.c_str(), 0755);
    return script;
}

// A missing file reads as empty, and after two seconds the result is empty, so the caller's
// comparison fails instead of hanging.
std::string waitForFile(const std::filesystem::path& file) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        auto text = s.str();
        if (!text.empty() && text.back() == '\n') return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

TEST(PageOpener, HandsTheAddressOverAsOneArgumentThatNoShellReads) {
    support::TempDir dir;
    auto opener = fakeOpener(dir.path());
    // Appears only if some shell runs the touch commands inside the addresses.
    auto marker = dir.path() / "pwned";
    const std::string urls[] = {
        "https://example.com/a b?c=1&d=2",
        "https://example.com/$(touch " + marker.string() + ")",
        "https://example.com/`touch " + marker.string() + "`;touch " + marker.string(),
        "https://example.com/'quoted'\"too\"|more>x",
    };
    engine::sdl::PageOpener pages(opener.string());
    for (const auto& url : urls) {
        // Otherwise the answer to the address before could be read as this one's.
        std::filesystem::remove(opener.string() + ".args");
        std::string error;
        ASSERT_TRUE(pages.open(url, error)) << error;
        // Split at its space, the first address would give two lines and a count of 2.
        EXPECT_EQ(waitForFile(opener.string() + ".args"), url + "\n1\n");
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(PageOpener, SaysWhyWhenThereIsNoOpenerAndLeavesNoZombies) {
    engine::sdl::PageOpener missing("no-such-opener-anywhere");
    std::string error;
    EXPECT_FALSE(missing.open("https://example.com", error));
    EXPECT_NE(error.find("no-such-opener-anywhere"), std::string::npos);

    engine::sdl::PageOpener quick("true");
    ASSERT_TRUE(quick.open("https://example.com", error));
    for (int i = 0; i < 200 && quick.running() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // An ended child stays a zombie until it is waited for, so the count falls only by asking
        // again.
        quick.reap();
    }
    EXPECT_EQ(quick.running(), 0u);
}

}  // namespace
