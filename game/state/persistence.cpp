#include "game/state/persistence.hpp"

#include <cstdio>

#include "game/state/flag_manager.hpp"

namespace game {

namespace {
std::string key(const char* prefix, int index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", index);
    return prefix + std::string(digits);
}

template <class Flags>
bool save(engine::Engine& engine, const Flags& flags, std::string (*keyOf)(int)) {
    auto& store = engine.store();
    for (int i = 0; i < flags.size(); ++i)
        store.setInt(keyOf(i), flags[i] ? 1 : 0);
    return store.commit();
}

template <class Flags>
void saveThen(engine::Engine& engine, const Flags& flags, std::string (*keyOf)(int),
              std::function<void(bool)> done) {
    auto& store = engine.store();
    for (int i = 0; i < flags.size(); ++i)
        store.setInt(keyOf(i), flags[i] ? 1 : 0);
    store.commitThen(std::move(done));
}

template <class Flags>
void load(engine::Engine& engine, Flags& flags, std::string (*keyOf)(int)) {
    auto& store = engine.store();
    for (int i = 0; i < flags.size(); ++i)
        flags[i] = store.getInt(keyOf(i)) != 0;
}

template <class Flags>
nlohmann::ordered_json trueIndexes(const Flags& flags) {
    auto list = nlohmann::ordered_json::array();
    for (int i = 0; i < flags.size(); ++i)
        if (flags[i]) list.push_back(i);
    return list;
}
}  // namespace

std::string gameFlagKey(int index) {
    return key("flag", index);
}
std::string consentFlagKey(int index) {
    return key("gd", index);
}

bool saveGameFlags(engine::Engine& engine) {
    auto* manager = FlagManager::Instance(engine);
    return manager && save(engine, manager->flags, gameFlagKey);
}

bool saveConsentFlags(engine::Engine& engine) {
    auto* manager = GdManager::Instance(engine);
    return manager && save(engine, manager->flags, consentFlagKey);
}

void saveGameFlagsThen(engine::Engine& engine, std::function<void(bool)> done) {
    if (auto* manager = FlagManager::Instance(engine))
        saveThen(engine, manager->flags, gameFlagKey, std::move(done));
    else if (done)
        done(false);
}

void saveConsentFlagsThen(engine::Engine& engine, std::function<void(bool)> done) {
    if (auto* manager = GdManager::Instance(engine))
        saveThen(engine, manager->flags, consentFlagKey, std::move(done));
    else if (done)
        done(false);
}

void loadGameFlags(engine::Engine& engine) {
    if (auto* manager = FlagManager::Instance(engine)) load(engine, manager->flags, gameFlagKey);
}

void loadConsentFlags(engine::Engine& engine) {
    if (auto* manager = GdManager::Instance(engine)) load(engine, manager->flags, consentFlagKey);
}

nlohmann::ordered_json dumpGameFlags(engine::Engine& engine) {
    auto* manager = engine.findFirst<FlagManager>();
    return manager ? trueIndexes(manager->flags) : nlohmann::ordered_json();
}

nlohmann::ordered_json dumpConsentFlags(engine::Engine& engine) {
    auto* manager = engine.findFirst<GdManager>();
    return manager ? trueIndexes(manager->flags) : nlohmann::ordered_json();
}

nlohmann::ordered_json dumpStoredFlags(engine::Engine& engine) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    auto& store = engine.store();
    for (int i = 0; i < 256; ++i)
        out[gameFlagKey(i)] = store.getInt(gameFlagKey(i));
    for (int i = 0; i < 2; ++i)
        out[consentFlagKey(i)] = store.getInt(consentFlagKey(i));
    return out;
}

}  // namespace game
