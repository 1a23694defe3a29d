#include "tools/checker/checker.hpp"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/backends/headless/runner.hpp"
#include "engine/core/json_text.hpp"
#include "engine/core/settings.hpp"
#include "engine/drawing/picture_header.hpp"
#include "engine/world/scene_loader.hpp"
#include "game/frontend/countries_flags.hpp"
#include "game/settings_keys.hpp"

namespace tools {

using nlohmann::json;

namespace {

// The scenes the game loads by name, and its first scene.
const char* const kScenes[] = {"splash", "gdpr", "title", "room1", "ending1", "ending2"};

std::optional<json> readJson(const std::filesystem::path& path, CheckReport& report,
                             const std::string& label, bool scene = false) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.errors.push_back(label + ": missing");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (scene) return engine::SceneBuilder::parseText(text.str(), label, report.errors);
    std::string why;
    auto doc = engine::parseJsonText(text.str(), why);
    if (!doc) report.errors.push_back(label + ": not valid JSON: " + why);
    return doc;
}

// Whether a file the data names is there. A name the system refuses to look up (far too long,
// say) is no file, and `why` says so, where the throwing lookup would end the check.
bool fileThere(const std::filesystem::path& path, std::string* why = nullptr) {
    std::error_code ec;
    const bool there = std::filesystem::exists(path, ec);
    if (ec && why) *why = ec.message();
    return there && !ec;
}

// The same file is listed once for each field that names it; checkContent sorts out the repeats.
struct NamedFile {
    std::string file;
    std::string where;  // the scene file, object and field that name it
    bool picture = false;
};

// The classes the game cannot run without: the flags, the consent answers and the scene
// changes all live in them. Each scene must carry them or find them left by an earlier one.
const char* const kRequiredClasses[] = {"FlagManager", "GdManager", "FadeManager"};

// Every file a scene's fields name, with where it is named.
void collectFiles(const engine::SceneDesc& scene, std::vector<NamedFile>& out) {
    for (auto& o : scene.objects)
        for (auto& c : o.components)
            for (auto& f : c.fields) {
                std::string where =
                    scene.file + ": object \"" + o.name + "\": " + c.cls->name + "." + f.info->name;
                // A list adds one entry per file, all under the same `where`, and a field left
                // empty adds nothing. The picture flag decides later whether the file's content is
                // looked at or only its existence.
                switch (f.info->kind) {
                    case engine::FieldKind::Picture:
                    case engine::FieldKind::Clip:
                        if (f.value.is_string() && !f.value.get<std::string>().empty())
                            out.push_back({f.value.get<std::string>(), where,
                                           f.info->kind == engine::FieldKind::Picture});
                        break;
                    case engine::FieldKind::PictureList:
                    case engine::FieldKind::ClipList:
                        for (auto& e : f.value)
                            if (e.is_string() && !e.get<std::string>().empty())
                                out.push_back({e.get<std::string>(), where,
                                               f.info->kind == engine::FieldKind::PictureList});
                        break;
                    default:
                        break;
                }
            }
}

// Walks the whole document, so an operation counts as bound at any depth, in whatever object has a
// string under "op".
void collectOps(const json& v, std::set<std::string>& ops) {
    if (v.is_object()) {
        if (auto op = v.find("op"); op != v.end() && op->is_string())
            ops.insert(op->get<std::string>());
        for (auto& [k, e] : v.items())
            collectOps(e, ops);
    } else if (v.is_array()) {
        for (auto& e : v)
            collectOps(e, ops);
    }
}

}  // namespace

std::string CheckReport::text() const {
    std::string out;
    for (auto& e : errors)
        out += "error: " + e + "\n";
    for (auto& n : notes)
        out += n + "\n";
    out += ok() ? "check: no errors\n" : "check: " + std::to_string(errors.size()) + " error(s)\n";
    return out;
}

namespace {

// The settings, read as the game reads them, with every page and identifier it looks up.
void checkSettings(const std::filesystem::path& assetsDir, CheckReport& report) {
    engine::Log log;
    engine::Settings settings(assetsDir / "settings.json", log);
    for (auto key : game::settings::kPages)
        (void)settings.text(key);
    if (settings.loaded())
        for (auto key : game::settings::kAdIdentifiers)
            (void)settings.text(key);
    for (auto& e : log.errors())
        report.errors.push_back(e);
}

// What the scenes name, for the checks after them.
struct ScenesRead {
    std::vector<NamedFile> files;
    bool countryList = false;  // a scene shows the country drop-down with its flags
    std::optional<json> room;
};

// Each scene the game loads by name, checked against what the splash leaves behind.
ScenesRead checkScenes(const std::filesystem::path& assetsDir, engine::Registry& registry,
                       const std::vector<engine::KnownObject>& known, CheckReport& report) {
    ScenesRead read;
    for (const char* name : kScenes) {
        std::string label = std::string("scenes/") + name + ".json";
        auto doc =
            readJson(assetsDir / "scenes" / (std::string(name) + ".json"), report, label, true);
        if (!doc) continue;
        std::vector<std::string> errors;
        auto scene = engine::SceneBuilder::check(
            registry, *doc, label,
            std::string(name) == "splash" ? std::vector<engine::KnownObject>{} : known, errors);
        for (auto& e : errors)
            report.errors.push_back(e);
        if (scene) {
            std::set<std::string> classes;
            for (auto& k :
                 std::string(name) == "splash" ? std::vector<engine::KnownObject>{} : known)
                classes.insert(k.classes.begin(), k.classes.end());
            for (auto& o : scene->objects)
                for (auto& c : o.components)
                    classes.insert(c.cls->name);
            for (const char* required : kRequiredClasses)
                if (!classes.count(required))
                    report.errors.push_back(label + ": no object carries " + required +
                                            ", and no earlier scene leaves one (the game cannot "
                                            "run without it)");
            collectFiles(*scene, read.files);
            for (auto& o : scene->objects)
                for (auto& c : o.components)
                    read.countryList = read.countryList || c.cls->name == "Example";
        }
        if (std::string(name) == "room1") read.room = std::move(doc);
    }
    return read;
}

// The flag of every country of the consent screen, as the drop-down shows it, and the face the
// desktop game draws its texts with.
void checkFlagsAndFont(const std::filesystem::path& assetsDir, bool countryList,
                       CheckReport& report) {
    int noFlag = 0;
    for (const auto& country : game::CountriesFlags::kCountries) {
        if (!countryList) break;
        auto flag = game::CountriesFlags::LoadFlag(country.code);
        if (flag.empty() || !fileThere(assetsDir / flag.path)) ++noFlag;
    }
    if (noFlag)
        report.errors.push_back("pictures/flags: " + std::to_string(noFlag) +
                                " of the 249 country flags are missing");
#ifdef RE_FONT_FILE
    if (!fileThere(RE_FONT_FILE))
        report.errors.push_back(std::string("the text font \"") + RE_FONT_FILE +
                                "\" does not exist");
#endif
}

// Every file the scenes name is there, and every picture among them can be used.
void checkFiles(const std::filesystem::path& assetsDir, const std::vector<NamedFile>& files,
                const PictureDecoder& decode, CheckReport& report) {
    std::set<std::string> missing, pictures;
    for (auto& [file, where, picture] : files) {
        std::string why;
        if (!fileThere(assetsDir / file, &why)) {
            if (missing.insert(file).second)
                report.errors.push_back(
                    where + ": file \"" + file + "\" " +
                    (why.empty() ? "does not exist" : "cannot be found: " + why));
            continue;
        }
        // Each picture once, named where it is first used.
        if (!picture || !pictures.insert(file).second) continue;
        if (!engine::readPictureHeader(assetsDir / file, why) ||
            (decode && !decode(assetsDir / file, why)))
            report.errors.push_back(where + ": picture \"" + file + "\" cannot be used: " + why);
    }
}

// Every operation of the room controller is reachable by a player, or said why not.
void checkUnbound(const std::filesystem::path& assetsDir, engine::Registry& registry,
                  const json& room, CheckReport& report) {
    std::set<std::string> bound;
    collectOps(room, bound);
    std::set<std::string> excused;
    if (fileThere(assetsDir / "rooms" / "unbound.json"))
        if (auto list =
                readJson(assetsDir / "rooms" / "unbound.json", report, "rooms/unbound.json");
            list && list->is_object())
            for (auto& [op, why] : list->items()) {
                if (!why.is_string() || why.get<std::string>().empty())
                    report.errors.push_back("rooms/unbound.json: \"" + op + "\" needs a reason");
                excused.insert(op);
            }
    if (const auto* moves = registry.find("Moves"))
        for (auto& op : moves->opOrder) {
            std::string full = "Moves." + op;
            bool listed = excused.count(full) > 0;
            for (auto& e : excused)  // "Moves.STAGE*" excuses a whole family
                listed =
                    listed || (e.ends_with('*') && full.starts_with(e.substr(0, e.size() - 1)));
            if (!bound.count(full) && !listed)
                report.errors.push_back("scenes/room1.json: operation \"" + full +
                                        "\" is bound nowhere (bind it, or list it in "
                                        "rooms/unbound.json with the reason)");
        }
}

}  // namespace

CheckReport checkContent(const std::filesystem::path& assetsDir, engine::Registry& registry,
                         const PictureDecoder& decode) {
    CheckReport report;
    // What the splash leaves behind is what later scenes may refer to.
    engine::RunnerOptions options;
    options.assetsDir = assetsDir;
    engine::HeadlessRunner runner(registry, options, nullptr);
    if (!runner.start()) {
        report.errors.push_back("scenes/splash.json: the first scene does not load");
        for (auto& e : runner.engine().log().errors())
            report.errors.push_back(e);
        return report;
    }
    auto known = engine::SceneBuilder::survivors(runner.engine());
    checkSettings(assetsDir, report);
    ScenesRead scenes = checkScenes(assetsDir, registry, known, report);
    checkFlagsAndFont(assetsDir, scenes.countryList, report);
    checkFiles(assetsDir, scenes.files, decode, report);
    if (scenes.room) checkUnbound(assetsDir, registry, *scenes.room, report);
    return report;
}

}  // namespace tools
