// The settings file: lookups by dotted key, and clear complaints naming the file and the key.
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include "engine/core/settings.hpp"

namespace {

// A folder of its own for each case, removed afterwards.
class Folder {
  public:
    // Process id and counter together keep folders apart: the id between test processes running at
    // once, the counter between cases of one process. The first folder of a process ends in "-0",
    // the next in "-1".
    Folder() {
        static int counter = 0;
        m_path =
            std::filesystem::temp_directory_path() /
            ("roomescape-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_path);
    }
    ~Folder() {
        // The overload that takes an error code reports a failed removal there instead of
        // throwing, since an exception leaving a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

// The stream is a temporary, so it is flushed and closed at the end of its statement, and the text
// is in the file before a caller hands the path to the settings reader.
std::filesystem::path write(const Folder& dir, const std::string& text) {
    auto file = dir.path() / "settings.json";
    std::ofstream(file) << text;
    return file;
}

TEST(Settings, ReadsTextsNumbersAndSwitchesByDottedKey) {
    Folder dir;
    engine::Log log;
    engine::Settings s(
        write(dir, R"({"pages":{"home":"https://example.com/"},"ads":{"latency":0.5,"on":true}})"),
        log);
    EXPECT_EQ(s.text("pages.home"), "https://example.com/");
    EXPECT_EQ(s.number("ads.latency"), 0.5);
    EXPECT_EQ(s.boolean("ads.on"), true);
    EXPECT_EQ(s.number("ads.missing"), std::nullopt) << "an optional number may be missing";
    EXPECT_TRUE(log.errors().empty());
}

TEST(Settings, ComplaintsNameTheFileAndTheKeyOnce) {
    Folder dir;
    engine::Log log;
    engine::Settings s(write(dir, R"({"pages":{"home":7},"ads":{"latency":"soon"}})"), log);
    EXPECT_EQ(s.text("pages.home"), "");
    // Asked a second time on purpose: the answer is the same empty text, but the expected log
    // below holds only one line for this key.
    EXPECT_EQ(s.text("pages.home"), "");
    EXPECT_EQ(s.text("pages.none"), "");
    // "pages.home" is the number 7, so there is nothing to descend into, and the longer key counts
    // as missing rather than as the wrong kind.
    EXPECT_EQ(s.text("pages.home.deeper"), "");
    EXPECT_EQ(s.number("ads.latency"), std::nullopt);
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{"settings.json: \"pages.home\" is not a text",
                                        "settings.json: \"pages.none\" is missing",
                                        "settings.json: \"pages.home.deeper\" is missing",
                                        "settings.json: \"ads.latency\" is not a number"}));
}

// A number past a double's range is read as a fault naming the key, not thrown out of the reader;
// a damaged byte is quoted as \xFF, so the message itself is always well-formed text.
TEST(Settings, AFileThatCannotBeReadLeavesEveryKeyEmpty) {
    struct Case {
        const char* text;  // nullptr: no file at all
        // Compared as a prefix of the logged line, so the JSON parser's own wording may follow it.
        const char* error;
    };
    // Columns count from 1 and point at the offending token: in the 1e400 text the number starts
    // at the 21st character, and in the last case the damaged byte is the 21st.
    const Case cases[] = {
        {nullptr, "settings.json: cannot read the settings file"},
        {"{ not json", "settings.json: not valid JSON: line 1, column 4: "},
        {"[1, 2]", "settings.json: not a JSON object of settings"},
        {"{\"ads\": {\"latency\": 1e400}}",
         "settings.json: \"ads.latency\": the number 1e400 is too large (line 1, column 21)"},
        {"{\"ads\": {\"sizes\": [1, -1e999]}}",
         "settings.json: \"ads.sizes[1]\": the number -1e999 is too large (line 1, column 23)"},
        {"{\"pages\": {\"home\": \"\xff\"}}",
         "settings.json: not valid JSON: line 1, column 21: syntax error while parsing value - "
         "invalid string: ill-formed UTF-8 byte; last read: '\"\\xFF'"},
    };
    for (const auto& c : cases) {
        Folder dir;
        engine::Log log;
        auto file = c.text ? write(dir, c.text) : dir.path() / "settings.json";
        engine::Settings s(file, log);
        EXPECT_FALSE(s.loaded());
        EXPECT_EQ(s.text("pages.home"), "");
        // One error comes from loading and one from the lookup. This must be an ASSERT, because
        // the lines after it index both entries.
        ASSERT_EQ(log.errors().size(), 2u);
        EXPECT_TRUE(log.errors()[0].starts_with(c.error)) << log.errors()[0];
        EXPECT_EQ(log.errors()[1],
                  "settings.json: \"pages.home\" is missing (the file could not be read)");
    }
}

}  // namespace
