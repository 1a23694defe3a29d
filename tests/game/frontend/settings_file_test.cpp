// The settings file that ships with the game holds every address and identifier it reads.
#include <gtest/gtest.h>

#include "engine/core/settings.hpp"
#include "game/settings_keys.hpp"

namespace {

TEST(ShippedSettings, HoldEveryPageAndAdvertisingIdentifier) {
    engine::Log log;
    engine::Settings settings(std::filesystem::path(RE_ASSETS_DIR) / "settings.json", log);
    ASSERT_TRUE(settings.loaded());
    for (auto key : game::settings::kPages) {
        std::string url = settings.text(key);
        EXPECT_TRUE(url.starts_with("https://")) << key << ": " << url;
    }
    for (auto key : game::settings::kAdIdentifiers)
        EXPECT_FALSE(settings.text(key).empty()) << key;
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
