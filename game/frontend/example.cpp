/*
 * Fills a country drop-down from the CountriesFlags table and mirrors the chosen entry in a flag
 * picture and a text. An option's index is also its index in that table, so start() adds the
 * options in table order and OnCountriesListChange() can cast the index straight to a country.
 * start() calls the handler itself once the list is full, so that picture and text match the first
 * option.
 */
#include "game/frontend/example.hpp"

#include <string>
#include <vector>

#include "engine/world/engine.hpp"
#include "game/frontend/countries_flags.hpp"

namespace game {

using Names = CountriesFlags::CountriesNames;

void Example::start() {
    auto* list = CountryList.get();
    if (!list) return;
    list->clearOptions();
    // The listener looks its component up through a Ref at each call, so a change that arrives
    // after the component is gone is dropped.
    list->addListener(ref(), [self = ref<Example>()](int index) {
        if (auto* example = self.get()) example->OnCountriesListChange(index);
    });
    const auto& names = CountriesFlags::countryCodes_NamesMapping();
    std::vector<engine::DropdownOption> options;
    options.reserve(CountriesFlags::kCount);
    for (int i = 0; i < CountriesFlags::kCount; ++i) {
        std::string code(CountriesFlags::country(static_cast<Names>(i)).code);
        auto name = names.find(code);
        // A code without a mapped name still gets an option, with an empty label: leaving it out
        // would shift the later indices against the table.
        options.push_back(
            {name != names.end() ? name->second : std::string(), CountriesFlags::LoadFlag(code)});
    }
    // All at once: the drop-down stays on its first option, " Andorra".
    list->addOptions(std::move(options));
    // The device's own region is pointed out when the list opens (the choice stays Andorra).
    const std::string& region = engine().system().region;
    for (int i = 0; i < CountriesFlags::kCount; ++i)
        if (CountriesFlags::country(static_cast<Names>(i)).code == region) list->marked = i;
    OnCountriesListChange(0);
}

void Example::OnCountriesListChange(int flagIndex) {
    // An index outside 0 to kCount - 1 leaves the old picture and text standing.
    if (flagIndex < 0 || flagIndex >= CountriesFlags::kCount) return;
    auto name = static_cast<Names>(flagIndex);
    if (auto* flag = Flag.get()) flag->picture = CountriesFlags::LoadFlag(name);
    if (auto* text = CountryName.get()) {
        const auto& country = CountriesFlags::country(name);
        text->text = std::string(country.name) + ", " + std::string(country.code);
    }
}

void Example::describe(engine::ClassBuilder<Example>& c) {
    c.field("Flag", &Example::Flag)
        .field("CountryName", &Example::CountryName)
        .field("CountryList", &Example::CountryList)
        .op("OnCountriesListChange", &Example::OnCountriesListChange);
}

}  // namespace game
