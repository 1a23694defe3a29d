// The room's buttons as the search sees them: what each is bound to, where it lies, the flags
// that show it, and whether a finger reaches it where it is offered.
#include "tools/checker/solver_player.hpp"

#include <map>

#include "engine/input/pointer_target.hpp"
#include "engine/world/widgets.hpp"

namespace tools::solving {

namespace {

// Bindings to other classes are dropped, and a button left with no binding is no spot for the
// search.
const char* const kPlayClasses[] = {"Moves",         "ItemWaku",      "MoveAboutItems",
                                    "Qivbox1Answer", "Qivbox2Answer", "Qivbox3Answer",
                                    "XobAmime1"};

bool isPlay(const engine::Binding& b) {
    auto* c = b.target.get();
    if (!c || !b.op) return false;
    for (auto* cls : kPlayClasses)
        if (c->className() == cls) return true;
    return false;
}

}  // namespace

// Asks only whether the object is alive, not whether it shows, so settle() also checks
// fingerReaches() before it taps the button.
const engine::GameObject* Player::boundTo(std::string_view cls, std::string_view op) const {
    for (auto& o : engine().objects())
        if (auto* button = o->getComponent<engine::Button>(); button && o->alive())
            for (auto& b : button->onClick)
                if (b.target.get() && b.op && b.target->className() == cls && b.op->name == op)
                    return o.get();
    return nullptr;
}

// Looks up pointers into the loaded scene, so it has to run again after a scene load, as play()
// does on coming back from an ending. The spots are not rebuilt then: handle k must still belong
// to spot k, so the order and the tests here must give the same list each time.
bool Player::bind(std::string& failure) {
    m_rooms = engine().findAnyObject("PanelRooms");
    m_items = engine().findAnyObject("PanelItems");
    m_flags = engine().findFirst<game::FlagManager>();
    if (!m_rooms || !m_items || !m_flags) {
        failure = "the room scene has no PanelRooms, PanelItems or FlagManager";
        return false;
    }
    m_handles.clear();
    for (auto& o : engine().objects()) {
        auto* button = o->getComponent<engine::Button>();
        if (!o->alive() || !button) continue;
        Handle handle{o.get(), {}};
        // isPlay() has to come first, as it makes sure that b.op is not null.
        for (auto& b : button->onClick)
            if (isPlay(b) && b.op->name.rfind("PushBotton", 0) != 0) handle.bindings.push_back(b);
        if (!handle.bindings.empty()) m_handles.push_back(std::move(handle));
    }
    return true;
}

// The order of steps counts: describe() needs the handles and strips from bind(), followFlags()
// finds the objects checkFingers() must switch on, and checkFingers() strikes entries out of the
// slot table, which therefore has to be filled before it.
bool Player::prepare(std::string& failure) {
    if (!bind(failure)) return false;
    m_spots.clear();
    for (auto& handle : m_handles)
        m_spots.push_back(describe(*handle.object, handle.bindings));
    const auto conditional = followFlags();
    m_slotSpot.fill(-1);
    for (std::size_t k = 0; k < m_spots.size(); ++k)
        if (int slot = m_spots[k].slot; slot >= 1 && slot <= 10)
            m_slotSpot[static_cast<std::size_t>(slot)] = static_cast<int>(k);
    checkFingers(conditional);
    // What each place offers, in the order of the buttons.
    m_offeredInView.assign(game::kRoomViewCount + 1, {});
    m_offeredInCloseUp.assign(game::kCloseUpCount, {});
    for (std::size_t k = 0; k < m_spots.size(); ++k) {
        // Inventory slots are found through m_slotSpot and stay out of both lists.
        if (m_spots[k].slot) continue;
        State at;
        for (int v = 0; v <= game::kRoomViewCount; ++v) {
            at.view = static_cast<std::int16_t>(v);
            if (offered(m_spots[k], at)) m_offeredInView[static_cast<std::size_t>(v)].push_back(k);
        }
        for (int c = 0; c < game::kCloseUpCount; ++c) {
            at.closeUp = static_cast<std::int16_t>(c);
            if (offered(m_spots[k], at))
                m_offeredInCloseUp[static_cast<std::size_t>(c)].push_back(k);
        }
    }
    m_spotUsed.assign(m_spots.size(), false);
    return true;
}

Spot Player::describe(const engine::GameObject& o, const std::vector<engine::Binding>& bindings) {
    Spot spot;
    spot.name = o.name();
    for (auto& b : bindings) {
        const std::string& op = b.op->name;
        const std::string& cls = b.target->className();
        if (cls == "Moves" && spot.moveOp.empty()) spot.moveOp = op;
        // ITEM07waku has ten characters and gives slot 7. The two in the middle must be digits,
        // since std::stoi throws where it finds no number.
        if (cls == "ItemWaku" && op.size() == 10 && op.rfind("ITEM", 0) == 0 &&
            op.ends_with("waku"))
            spot.slot = std::stoi(op.substr(4, 2));
        // The first binding that ends play decides how it ends; later ones still set the slot but
        // cannot change the ending.
        if (spot.ends != Spot::Ends::No) continue;
        if (cls == "XobAmime1" && op == "Anime1") spot.ends = Spot::Ends::GameOver;
        if (cls == "Moves" && op.rfind("GameEnding", 0) == 0) spot.ends = Spot::Ends::Exit;
    }
    // Which cell of which strip holds the button, if any.
    const engine::GameObject* cell = &o;
    while (cell->parent() && cell->parent() != m_rooms && cell->parent() != m_items)
        cell = cell->parent();
    // The strip moves to bring a cell on screen, so a cell at x shows when the strip stands at -x,
    // which is what the lookups take.
    if (cell->parent() == m_rooms) {
        spot.view = game::roomViewAt(-cell->localPosition().x);
    } else if (cell->parent() == m_items) {
        spot.closeUp = game::closeUpOrdinalAt(-cell->localPosition().x);
    } else {
        spot.global = true;
    }
    return spot;
}

// Gives each button the conditions of every object from itself up to the root, since a hidden
// parent hides the button too. The returned list may name an object more than once, when several
// buttons lie under it.
std::vector<engine::GameObject*> Player::followFlags() {
    std::map<const engine::GameObject*, std::vector<game::FlagCondition>> conditions;
    for (auto& o : engine().objects()) {
        auto* shown = o->getComponent<game::FlagShown>();
        if (!o->alive() || !shown) continue;
        std::string_view text = shown->conditions;
        for (auto& ref : shown->objects) {
            std::size_t end = text.find(';');
            game::FlagCondition c;
            // Conditions are matched to objects by position between the semicolons. A piece that
            // is empty or does not parse adds nothing but still uses up its place: with "a;;b" the
            // second object gets no condition and the third gets b.
            if (game::FlagCondition::parse(text.substr(0, end), c) && !c.empty())
                if (auto* object = ref.get()) conditions[object].push_back(std::move(c));
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        }
    }
    std::vector<engine::GameObject*> switched;
    for (std::size_t k = 0; k < m_spots.size(); ++k)
        for (const engine::GameObject* o = m_handles[k].object; o; o = o->parent())
            if (auto it = conditions.find(o); it != conditions.end()) {
                m_spots[k].shownWhen.insert(m_spots[k].shownWhen.end(), it->second.begin(),
                                            it->second.end());
                switched.push_back(const_cast<engine::GameObject*>(o));
            }
    return switched;
}

// False when no part of the button is visible, and also when anything else, even another button,
// takes the touch at that point.
bool Player::fingerReaches(const engine::GameObject& o) const {
    auto at = engine::visibleCentre(engine(), o);
    if (!at) return false;
    auto target = engine::pointerTargetAt(engine(), at->x, at->y);
    return target.kind == engine::PointerTarget::Kind::Button && target.object == &o;
}

void Player::checkFingers(const std::vector<engine::GameObject*>& conditional) {
    // A button shown only in some states is tried as it shows in them; the next frame
    // hides it again where the flags say so.
    for (auto* o : conditional)
        o->setActive(true);
    // Only the two strips move between the tests and no frame is run, so the objects just switched
    // on stay on throughout.
    State place = read();
    place.flags = m_flags->flags.words();
    for (std::size_t k = 0; k < m_spots.size(); ++k) {
        Spot& spot = m_spots[k];
        const engine::GameObject& o = *m_handles[k].object;
        // A global button is tried twice, over room view 1 with no close-up and over close-up 0;
        // these stand for all the other places.
        if (spot.global || spot.closeUp < 0) {
            place.view = static_cast<std::int16_t>(spot.global ? 1 : spot.view);
            place.closeUp = -1;
            restore(place);
            spot.fingerInRoom = fingerReaches(o);
        }
        if (spot.global || spot.closeUp >= 0) {
            place.view = 1;
            place.closeUp = static_cast<std::int16_t>(spot.global ? 0 : spot.closeUp);
            restore(place);
            spot.fingerInCloseUp = fingerReaches(o);
        }
    }
    // A slot whose button no finger reaches in the room goes back to -1, the mark for no button.
    for (int item = 1; item <= 10; ++item)
        if (hasSlot(item) && !m_spots[slotSpot(item)].fingerInRoom) m_slotSpot[item] = -1;
}

}  // namespace tools::solving
