/*
 * Tests the JSON document behind the web store. Parsing fills the values, textWith gives the text
 * for a batch of writes without changing the document, and apply then takes the same batch into
 * it. Texts that are no JSON object are refused with a reason, while single values that do not fit
 * an int are skipped and counted.
 */
#include "engine/backends/web/store_document.hpp"

#include <gtest/gtest.h>

namespace {

using engine::web::StoreDocument;

TEST(StoreDocument, AWriteKeepsEveryOtherKeyAndLandsOnlyWhenApplied) {
    StoreDocument doc;
    std::string error;
    ASSERT_TRUE(doc.parse(R"({"flag000": 1, "gd000": 1})", error));
    const std::vector<std::pair<std::string, int>> batch{{"flag000", 0}, {"flag001", 1}};
    const std::string text = doc.textWith(batch);

    // Not stored yet: the document still answers with the old values.
    EXPECT_EQ(doc.values().at("flag000"), 1);
    EXPECT_EQ(doc.values().count("flag001"), 0u);

    // Reading the text back with a second document compares values, not the spelling or key order
    // of the JSON.
    StoreDocument reread;
    ASSERT_TRUE(reread.parse(text, error));
    EXPECT_EQ(reread.values(), (std::map<std::string, int, std::less<>>{
                                   {"flag000", 0}, {"flag001", 1}, {"gd000", 1}}));
    // After apply, memory must equal what the written text holds, including gd000, which the batch
    // never named.
    doc.apply(batch);
    EXPECT_EQ(doc.values(), reread.values());
}

TEST(StoreDocument, RefusesTextsThatAreNoStoreAndSkipsValuesThatAreNoIntegers) {
    const std::pair<const char*, const char*> refused[] = {
        {"", "not JSON"},
        {"{\"flag000\": 1,", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {"7", "not a JSON object"},
    };
    for (const auto& [text, reason] : refused) {
        StoreDocument doc;
        std::string error;
        EXPECT_FALSE(doc.parse(text, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
        EXPECT_TRUE(doc.values().empty());
    }

    StoreDocument doc;
    std::string error;
    ASSERT_TRUE(doc.parse(
        R"({"a": 1, "b": "1", "c": 1.5, "d": null, "e": 99999999999, "f": -2147483648,
            "g": 18446744073709551615, "h": 2147483647})",
        error));
    // f and h are the smallest and largest int and must survive; e and g are whole numbers but too
    // large.
    EXPECT_EQ(doc.values(), (std::map<std::string, int, std::less<>>{
                                {"a", 1}, {"f", -2147483648}, {"h", 2147483647}}));
    // The five are b (a string), c (a fraction), d (null), e and g.
    EXPECT_EQ(doc.skipped(), 5u);
}

}  // namespace
