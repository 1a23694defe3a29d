#pragma once
// Small helpers shared by the front-end and advertising tests, which all play the scenes of
// tests/fixtures/front.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_services.hpp"
#include "engine/world/widgets.hpp"
#include "game/ads/banner_placements.hpp"
#include "game/frontend/countries_flags.hpp"
#include "tests/support/harness.hpp"

namespace front {

inline constexpr const char* kFixture = "front";

// Index of a display name in the drop-down (the order of the country table).
inline int countryIndex(std::string_view name) {
    const auto& list = game::CountriesFlags::kCountries;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << "no country named \"" << name << "\"";
    return 0;
}

inline std::vector<std::string> scenes(const support::GameHarness& h) {
    return h.effects({"scene"});
}

// Game time of the first trace line whose compact form is `line`; -1 when there is none.
inline double timeOf(const support::GameHarness& h, const std::string& line) {
    for (auto& e : h.trace())
        if (e.value("ev", "") != "dump" && support::compact(e) == line) return e.value("t", -1.0);
    return -1;
}

inline std::vector<std::string> without(std::vector<std::string> lines, std::string_view prefix) {
    std::erase_if(lines, [&](const std::string& l) { return l.starts_with(prefix); });
    return lines;
}

// The flags that are true, as the runner dumps them.
inline std::vector<int> trueFlags(support::GameHarness& h) {
    std::vector<int> on;
    for (int i = 0; i < 256; ++i)
        if (h.flag(i)) on.push_back(i);
    return on;
}

inline void setConsent(support::GameHarness& h, int index, bool value) {
    h.engine().findFirst<game::GdManager>()->flags[index] = value;
}

inline engine::ads::HouseNetwork& house(support::GameHarness& h) {
    return engine::ads::services(h.engine()).house();
}

}  // namespace front
