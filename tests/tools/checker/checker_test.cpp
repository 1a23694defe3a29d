/*
 * Runs the content checker over a complete game folder, a faulty one, and temporary copies of the
 * complete one spoilt a piece at a time, then compares the reported errors with the expected text.
 * Most tests call tools::checkContent in process with a registry filled by the game's own
 * registration, so object types and operations are judged against the real ones. The fixture class
 * gives each of its tests its own folder: a test writes or removes files there, then checks, and
 * the folder goes when the test ends. The last test runs the built program instead and reads its
 * exit status and output.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>

#include <filesystem>
#include <fstream>

#include "game/register.hpp"
#include "tests/support/harness.hpp"
#include "tools/checker/checker.hpp"

namespace {

tools::CheckReport check(const std::string& fixture) {
    engine::Registry registry;
    game::registerGame(registry);
    return tools::checkContent(support::fixture(fixture), registry);
}

TEST(ContentCheck, PassesCompleteContent) {
    auto report = check("checker/good");
    EXPECT_TRUE(report.ok()) << report.text();
}

TEST(ContentCheck, ReportsEachProblemWithWhereItIs) {
    // One report has to hold all five problems below, so a check that stopped at its first error
    // would fail here. The search takes any error containing the text, which leaves order and
    // further errors open.
    auto report = check("checker/bad");
    auto has = [&](const std::string& text) {
        for (auto& e : report.errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(has("scenes/ending2.json: missing")) << report.text();
    EXPECT_TRUE(has(
        R"(scenes/room1.json: object "Controller": Moves.PanelRooms: no object named "PanelRoom")"))
        << report.text();
    EXPECT_TRUE(has(
        R"(scenes/room1.json: object "Back": Button.onClick: unknown operation "FadeManager.Fly")"))
        << report.text();
    EXPECT_TRUE(has(R"(file "pictures/missing.png" does not exist)")) << report.text();
    EXPECT_TRUE(has(R"(operation "Moves.Save" is bound nowhere)")) << report.text();
}

// A copy of the good content that a test may spoil.
class SpoiltContent : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so damage done by one test cannot
    // reach another or the shared fixture folder.
    SpoiltContent() {
        std::filesystem::copy(support::fixture("checker/good"), dir.path(),
                              std::filesystem::copy_options::recursive);
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before a following check reads them. The folder must exist already: a failed open throws
    // nothing and writes nothing.
    void write(const std::string& file, const std::string& bytes) {
        std::ofstream(dir.path() / file, std::ios::binary) << bytes;
    }
    tools::CheckReport check() {
        engine::Registry registry;
        game::registerGame(registry);
        return tools::checkContent(dir.path(), registry);
    }
    support::TempDir dir;
};

TEST_F(SpoiltContent, APictureThatCannotBeUsedIsNamedWithItsSceneObjectAndField) {
    // The length is given because the literal holds zero bytes, at which a plain conversion would
    // stop. The 16 bytes are the 8-byte PNG signature, the chunk length 13 and the name IHDR. The
    // first case adds those 13 bytes, with width and height both 0x0000EA60, which is 60000; the
    // fourth adds none and so ends inside the header.
    const std::string header = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    struct Case {
        std::string bytes;
        const char* why;
    } cases[] = {
        {header + std::string("\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0", 13) + std::string(36, '\0'),
         "its header gives 60000 x 60000 pixels"},
        {"<html>not found</html>", "not a PNG file"},
        {"", "the file is empty"},
        {header, "the PNG file ends inside its header"},
        {"\xFF\xD8\xFF\xE0 and the rest of a photo", "a JPEG file named as PNG"},
    };
    for (auto& c : cases) {
        write("pictures/back.png", c.bytes);
        auto report = check();
        ASSERT_FALSE(report.ok()) << c.why;
        EXPECT_NE(
            report.errors[0].find(
                R"(object "Back": Image.picture: picture "pictures/back.png" cannot be used: )"),
            std::string::npos)
            << report.text();
        EXPECT_NE(report.errors[0].find(c.why), std::string::npos) << report.text();
        EXPECT_EQ(report.errors.size(), 1u) << "each picture once: " << report.text();
    }
}

TEST_F(SpoiltContent, AGameWithoutItsFlagStoreDoesNotPass) {
    // The splash keeps its other two managers, so the flag store is all that it lacks.
    write("scenes/splash.json", R"({"objects": [
  {"name": "GdManager", "components": [{"type": "GdManager"}]},
  {"name": "FadeManager", "components": [{"type": "FadeManager"}]}
]})");
    auto report = check();
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.errors[0],
              "scenes/splash.json: no object carries FlagManager, and no earlier scene leaves one "
              "(the game cannot run without it)");
    EXPECT_EQ(report.errors.size(), 6u) << "every scene needs it: " << report.text();
    // One that a later scene brings serves that scene.
    write("scenes/title.json",
          R"({"objects": [{"name": "Flags", "components": [{"type": "FlagManager"}]}]})");
    // Only one error goes: the title now has its own store, while the other five stay.
    EXPECT_EQ(check().errors.size(), 5u);
}

TEST_F(SpoiltContent, JsonMistakesAreGivenWithTheirLineAndColumn) {
    write("scenes/title.json", "{\"objects\": [\n  {\"name\": \"Back\",\n");
    auto report = check();
    ASSERT_FALSE(report.ok());
    EXPECT_TRUE(
        report.errors[0].starts_with("scenes/title.json: not valid JSON: line 3, column 1: "))
        << report.text();
}

// The check reads the scenes and the settings as the game does: what would cost the game a scene,
// a page or an advertisement is named with its file, object and field, and nothing ends the check.
TEST_F(SpoiltContent, DataTheGameCannotReadIsNamedAndNeverEndsTheCheck) {
    // Left open at the picture's value, for a case to complete. It is 74 characters long; the
    // picture and the next key take 39 more, so 1e400 starts at column 114.
    const std::string title =
        R"({"objects": [{"name": "Back", "components": [{"type": "Image", "picture": )";
    struct Case {
        const char* file;
        std::string bytes;  // empty: the file is removed
        std::string error;
    } cases[] = {
        {"scenes/title.json", title + R"("pictures/back.png", "preserveAspect": 1e400}]}]})",
         R"(scenes/title.json: object "Back": Image.preserveAspect: the number 1e400 is too large )"
         R"((line 1, column 114))"},
        {"scenes/title.json", title + "\"pictures/" + std::string(300, 'x') + ".png\"}]}]}",
         R"(scenes/title.json: object "Back": Image.picture: file "pictures/)" +
             std::string(300, 'x') + R"(.png" cannot be found: File name too long)"},
        {"settings.json", "", "settings.json: cannot read the settings file"},
        {"settings.json", R"({"pages": {"video": 1e999}})",
         R"(settings.json: "pages.video": the number 1e999 is too large (line 1, column 21))"},
        {"settings.json", "{\"pages\": {\"video\": \"\xC3\"}}",
         "settings.json: not valid JSON: line 1, column 23: syntax error while parsing value - "
         "invalid string: ill-formed UTF-8 byte; last read: '\"\\xC3\"'"},
        {"settings.json",
         R"({"pages": {"privacyPolicyJapanese": "a", "privacyPolicyEnglish": "a",
             "forumBoard": "a", "video": "a", "twitter": "a", "facebook": "a",
             "developerPage": "a", "storePage": "a"}, "ads": {}})",
         R"(settings.json: "ads.topBanner" is missing)"},
    };
    // The good files are laid over the folder again before each case, which also brings back a
    // removed settings.json. Without this, the broken title of the second case would still be
    // reported in the settings cases. Without overwrite_existing, the copy would throw on files
    // already there.
    for (auto& c : cases) {
        std::filesystem::copy(support::fixture("checker/good"), dir.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        if (c.bytes.empty())
            std::filesystem::remove(dir.path() / c.file);
        else
            write(c.file, c.bytes);
        auto report = check();
        ASSERT_FALSE(report.ok()) << c.error;
        EXPECT_TRUE(report.errors[0].starts_with(c.error)) << report.text();
    }
}

// `roomescape check` decodes each picture whole: a header that reads well over data that does
// not is found before a player meets it.
TEST_F(SpoiltContent, TheCheckCommandDecodesEveryPicture) {
    std::string png;
    {
        std::ifstream in(dir.path() / "pictures/back.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(png.size(), 40u);
    // Error output is joined to standard output, so messages are caught on either. Reading to the
    // end before pclose keeps the program from blocking on a full pipe, and pclose then yields the
    // status.
    auto run = [&] {
        std::string command =
            std::string(RE_GAME_EXE) + " check --assets " + dir.path().string() + " 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        int status = pclose(pipe);
        return std::pair(WEXITSTATUS(status), out);
    };
    auto [goodStatus, goodOut] = run();
    EXPECT_EQ(goodStatus, 0) << goodOut;
    // The first 33 bytes are the signature (8) and the whole IHDR chunk (4 + 4 + 13 + 4), so the
    // header still reads well. The rest is overwritten at the same length, leaving only decoding
    // to find the damage.
    write("pictures/back.png", png.substr(0, 33) + std::string(png.size() - 33, '\x55'));
    auto [status, out] = run();
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(
        out.find(
            R"(object "Back": Image.picture: picture "pictures/back.png" cannot be used: it does not decode)"),
        std::string::npos)
        << out;
}

}  // namespace
