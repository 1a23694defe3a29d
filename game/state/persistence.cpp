/*
 * Moves the game and consent flags between their live managers and the engine's store, and keeps
 * two spare copies of the game flags beside the player's save. A game save first copies the flags
 * it is about to overwrite into the "prevflag" words, unless they are damaged, then stages the new
 * flags with their checksum and commits once. The resume snapshot has keys of its own, so writing
 * or dropping it leaves the player's save alone. Both spare copies are read through wholeWords,
 * which refuses them when their sum is absent or differs. Loading changes live flags only, and the
 * dumps at the end write nothing.
 */
#include "game/state/persistence.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/world/widgets.hpp"
#include "game/rooms/moves.hpp"
#include "game/rooms/views.hpp"
#include "game/state/flag_manager.hpp"

namespace game {

namespace {
// Index 7 with "flag" gives "flag007", and 147 gives "flag147". The padding is part of the stored
// key: with another width, saves already in a store would no longer be found.
std::string key(const char* prefix, int index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", index);
    return prefix + std::string(digits);
}

using Bits = std::array<bool, 256>;

// FNV-1a over the 256 truth values, kept within an int's positive range so every store keeps
// it as it is.
int checksum(const Bits& bits) {
    // Each flag takes one step, in index order, so moving a true value from one flag to another
    // changes the steps and not just a count.
    std::uint32_t hash = 2166136261u;
    for (bool b : bits) {
        hash ^= b ? 1u : 0u;
        // The product wraps modulo 2^32, which is defined for unsigned arithmetic; in a signed int
        // it would be undefined overflow.
        hash *= 16777619u;
    }
    // Clears the top bit: 0x80000005 becomes 5. Sums are stored and compared in this masked form,
    // so both sides must come from this function.
    return static_cast<int>(hash & 0x7fffffffu);
}

// The keys of `count` flags, for reading them all in one go.
std::vector<std::string> keysOf(int count, std::string (*keyOf)(int)) {
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    // Key i must stand at position i, because the callers match the values they get back to the
    // flags by position alone.
    for (int i = 0; i < count; ++i)
        keys.push_back(keyOf(i));
    return keys;
}

// Reduces the stored integers to truth values, so a flag stored as 5 and one stored as 1 give the
// same checksum.
Bits storedFlags(engine::Store& store) {
    Bits bits{};
    const std::vector<int> values = store.getInts(keysOf(256, gameFlagKey));
    for (int i = 0; i < 256; ++i)
        bits[i] = values[i] != 0;
    return bits;
}

// Unlike the flag keys these carry no padding: word 3 under "prevflag" is "prevflag3".
std::string wordKey(const char* prefix, int word) {
    return prefix + std::to_string(word);
}

// Flag f goes to bit f % 32 of word f / 32: flag 147 is bit 19 of word 4, since 4 * 32 + 19 = 147.
// readWords must use the same layout.
void writeWords(engine::Store& store, const char* prefix, const Bits& bits) {
    for (int w = 0; w < 8; ++w) {
        std::uint32_t word = 0;
        for (int b = 0; b < 32; ++b)
            if (bits[w * 32 + b]) word |= 1u << b;
        // With bit 31 set the stored int is negative; flag 31 alone gives -2147483648. The cast
        // back to unsigned in readWords restores the same 32 bits.
        store.setInt(wordKey(prefix, w), static_cast<int>(word));
    }
}

Bits readWords(engine::Store& store, const char* prefix) {
    Bits bits{};
    for (int w = 0; w < 8; ++w) {
        const auto word = static_cast<std::uint32_t>(store.getInt(wordKey(prefix, w)));
        for (int b = 0; b < 32; ++b)
            bits[w * 32 + b] = (word >> b) & 1u;
    }
    return bits;
}

// A set of words whose checksum is stored under `sumKey` and matches.
bool wholeWords(engine::Store& store, const char* prefix, const char* sumKey, Bits& out) {
    // `out` is untouched on this return, but past it `out` is overwritten even when the sums then
    // differ, so callers may use it only after a true result.
    if (!store.has(sumKey)) return false;
    out = readWords(store, prefix);
    return checksum(out) == store.getInt(sumKey);
}

void setFlags(engine::Engine& engine, const Bits& bits) {
    if (auto* manager = FlagManager::Instance(engine))
        for (int i = 0; i < 256; ++i)
            manager->flags[i] = bits[i];
}

// Serves the consent flags, which carry no checksum; game flags go through stageGameSave. The
// single commit at the end makes one result cover the whole set.
template <class Flags>
bool save(engine::Engine& engine, const Flags& flags, std::string (*keyOf)(int)) {
    auto& store = engine.store();
    for (int i = 0; i < flags.size(); ++i)
        store.setInt(keyOf(i), flags[i] ? 1 : 0);
    return store.commit();
}

// The flags are all read before commitThen is called and `flags` is not handed on, so a change
// made to them while `done` is pending is not part of this save.
template <class Flags>
void saveThen(engine::Engine& engine, const Flags& flags, std::string (*keyOf)(int),
              std::function<void(bool)> done) {
    auto& store = engine.store();
    for (int i = 0; i < flags.size(); ++i)
        store.setInt(keyOf(i), flags[i] ? 1 : 0);
    store.commitThen(std::move(done));
}

// Overwrites every flag, with false where the stored value is 0, so no earlier live value survives
// a load. The count comes from `flags` itself, which lets one loop serve both 256 and 2.
template <class Flags>
void load(engine::Engine& engine, Flags& flags, std::string (*keyOf)(int)) {
    const std::vector<int> values = engine.store().getInts(keysOf(flags.size(), keyOf));
    for (int i = 0; i < flags.size(); ++i)
        flags[i] = values[static_cast<std::size_t>(i)] != 0;
}

// Flags 0 and 150 true give [0,150]. Starting from an explicit array makes "no flag is true" come
// out as [], distinct from the null the dump functions return without a manager.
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

namespace {
// Writes a save of the game flags, not yet committed: the 256 flags, their checksum, and the
// save about to be replaced, kept beside the new one while it is whole, so damage to the new
// one never costs more than one save. A damaged one never replaces it.
void stageGameSave(engine::Engine& engine, const FlagManager& manager) {
    auto& store = engine.store();
    // This copy must come before the loop below, which overwrites the very keys storedFlags reads.
    // An unchecked save counts as good because it has no sum to contradict it; with no save or a
    // damaged one, the previous copy stays as it was.
    if (const SavedGame before = checkSavedGame(engine);
        before == SavedGame::Whole || before == SavedGame::Unchecked) {
        const Bits previous = storedFlags(store);
        writeWords(store, "prevflag", previous);
        store.setInt("prevsum", checksum(previous));
    }
    // The keys and the checksum are both taken from this one copy, so they describe the same
    // flags.
    Bits now{};
    for (int i = 0; i < 256; ++i) {
        now[i] = manager.flags[i];
        store.setInt(gameFlagKey(i), now[i] ? 1 : 0);
    }
    // Once this is stored, a save that was Unchecked is checked from then on.
    store.setInt(kFlagSumKey, checksum(now));
}
}  // namespace

bool saveGameFlags(engine::Engine& engine) {
    auto* manager = FlagManager::Instance(engine);
    // Returns before anything is staged, so the store is left as it was.
    if (!manager) return false;
    stageGameSave(engine, *manager);
    return engine.store().commit();
}

bool saveConsentFlags(engine::Engine& engine) {
    auto* manager = GdManager::Instance(engine);
    return manager && save(engine, manager->flags, consentFlagKey);
}

void saveGameFlagsThen(engine::Engine& engine, std::function<void(bool)> done) {
    if (auto* manager = FlagManager::Instance(engine)) {
        stageGameSave(engine, *manager);
        engine.store().commitThen(std::move(done));
    } else if (done) {
        // Calling an empty std::function throws, hence the test before this direct call.
        done(false);
    }
}

void saveConsentFlagsThen(engine::Engine& engine, std::function<void(bool)> done) {
    if (auto* manager = GdManager::Instance(engine))
        saveThen(engine, manager->flags, consentFlagKey, std::move(done));
    else if (done)
        done(false);
}

void loadGameFlags(engine::Engine& engine) {
    if (checkSavedGame(engine) == SavedGame::Damaged)
        engine.log().error(
            "the saved game does not match its checksum: it was damaged in the "
            "store; it is loaded as it stands");
    if (auto* manager = FlagManager::Instance(engine)) load(engine, manager->flags, gameFlagKey);
}

SavedGame checkSavedGame(engine::Engine& engine) {
    auto& store = engine.store();
    // Without a sum, a single flag key is enough to prove an older save, even if its value is 0.
    // With a sum the answer is Whole or Damaged, never None.
    if (!store.has(kFlagSumKey)) {
        for (int i = 0; i < 256; ++i)
            if (store.has(gameFlagKey(i))) return SavedGame::Unchecked;
        return SavedGame::None;
    }
    return checksum(storedFlags(store)) == store.getInt(kFlagSumKey) ? SavedGame::Whole
                                                                     : SavedGame::Damaged;
}

bool hasPreviousSave(engine::Engine& engine) {
    Bits bits{};
    return wholeWords(engine.store(), "prevflag", "prevsum", bits);
}

// Only reads the store. The damaged save keeps its keys until the next game save, and
// stageGameSave will not copy it over the previous one, so this copy outlasts that save too.
bool loadPreviousSave(engine::Engine& engine) {
    Bits bits{};
    if (!wholeWords(engine.store(), "prevflag", "prevsum", bits)) return false;
    setFlags(engine, bits);
    return true;
}

namespace {
// The view, close-up and selection the room shows now, read off its strips and flags.
ResumePlace placeNow(engine::Engine& engine, const FlagManager& manager) {
    // Each field stays 0 unless something below matches it; 0 is how the snapshot says "none".
    ResumePlace place;
    if (const auto* moves = engine.findFirst<Moves>()) {
        if (const auto* rooms = moves->PanelRooms.get()) {
            const float x = rooms->localPosition().x;
            // The comparison is exact, so a strip standing between two views matches neither and
            // the view stays 0.
            for (int v = 1; v <= kRoomViewCount; ++v)
                if (roomViewPosition(v).x == x) place.view = v;
        }
        if (const auto* items = moves->PanelItems.get()) {
            const float x = items->localPosition().x;
            // Close-up k is the one showing when the strip's x is k * kViewWidth. An x of 0 is
            // ordinal 0 and is stored as 1, which keeps 0 free for "none".
            for (int k = 0; k < kCloseUpCount; ++k)
                if (static_cast<float>(k) * kViewWidth == x) place.closeUp = k + 1;
        }
    }
    // Flags 11 to 20 mark the selected slot: flag 13 gives slot 3. Were several set, the highest
    // would win.
    for (int n = 1; n <= 10; ++n)
        if (manager.flags[10 + n]) place.selected = n;
    return place;
}
}  // namespace

bool writeResumeSnapshot(engine::Engine& engine) {
    auto* manager = FlagManager::Instance(engine);
    if (!manager) return false;
    // Taken from the live flags, so progress the player has not saved is included.
    Bits now{};
    for (int i = 0; i < 256; ++i)
        now[i] = manager->flags[i];
    auto& store = engine.store();
    writeWords(store, "resumeflag", now);
    store.setInt("resumesum", checksum(now));
    const ResumePlace place = placeNow(engine, *manager);
    store.setInt("resumeview", place.view);
    store.setInt("resumecloseup", place.closeUp);
    store.setInt("resumeselected", place.selected);
    // hasResumeSnapshot requires this marker; the words and their sum alone offer nothing.
    store.setInt("resume", 1);
    return store.commit();
}

// Needs the marker, a matching sum and flags that differ from the saved ones. The place is not
// compared, so having moved to another view since the save does not by itself bring an offer.
bool hasResumeSnapshot(engine::Engine& engine) {
    Bits bits{};
    // A snapshot that holds just what the player saved offers nothing "Continue" does not (the
    // game left after a save, say).
    return engine.store().getInt("resume") == 1 &&
           wholeWords(engine.store(), "resumeflag", "resumesum", bits) &&
           bits != storedFlags(engine.store());
}

bool loadResumeSnapshot(engine::Engine& engine) {
    Bits bits{};
    // hasResumeSnapshot checks the words but keeps its copy to itself, so the second read is what
    // fills `bits`.
    if (!hasResumeSnapshot(engine) || !wholeWords(engine.store(), "resumeflag", "resumesum", bits))
        return false;
    setFlags(engine, bits);
    if (auto* manager = FlagManager::Instance(engine)) {
        // Each part of the place is taken only when it names something there is; a part out of
        // range (an older snapshot has none) leaves the room's own start for it.
        auto& store = engine.store();
        ResumePlace place;
        if (const int v = store.getInt("resumeview"); v >= 1 && v <= kRoomViewCount) place.view = v;
        if (const int c = store.getInt("resumecloseup"); c >= 1 && c <= kCloseUpCount)
            place.closeUp = c;
        // The slot must also agree with the snapshot's own flags: slot 3 is taken only if flag 13
        // is true in `bits`.
        if (const int n = store.getInt("resumeselected"); n >= 1 && n <= 10 && bits[10 + n])
            place.selected = n;
        manager->resumePlace = place;
    }
    return true;
}

void dropResumeSnapshot(engine::Engine& engine) {
    auto& store = engine.store();
    // With no snapshot waiting there is nothing to change, and the commit is spared.
    if (store.getInt("resume") == 0) return;
    // Only the marker is cleared. The words and sum stay in the store until the next snapshot
    // overwrites them.
    store.setInt("resume", 0);
    store.commit();
}

void loadConsentFlags(engine::Engine& engine) {
    if (auto* manager = GdManager::Instance(engine)) load(engine, manager->flags, consentFlagKey);
}

// Uses findFirst instead of Instance, so asking for a dump without a manager yields null and logs
// no error.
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
    // ordered_json keeps insertion order, so the output runs through the game flags by index and
    // ends with the two consent flags. The integers are shown raw: a stored 5 appears as 5, not as
    // true.
    const std::vector<std::string> game = keysOf(256, gameFlagKey);
    const std::vector<int> values = store.getInts(game);
    for (int i = 0; i < 256; ++i)
        out[game[i]] = values[i];
    for (int i = 0; i < 2; ++i)
        out[consentFlagKey(i)] = store.getInt(consentFlagKey(i));
    return out;
}

nlohmann::ordered_json dumpSaves(engine::Engine& engine) {
    // Indexed by the numeric value of SavedGame, so the order here must follow the enum.
    const char* const names[] = {"none", "unchecked", "whole", "damaged"};
    auto& store = engine.store();
    const auto health = store.health();
    const auto shown = [&engine](const char* window, const char* text) -> nlohmann::ordered_json {
        auto* w = engine.findAnyObject(window);
        auto* t = engine.findAnyObject(text);
        // A closed window leaves its last message in the Text, so the window being active decides
        // whether there is anything to report.
        if (!w || !t || !w->activeInHierarchy()) return nullptr;
        auto* component = t->getComponent<engine::Text>();
        return component ? nlohmann::ordered_json(component->text) : nullptr;
    };
    return {{"saved", names[static_cast<int>(checkSavedGame(engine))]},
            {"previous", hasPreviousSave(engine)},
            {"resume", hasResumeSnapshot(engine)},
            {"keeping", store.keeping()},
            {"otherWindow", store.otherCopy()},
            {"problem", health.problem},
            {"setAside", health.setAside.string()},
            {"notice", shown("StoreNoticeWindow", "StoreNoticeText")},
            {"offer", shown("SaveOfferWindow", "SaveOfferText")}};
}

}  // namespace game
