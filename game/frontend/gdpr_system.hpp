#pragma once
#include <array>
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"

namespace game {

// The consent region: the states of the European Economic Area and the United Kingdom, by
// display name (leading space included), in the order they are compared.
inline constexpr std::array<std::string_view, 31> kConsentRegion{
    " Iceland",     " Ireland",       " United Kingdom of Great Britain",
    " Italy",       " Estonia",       " Austria",
    " Netherlands", " Cyprus",        " Greece",
    " Croatia",     " Sweden",        " Spain",
    " Slovakia",    " Slovenia",      " Czech Republic",
    " Denmark",     " Germany",       " Norway",
    " Hungary",     " Finland",       " France",
    " Bulgaria",    " Belgium",       " Poland",
    " Portugal",    " Malta",         " Latvia",
    " Lithuania",   " Liechtenstein", " Romania",
    " Luxembourg"};

// Exact, case-sensitive comparison with the names of the region.
bool inConsentRegion(std::string_view displayName);

// The consent-region screen: the chosen country is accepted at once outside the region; inside
// it, the consent dialog decides, and declining it offers to quit.
class gdprSystem final : public engine::Component {
  public:
    static constexpr const char* kClassName = "gdprSystem";
    static void describe(engine::ClassBuilder<gdprSystem>& c);

    engine::Ref<engine::Text> KUNI;
    engine::Ref<engine::GameObject> TANK;
    engine::Ref<engine::GameObject> APPEND;
    engine::Ref<engine::GameObject> GDAD;

    void Selectbutton();
    void YesButton();
    void NoButton();
    void AppYes();
    void AppNo();
    void PrivacyPolicyPUSH();
    void Save();

  private:
    void handOverToTitle();
};

}  // namespace game
