/*
 * Shakes and tints a lock's dials for a moment after a wrong answer. Check() starts the shake if
 * the room strip still stands at the lock's view, update() swings the dials each frame, and
 * settle() puts them back. Check() has to run after the answer is handled, because it knows a
 * right answer only by the strip having moved.
 */
#include "game/rooms/dial_shake.hpp"

#include <cmath>
#include <numbers>

#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"
#include "game/rooms/views.hpp"

namespace game {

namespace {

constexpr engine::Color kFlash{1.0f, 0.45f, 0.4f, 1.0f};
// settle() writes this colour instead of a saved one, so a dial's normal tint has to be white.
constexpr engine::Color kPlain{1, 1, 1, 1};
constexpr double kSwingsPerSecond = 9;

void tint(engine::GameObject* dial, const engine::Color& colour) {
    if (auto* image = dial ? dial->getComponent<engine::Image>() : nullptr) image->color = colour;
}

}  // namespace

void DialShake::Check() {
    auto* rooms = PanelRooms.get();
    if (!rooms || !(rooms->localPosition() == roomViewPosition(lockView))) return;  // it opened
    // A new Check() during a shake keeps the saved positions; saving again would take a swung-out
    // position as rest.
    if (!shaking()) {
        m_rest.clear();
        for (auto& d : dials)
            m_rest.push_back(d.get() ? d.get()->localPosition() : engine::Vec3{});
    }
    m_start = engine().time();
    m_until = m_start + seconds;
    for (auto& d : dials)
        tint(d.get(), kFlash);
}

void DialShake::settle() {
    m_until = -1;
    for (std::size_t i = 0; i < dials.size() && i < m_rest.size(); ++i)
        if (auto* d = dials[i].get()) {
            d->setLocalPositionQuiet(m_rest[i]);
            tint(d, kPlain);
        }
}

void DialShake::update() {
    if (!shaking()) return;
    const double now = engine().time();
    if (now >= m_until) {
        settle();
        return;
    }
    // A swing left and right that dies away, the same for every dial.
    const double t = now - m_start;
    // Falls from 1 at the start to 0.5 halfway. The end test above runs first, so a length of zero
    // never reaches this division.
    const double fade = 1 - t / seconds;
    const auto dx = static_cast<float>(amplitude * fade *
                                       std::sin(2 * std::numbers::pi * kSwingsPerSecond * t));
    for (std::size_t i = 0; i < dials.size() && i < m_rest.size(); ++i)
        if (auto* d = dials[i].get())
            d->setLocalPositionQuiet({m_rest[i].x + dx, m_rest[i].y, m_rest[i].z});
}

void DialShake::describe(engine::ClassBuilder<DialShake>& c) {
    c.field("PanelRooms", &DialShake::PanelRooms)
        .field("dials", &DialShake::dials)
        .field("lockView", &DialShake::lockView)
        .field("seconds", &DialShake::seconds)
        .field("amplitude", &DialShake::amplitude)
        .op("Check", &DialShake::Check);
}

}  // namespace game
