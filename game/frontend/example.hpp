#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"

namespace game {

// The country drop-down of the consent-region screen: every country with its flag, and the
// chosen one's flag and "name, code" beside it.
class Example final : public engine::Component {
  public:
    static constexpr const char* kClassName = "Example";
    static void describe(engine::ClassBuilder<Example>& c);

    engine::Ref<engine::Image> Flag;
    engine::Ref<engine::Text> CountryName;
    engine::Ref<engine::Dropdown> CountryList;

    void OnCountriesListChange(int flagIndex);

    void start() override;
};

}  // namespace game
