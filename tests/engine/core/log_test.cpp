// A fault that fires every frame must not bury the log under thousands of copies of a line.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace {

TEST(Log, WritesARepeatedLineOnceAndThenItsCount) {
    std::vector<std::string> lines;
    {
        // The log lives in an inner block because its destruction writes the last count to the
        // listener; `lines` is declared outside so that it is still there to receive it.
        engine::Log log;
        log.addListener([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
        // 13605 lies between 10000 and 100000, so the counts at powers of ten stop at 10000 and
        // the true total has to come at the end.
        for (int i = 0; i < 13605; ++i) {
            log.error("FlagManageris nothing");
            if (i == 2) log.error("another fault");
            if (i == 3) log.info("FlagManageris nothing");  // another level is another line
        }
        // Counts the error copies, though few of them were passed on; the info line is counted
        // apart.
        EXPECT_EQ(log.timesWritten(engine::LogLevel::Error, "FlagManageris nothing"), 13605u);
        EXPECT_EQ(log.errors().size(), 6u) << "the line, the other, the counts at 10 to 10000";
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "FlagManageris nothing",
                         "another fault",
                         "FlagManageris nothing",
                         "(written 10 times) FlagManageris nothing",
                         "(written 100 times) FlagManageris nothing",
                         "(written 1000 times) FlagManageris nothing",
                         "(written 10000 times) FlagManageris nothing",
                         "(written 13605 times) FlagManageris nothing",
                     }));
}

TEST(Log, ALineWrittenOnlyOnceHasNoCount) {
    std::vector<std::string> lines;
    {
        engine::Log log;
        log.addListener([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
        log.error("a");
        log.error("b");
        log.error("b");
        log.writeRepeatCounts();
        // Neither this second call nor the log's destruction writes the count of "b" again.
        log.writeRepeatCounts();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "(written 2 times) b"}));
}

}  // namespace
