/*
 * Decides from the country name in KUNI whether the player goes straight to the title or first
 * sees the GDAD panel. Both ways to the title set their flag on GdManager and then call
 * handOverToTitle(), which saves before it starts the fade. Refusing opens APPEND, where the
 * player either quits or goes back.
 */
#include "game/frontend/gdpr_system.hpp"

#include <algorithm>

#include "engine/world/engine.hpp"
#include "game/frontend/pages.hpp"
#include "game/state/fade_manager.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/persistence.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
using consent::kAccepted;
using consent::kAnswered;
constexpr float kFadeToTitle = 3;

void setConsent(engine::Engine& engine, int index) {
    if (auto* consent = GdManager::Instance(engine)) consent->flags[index] = true;
}

void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (auto* o = object.get()) o->setActive(on);
}
}  // namespace

bool inConsentRegion(std::string_view displayName) {
    // The whole string must match, leading space included: " Italy" is in the region, "Italy" is
    // not.
    return std::find(kConsentRegion.begin(), kConsentRegion.end(), displayName) !=
           kConsentRegion.end();
}

void gdprSystem::Selectbutton() {
    auto* kuni = KUNI.get();
    std::string_view chosen = kuni ? std::string_view(kuni->text.get()) : std::string_view();
    if (inConsentRegion(chosen)) {
        // Answered in memory only: nothing is stored until the player accepts.
        setConsent(engine(), kAnswered);
        show(GDAD, true);
        return;
    }
    show(TANK, true);
    // Set before handOverToTitle(), because the save there must already include it. kAccepted is
    // not touched on this path.
    setConsent(engine(), kAnswered);
    handOverToTitle();
}

void gdprSystem::YesButton() {
    setConsent(engine(), kAccepted);
    show(TANK, true);
    handOverToTitle();
}

void gdprSystem::handOverToTitle() {
    Save();
    // Without a fader the flags are still saved, but the scene does not change.
    if (auto* fader = FadeManager::Instance(engine())) fader->LoadLevel("title", kFadeToTitle);
}

void gdprSystem::NoButton() {
    // GDAD is left active, so AppNo() only has to hide APPEND to return to the question.
    show(APPEND, true);
}

void gdprSystem::AppYes() {
    engine().quit();
}

void gdprSystem::AppNo() {
    show(APPEND, false);
}

void gdprSystem::PrivacyPolicyPUSH() {
    openPrivacyPolicy(engine());
}

void gdprSystem::Save() {
    // The empty callback means that nothing here waits for the result of the save.
    saveConsentFlagsThen(engine(), {});
}

void gdprSystem::describe(engine::ClassBuilder<gdprSystem>& c) {
    c.field("KUNI", &gdprSystem::KUNI)
        .field("TANK", &gdprSystem::TANK)
        .field("APPEND", &gdprSystem::APPEND)
        .field("GDAD", &gdprSystem::GDAD)
        .op("Selectbutton", &gdprSystem::Selectbutton)
        .changesScene()
        .op("YesButton", &gdprSystem::YesButton)
        .changesScene()
        .op("NoButton", &gdprSystem::NoButton)
        .op("AppYes", &gdprSystem::AppYes)
        .op("AppNo", &gdprSystem::AppNo)
        .op("PrivacyPolicyPUSH", &gdprSystem::PrivacyPolicyPUSH)
        .op("Save", &gdprSystem::Save);
}

}  // namespace game
