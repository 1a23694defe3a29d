/*
 * Moves the room's windows on and off screen, saves the game and opens the link pages. Each open
 * or close button hands one constant Slide to slide(), which sets the flag, plays the sound, hides
 * the save notices if asked and then moves the window. The two closed flags set that way are read
 * by start() and forecastPictures() to decide whether the story and the instructions appear
 * unasked. Save() shows one of three notices, at once or on a later frame, depending on when the
 * store answers.
 */
#include "game/frontend/moves_window.hpp"

#include <memory>
#include <optional>

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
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

// The values are the window, its target position, the seconds the move takes, the flag to set (-1
// for none) and whether the save notices are hidden. This one jumps 7500 units to the left in zero
// seconds and sets kStoryClosed.
constexpr W::Slide kCloseStory{&W::storywindow, {-7500, 0, 0}, 0, kStoryClosed, false};
constexpr W::Slide kOpenHowto{&W::Howto, kOnScreen, kSlideSeconds, -1, false};
constexpr W::Slide kCloseHowto{&W::Howto, {-3000, 0, 0}, kSlideSeconds, kHowtoClosed, false};
constexpr W::Slide kMenuOpen{&W::Menuwindow, kOnScreen, kSlideSeconds, -1, false};
// The only slide that hides the notices: a save result goes away together with the menu.
constexpr W::Slide kMenuClose{&W::Menuwindow, {3000, 0, 0}, kSlideSeconds, -1, true};
constexpr W::Slide kSnsOpen{&W::SNSwindow, kOnScreen, kSlideSeconds, -1, false};
constexpr W::Slide kSnsClose{&W::SNSwindow, {-6500, 0, 0}, kSlideSeconds, -1, false};
constexpr W::Slide kHintOpen{&W::HintWindow, kOnScreen, kSlideSeconds, -1, false};
constexpr W::Slide kHintClose{&W::HintWindow, {-9000, 0, 0}, kSlideSeconds, -1, false};
constexpr W::Slide kCreditsOpen{&W::CreditsWindow, kOnScreen, kSlideSeconds, -1, false};
constexpr W::Slide kCreditsClose{&W::CreditsWindow, {-11000, 0, 0}, kSlideSeconds, -1, false};

// Without a FlagManager each flag reads as false, so start() treats both the story and the
// instructions as not yet closed.
bool gameFlag(engine::Engine& engine, int index) {
    auto* flags = FlagManager::Instance(engine);
    return flags && flags->flags[index];
}
}  // namespace

void MovesWindow::start() {
    // The notices start hidden, whatever their state in the scene; update() and Save() show them
    // when there is cause.
    if (auto* notice = NetworkWindow.get()) notice->setActive(false);
    if (auto* notice = seikou.get()) notice->setActive(false);
    if (auto* notice = shippai.get()) notice->setActive(false);
    if (auto* notice = betsumado.get()) notice->setActive(false);
    // First visit: the instructions and the story are there without being asked for.
    if (auto* howto = Howto.get(); howto && !gameFlag(engine(), kHowtoClosed))
        engine().tweens().moveLocal(*howto, kOnScreen, 0);
    if (auto* story = storywindow.get(); story && !gameFlag(engine(), kStoryClosed))
        engine().tweens().moveLocal(*story, kOnScreen, 0);
}

void MovesWindow::forecastPictures(std::vector<std::string>& paths) const {
    auto& e = engine();
    // Uses the same test as the moves in start(): a window whose closed flag is set will not open
    // by itself, so its picture is not announced. The two must change together.
    auto opens = [&](const engine::Ref<engine::GameObject>& window, int closedFlag) {
        const engine::GameObject* w = window.get();
        if (!w || gameFlag(e, closedFlag)) return;
        // Looks only at an Image on the window object itself; a window without one, or with an
        // empty picture, adds no path.
        if (const auto* image = w->getComponent<engine::Image>(); image && !image->picture->empty())
            paths.push_back(image->picture->path);
    };
    opens(storywindow, kStoryClosed);
    opens(Howto, kHowtoClosed);
}

void MovesWindow::update() {
    followNetwork(engine(), NetworkWindow);
}

void MovesWindow::slide(const Slide& move) {
    // Index 0 would be a valid flag, so only negative values mean none. The flag is set even if
    // the window reference is empty.
    if (move.setsFlag >= 0)
        if (auto* flags = FlagManager::Instance(engine())) flags->flags[move.setsFlag] = true;
    playSE(engine(), kWindowSound);
    if (move.hidesNotice) {
        if (auto* notice = seikou.get()) notice->setActive(false);
        if (auto* notice = shippai.get()) notice->setActive(false);
        if (auto* notice = betsumado.get()) notice->setActive(false);
        if (auto* notice = betsumado.get()) notice->setActive(false);
    }
    // The Slide names the window by member pointer, so the same constants serve whichever
    // component slide() runs on.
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
void MovesWindow::CreditsOpen() {
    slide(kCreditsOpen);
}
void MovesWindow::CreditsClose() {
    slide(kCreditsClose);
}

void MovesWindow::Save() {
    // The sound and the notice tell of a save that reached the store; after a failed one the
    // player hears nothing of success and reads that nothing was kept, and an earlier notice
    // must not stay up either. A store that writes on a thread of its own tells on a later
    // frame: until then neither notice stands.
    struct Outcome {
        bool waiting = false;  // Save has returned; the result tells the player itself
        std::optional<bool> saved;
    };
    // Shared with the callback, which may run after Save() has returned, when its local variables
    // are gone.
    auto outcome = std::make_shared<Outcome>();
    // Holds a Ref instead of this, because the window may be destroyed before the store answers;
    // the result is then dropped.
    auto tell = [self = ref<MovesWindow>()](bool saved) {
        MovesWindow* w = self.get();
        if (!w) return;
        if (saved) playSE(w->engine(), kSaveSound);
        if (auto* notice = w->seikou.get()) notice->setActive(saved);
        // Refused because another window holds the save: that is what the player is told.
        auto* other = w->betsumado.get();
        // The store is asked about another copy only after a failed save, and only if there is a
        // notice for it. Without betsumado such a failure is shown by shippai. When both hold,
        // seikou and shippai go off and betsumado comes on.
        const bool elsewhere = !saved && other && w->engine().store().otherCopy();
        if (auto* notice = w->shippai.get()) notice->setActive(!saved && !elsewhere);
        if (other) other->setActive(elsewhere);
    };
    // The callback may run inside this call or later. Inside it, waiting is still false, so the
    // result is only put aside and told below.
    saveGameFlagsThen(engine(), [outcome, tell](bool saved) {
        if (outcome->waiting)
            tell(saved);
        else
            outcome->saved = saved;
    });
    // Tests whether an answer has come, not whether it was good: a stored false also enters here
    // and shows a failure notice.
    if (outcome->saved) {
        tell(*outcome->saved);
        return;
    }
    // From here on the callback tells the player itself; without this switch a late result would
    // be put aside and never read.
    outcome->waiting = true;
    // Clears the notices of an earlier save while this one is still undecided.
    if (auto* notice = seikou.get()) notice->setActive(false);
    if (auto* notice = shippai.get()) notice->setActive(false);
    if (auto* notice = betsumado.get()) notice->setActive(false);
}

void MovesWindow::OnBBSgoto() {
    // The link buttons differ only in the settings key they pass on; none of them changes the
    // windows or flags here.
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

// The quoted names are what scenes use to set fields and bind buttons, so renaming one means
// changing the scenes as well.
void MovesWindow::describe(engine::ClassBuilder<MovesWindow>& c) {
    c.field("storywindow", &W::storywindow)
        .field("seikou", &W::seikou)
        .field("shippai", &W::shippai)
        .field("betsumado", &W::betsumado)
        .field("Howto", &W::Howto)
        .field("Menuwindow", &W::Menuwindow)
        .field("NetworkWindow", &W::NetworkWindow)
        .field("SNSwindow", &W::SNSwindow)
        .field("HintWindow", &W::HintWindow)
        .field("CreditsWindow", &W::CreditsWindow)
        .op("CloseStory", &W::CloseStory)
        .op("OpenHowtoplay", &W::OpenHowtoplay)
        .op("CloseHowtoplay", &W::CloseHowtoplay)
        .op("MenuOpen", &W::MenuOpen)
        .op("MenuClose", &W::MenuClose)
        .op("SNSOpen", &W::SNSOpen)
        .op("SNSClose", &W::SNSClose)
        .op("HintOpen", &W::HintOpen)
        .op("HintClose", &W::HintClose)
        .op("CreditsOpen", &W::CreditsOpen)
        .op("CreditsClose", &W::CreditsClose)
        .op("Save", &W::Save)
        .op("OnBBSgoto", &W::OnBBSgoto)
        .op("OnYouTube", &W::OnYouTube)
        .op("FollowTwitter", &W::FollowTwitter)
        .op("FollowFacebook", &W::FollowFacebook)
        .op("GamesApp", &W::GamesApp);
}

}  // namespace game
