#include "game/frontend/moves_window.hpp"

#include <memory>
#include <optional>

#include "engine/engine.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/frontend/network_notice.hpp"
#include "game/frontend/pages.hpp"
#include "game/settings_keys.hpp"
#include "game/state/flag_manager.hpp"
#include "game/state/persistence.hpp"
#include "game/state/special_flags.hpp"

namespace game {

namespace {
using W = MovesWindow;
using flags::kHowtoClosed;
using flags::kStoryClosed;
constexpr int kWindowSound = 8;
constexpr int kSaveSound = 0;
constexpr engine::Vec3 kOnScreen{0, 0, 0};
constexpr float kSlideSeconds = 0.8f;

constexpr W::Slide kCloseStory{&W::storywindow, {-7500, 0, 0}, 0, kStoryClosed, false};
constexpr W::Slide kOpenHowto{&W::Howto, kOnScreen, kSlideSeconds, -1, false};
constexpr W::Slide kCloseHowto{&W::Howto, {-3000, 0, 0}, kSlideSeconds, kHowtoClosed, false};
constexpr W::Slide kMenuOpen{&W::Menuwindow, kOnScreen, kSlideSeconds, -1, false};
constexpr W::Slide kMenuClose{&W::Menuwindow, {3000, 0, 0}, kSlideSeconds, -1, true};
constexpr W::Slide kSnsOpen{&W::SNSwindow, kOnScreen, kSlideSeconds, -1, false};
constexpr W::Slide kSnsClose{&W::SNSwindow, {-6500, 0, 0}, kSlideSeconds, -1, false};
constexpr W::Slide kHintOpen{&W::HintWindow, kOnScreen, kSlideSeconds, -1, false};
constexpr W::Slide kHintClose{&W::HintWindow, {-9000, 0, 0}, kSlideSeconds, -1, false};

bool gameFlag(engine::Engine& engine, int index) {
    auto* flags = FlagManager::Instance(engine);
    return flags && flags->flags[index];
}
}  // namespace

void MovesWindow::start() {
    if (auto* notice = NetworkWindow.get()) notice->setActive(false);
    if (auto* notice = seikou.get()) notice->setActive(false);
    // First visit: the instructions and the story are there without being asked for.
    if (auto* howto = Howto.get(); howto && !gameFlag(engine(), kHowtoClosed))
        engine().tweens().moveLocal(*howto, kOnScreen, 0);
    if (auto* story = storywindow.get(); story && !gameFlag(engine(), kStoryClosed))
        engine().tweens().moveLocal(*story, kOnScreen, 0);
}

void MovesWindow::update() {
    followNetwork(engine(), NetworkWindow);
}

void MovesWindow::slide(const Slide& move) {
    if (move.setsFlag >= 0)
        if (auto* flags = FlagManager::Instance(engine())) flags->flags[move.setsFlag] = true;
    playSE(engine(), kWindowSound);
    if (move.hidesNotice)
        if (auto* notice = seikou.get()) notice->setActive(false);
    if (auto* window = (this->*move.window).get())
        engine().tweens().moveLocal(*window, move.target, move.duration);
}

void MovesWindow::CloseStory() {
    slide(kCloseStory);
}
void MovesWindow::OpenHowtoplay() {
    slide(kOpenHowto);
}
void MovesWindow::CloseHowtoplay() {
    slide(kCloseHowto);
}
void MovesWindow::MenuOpen() {
    slide(kMenuOpen);
}
void MovesWindow::MenuClose() {
    slide(kMenuClose);
}
void MovesWindow::SNSOpen() {
    slide(kSnsOpen);
}
void MovesWindow::SNSClose() {
    slide(kSnsClose);
}
void MovesWindow::HintOpen() {
    slide(kHintOpen);
}
void MovesWindow::HintClose() {
    slide(kHintClose);
}

void MovesWindow::Save() {
    // The notice tells of a save that reached the store; after a failed one it must not stay
    // up from an earlier save either. A store that writes on a thread of its own tells on a
    // later frame: the earlier notice goes at once and this one waits for its result.
    struct Outcome {
        bool waiting = false;  // Save has returned; the result shows the notice itself
        std::optional<bool> saved;
    };
    auto outcome = std::make_shared<Outcome>();
    saveGameFlagsThen(engine(), [outcome, notice = seikou](bool saved) {
        if (!outcome->waiting) {
            outcome->saved = saved;
        } else if (auto* shown = notice.get()) {
            shown->setActive(saved);
        }
    });
    playSE(engine(), kSaveSound);
    outcome->waiting = !outcome->saved;
    if (auto* notice = seikou.get()) notice->setActive(outcome->saved.value_or(false));
}

void MovesWindow::OnBBSgoto() {
    openSettingsPage(engine(), settings::kForumBoard);
}
void MovesWindow::OnYouTube() {
    openSettingsPage(engine(), settings::kVideo);
}
void MovesWindow::FollowTwitter() {
    openSettingsPage(engine(), settings::kTwitter);
}
void MovesWindow::FollowFacebook() {
    openSettingsPage(engine(), settings::kFacebook);
}
void MovesWindow::GamesApp() {
    openSettingsPage(engine(), settings::kDeveloperPage);
}

void MovesWindow::describe(engine::ClassBuilder<MovesWindow>& c) {
    c.field("storywindow", &W::storywindow)
        .field("seikou", &W::seikou)
        .field("Howto", &W::Howto)
        .field("Menuwindow", &W::Menuwindow)
        .field("NetworkWindow", &W::NetworkWindow)
        .field("SNSwindow", &W::SNSwindow)
        .field("HintWindow", &W::HintWindow)
        .op("CloseStory", &W::CloseStory)
        .op("OpenHowtoplay", &W::OpenHowtoplay)
        .op("CloseHowtoplay", &W::CloseHowtoplay)
        .op("MenuOpen", &W::MenuOpen)
        .op("MenuClose", &W::MenuClose)
        .op("SNSOpen", &W::SNSOpen)
        .op("SNSClose", &W::SNSClose)
        .op("HintOpen", &W::HintOpen)
        .op("HintClose", &W::HintClose)
        .op("Save", &W::Save)
        .op("OnBBSgoto", &W::OnBBSgoto)
        .op("OnYouTube", &W::OnYouTube)
        .op("FollowTwitter", &W::FollowTwitter)
        .op("FollowFacebook", &W::FollowFacebook)
        .op("GamesApp", &W::GamesApp);
}

}  // namespace game
