// What a tap does: the room restored to a state, the button's bindings played, the state read
// back; an exit played through to its ending.
#include "tools/checker/solver_player.hpp"

#include "game/state/fade_manager.hpp"

namespace tools::solving {

namespace {

bool isLock(const engine::Component* c) {
    return c->className().rfind("Qivbox", 0) == 0;
}

}  // namespace

bool Player::start(std::string& failure) {
    if (!m_runner.start()) {
        failure = "the room scene does not load";
        for (auto& e : engine().log().errors())
            failure += "\n" + e;
        return false;
    }
    m_runner.frames(1);
    return settle(failure) && prepare(failure);
}

Player::Outcome Player::tap(std::size_t k, int item, const State& from, State& to, Flags* reads) {
    const Spot& spot = m_spots[k];
    if (spot.ends == Spot::Ends::GameOver) return Outcome::GameOver;
    // Which ending an exit leads to is found later, for a few exits only: playing one
    // means a whole fade and loading the room again.
    if (spot.ends == Spot::Ends::Exit) return Outcome::Ending;
    restore(from);
    if (item) slotBinding(item).invoke();  // select the item, then tap
    m_flags->flags.recordReads(reads);
    for (auto& b : m_handles[k].bindings) {
        auto* c = b.target.get();
        if (!c) continue;
        if (isLock(c)) {
            if (b.op->name == "AnswerButton") openIfGuarded(c);
        } else {
            b.invoke();
        }
    }
    m_flags->flags.recordReads(nullptr);
    // A use that keeps the item leaves it selected: put it back, as a player would before
    // the next move. Selection is then never part of a state.
    if (item && m_flags->flags[game::item::selected(item)]) slotBinding(item).invoke();
    to = read();
    return Outcome::Moved;
}

std::string Player::playExit(std::size_t k, const State& from) {
    for (auto& b : m_handles[k].bindings)
        if (b.target->className() == "Moves" && b.op->name.rfind("GameEnding", 0) == 0)
            return play(b, from);
    return "nothing";
}

std::map<std::string, std::vector<bool>> Player::watch(const std::vector<std::string>& names,
                                                       const std::vector<Flags>& sets) {
    std::map<std::string, std::vector<bool>> out;
    std::vector<engine::GameObject*> objects;
    for (auto& n : names) {
        objects.push_back(engine().findAnyObject(n));
        out[n].assign(sets.size(), false);
    }
    for (std::size_t i = 0; i < sets.size(); ++i) {
        for (auto* o : objects)
            if (o) o->setActive(true);
        m_flags->flags.assign(sets[i]);
        m_runner.frames(1);
        for (std::size_t k = 0; k < names.size(); ++k)
            out[names[k]][i] = objects[k] && objects[k]->activeInHierarchy();
    }
    return out;
}

engine::RunnerOptions Player::options(const std::filesystem::path& assetsDir) {
    engine::RunnerOptions o;
    o.assetsDir = assetsDir;
    o.scene = "room1";
    return o;
}

bool Player::settle(std::string& failure) {
    m_runner.frames(270);
    for (const char* op : {"CloseStory", "CloseHowtoplay"}) {
        const engine::GameObject* button = boundTo("MovesWindow", op);
        if (!button || !fingerReaches(*button)) continue;
        std::string error;
        if (!m_runner.runLine(R"({"do":"tap","object":")" + button->name() + "\"}", error)) {
            failure = "the room's " + button->name() + " cannot be tapped: " + error;
            return false;
        }
        m_runner.frames(2);
    }
    m_runner.frames(60);
    return true;
}

void Player::restore(const State& s) {
    m_flags->flags.assign(s.flags);
    m_rooms->setLocalPositionQuiet(game::roomViewPosition(s.view));
    m_items->setLocalPositionQuiet(game::closeUpOrdinalPosition(s.closeUp));
}

template <const game::DialLockSetup& kLock>
bool Player::openLock(engine::Component* c) {
    auto* lock = dynamic_cast<game::DialLock<kLock>*>(c);
    if (!lock) return false;
    if (m_flags->flags[kLock.guardFlag]) lock->showOpenView();
    return true;
}

void Player::openIfGuarded(engine::Component* c) {
    openLock<game::kLock1>(c) || openLock<game::kLock2>(c) || openLock<game::kLock3>(c);
}

std::string Player::play(const engine::Binding& b, const State& from) {
    auto key = std::make_pair(b.op->name, from.flags);
    if (auto it = m_endings.find(key); it != m_endings.end()) return it->second;
    restore(from);
    b.invoke();
    std::string scene;
    for (int i = 0; i < 600 && scene.empty(); ++i) {
        m_runner.frames(1);
        if (engine().sceneName() != "room1") scene = engine().sceneName();
    }
    // Let the fade finish brightening the ending before the room comes back.
    for (int i = 0; i < 600; ++i) {
        auto* fader = engine().findFirst<game::FadeManager>();
        if (!fader || !fader->fading()) break;
        m_runner.frames(1);
    }
    engine().loadSceneNow("room1");
    m_runner.frames(1);
    std::string ignored;
    bind(ignored);
    m_endings[key] = scene.empty() ? "nothing" : scene;
    return m_endings[key];
}

}  // namespace tools::solving
