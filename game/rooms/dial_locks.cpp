/*
 * Runs the three dial locks from one template, with the differences taken from each lock's
 * DialLockSetup. A dial tap plays its click and advances one digit; AnswerButton() then compares
 * all digits, checks the guard flag and moves the room strip to the open view. The digits live in
 * buttonNumber, and the dial pictures only follow them. No game flag is written here.
 */
#include "game/rooms/dial_locks.hpp"

#include <cstddef>

#include "engine/core/object.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/rooms/views.hpp"
#include "game/state/flag_manager.hpp"

namespace game {

namespace {
constexpr int kDialSound = 3;
constexpr int kOpenSound = 4;
constexpr int kWrongSound = 5;
}  // namespace

// Resets the digits but not the pictures, so the scene itself has to start with the picture of 0
// on each dial.
template <const DialLockSetup& kLock>
void DialLock<kLock>::start() {
    buttonNumber = {};
}

template <const DialLockSetup& kLock>
void DialLock<kLock>::pushButton(int buttonNo) {
    playSE(engine(), kDialSound);
    ChangeButtonNumberL(buttonNo);
}

template <const DialLockSetup& kLock>
void DialLock<kLock>::PushBotton1() {
    pushButton(0);
}
template <const DialLockSetup& kLock>
void DialLock<kLock>::PushBotton2() {
    pushButton(1);
}
template <const DialLockSetup& kLock>
void DialLock<kLock>::PushBotton3() {
    pushButton(2);
}
template <const DialLockSetup& kLock>
void DialLock<kLock>::PushBotton4() {
    pushButton(3);
}

template <const DialLockSetup& kLock>
void DialLock<kLock>::ChangeButtonNumberL(int buttonNo) {
    if (buttonNo < 0 || buttonNo >= kDials) return;
    int& digit = buttonNumber[static_cast<std::size_t>(buttonNo)];
    // On lock 3 the largest digit is 7, so a tap on 7 makes 8 and wraps to 0.
    if (++digit > kLock.largestDigit) digit = 0;
    auto dial = static_cast<std::size_t>(buttonNo);
    auto picture = static_cast<std::size_t>(digit);
    // The digit has already turned by now, so a missing button or picture changes what is seen but
    // not the answer.
    if (dial >= boxButton.size() || picture >= boxPicture.size()) return;
    if (auto* button = boxButton[dial].get())
        if (auto* image = button->getComponent<engine::Image>())
            image->picture = boxPicture[picture];
}

template <const DialLockSetup& kLock>
void DialLock<kLock>::showOpenView() {
    showRoomView(PanelRooms, kLock.openView);
}

template <const DialLockSetup& kLock>
void DialLock<kLock>::AnswerButton() {
    // Lock 1 needs 7, 8, 3 and flag 114. Wrong digits, a clear flag and a missing flag store all
    // end in the same wrong sound.
    bool open = buttonNumber == kLock.combination;
    if (open) {
        auto* store = FlagManager::Instance(engine());
        open = store && store->flags[kLock.guardFlag];
    }
    if (!open) {
        playSE(engine(), kWrongSound);
        return;
    }
    if (kLock.viewBeforeSound) {
        showOpenView();
        playSE(engine(), kOpenSound);
    } else {
        playSE(engine(), kOpenSound);
        showOpenView();
    }
}

template <const DialLockSetup& kLock>
void DialLock<kLock>::forecastPictures(std::vector<std::string>& paths) const {
    const engine::GameObject* first = boxButton[0].get();
    static const engine::RectF canvas{0, 0, engine::Engine::kCanvasWidth,
                                      engine::Engine::kCanvasHeight};
    // The first dial's button stands for the whole lock: while it is off the canvas nothing is
    // forecast.
    if (!first || !engine().canvasRect(*first).intersects(canvas)) return;
    for (int dial = 0; dial < kDials; ++dial) {
        // Wraps by the number of pictures, which has to be largestDigit + 1 to agree with the
        // dial: with 8 pictures, digit 7 is followed by 0.
        auto next = static_cast<std::size_t>(buttonNumber[dial] + 1) % boxPicture.size();
        if (!boxPicture[next].empty()) paths.push_back(boxPicture[next].path);
    }
    const engine::GameObject* strip = PanelRooms.get();
    if (!strip || buttonNumber != kLock.combination) return;
    // The strip moves opposite to the view it brings in, so the open view is the child whose x is
    // the negative of the strip's target x.
    for (const engine::GameObject* view : strip->children())
        if (view->localPosition().x == -roomViewPosition(kLock.openView).x)
            if (auto* image = view->getComponent<engine::Image>();
                image && !image->picture->empty())
                paths.push_back(image->picture->path);
}

template <const DialLockSetup& kLock>
void DialLock<kLock>::describe(engine::ClassBuilder<DialLock>& c) {
    c.field("PanelRooms", &DialLock::PanelRooms)
        .field("boxButton", &DialLock::boxButton)
        .field("boxPicture", &DialLock::boxPicture)
        .op("PushBotton1", &DialLock::PushBotton1)
        .op("PushBotton2", &DialLock::PushBotton2)
        .op("PushBotton3", &DialLock::PushBotton3);
    if constexpr (kLock.hasFourthButton) c.op("PushBotton4", &DialLock::PushBotton4);
    c.op("ChangeButtonNumberL", &DialLock::ChangeButtonNumberL)
        .op("AnswerButton", &DialLock::AnswerButton)
        .op(roomViewName(kLock.openView), &DialLock::showOpenView);
}

// The template bodies are in this file and the header declares these instances extern, so a new
// lock needs a line in both places or it will not link.
template class DialLock<kLock1>;
template class DialLock<kLock2>;
template class DialLock<kLock3>;

}  // namespace game
