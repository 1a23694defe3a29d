// The words a spot says when a tap on it can do nothing yet (answers.json), put on the spots
// as TapAnswer components bound before the spot's own operation, and the strip they say them
// in.
#include <cctype>

#include "tools/scenegen/room_scene.hpp"
#include "tools/scenegen/scene_json.hpp"

namespace scenegen {

namespace {

// "115 !12": flags from 0 to 255, "!" before one that must be false.
bool isCondition(const std::string& s) {
    bool any = false;
    std::size_t at = 0;
    while (at < s.size()) {
        if (s[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = s.find(' ', at);
        if (end == std::string::npos) end = s.size();
        std::string word = s.substr(at, end - at);
        if (word[0] == '!') word.erase(0, 1);
        if (word.empty() || word.size() > 3) return false;
        for (char c : word)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        if (std::stoi(word) > 255) return false;
        any = true;
        at = end;
    }
    return any;
}

}  // namespace

std::string cellNameOfView(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "View%03d", n);
    return name;
}

Answers readAnswers(const RoomMap& map, std::vector<std::string>& errors) {
    Answers out;
    if (map.answers.is_null()) return out;
    auto list = map.answers.find("answers");
    if (list == map.answers.end() || !list->is_array()) {
        errors.push_back("answers.json: needs \"answers\": [...]");
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& a = (*list)[i];
        std::string where = "answers.json: answers[" + std::to_string(i) + "]";
        if (!a.is_object()) {
            errors.push_back(where + ": must be an object");
            continue;
        }
        std::string cell;
        if (auto v = a.find("view");
            v != a.end() && v->is_number_integer() && v->get<int>() >= 1 && v->get<int>() <= 125)
            cell = cellNameOfView(v->get<int>());
        else if (auto c = a.find("closeup"); c != a.end() && c->is_string())
            cell = "CloseUp_" + c->get<std::string>();
        else {
            errors.push_back(where + ": needs \"view\" (1 to 125) or \"closeup\" (\"ITEM6_2\")");
            continue;
        }
        auto spot = a.find("spot");
        if (spot == a.end() || !spot->is_string() || spot->get<std::string>().empty()) {
            errors.push_back(where + ".spot: the spot's label, as views.json gives it");
            continue;
        }
        where += " (" + cell + " spot \"" + spot->get<std::string>() + "\")";
        // Without idleWhen the answer is a remark: the spot does nothing in any state and
        // always says it.
        std::string idle;
        auto when = a.find("idleWhen");
        const bool remark = when == a.end();
        bool whenOk = remark || when->is_string() || when->is_array();
        for (auto& w : !remark && whenOk ? (when->is_array() ? *when : json::array({*when}))
                                         : json::array()) {
            if (!w.is_string() || !isCondition(w.get<std::string>())) whenOk = false;
            if (whenOk) idle += (idle.empty() ? "" : ";") + w.get<std::string>();
        }
        if (!whenOk || (idle.empty() && !remark)) {
            errors.push_back(where +
                             ".idleWhen: the flags under which the spot does nothing: "
                             "\"115 !12\" (all of them), or a list of such (any of them)");
            continue;
        }
        json answer{{"type", "TapAnswer"}, {"idleWhen", idle}, {"strip", "TapCaption"}};
        const json text = a.contains("text") ? a["text"] : json();
        bool textOk = true;
        for (const char* lang : {"en", "ja", "ko", "zh"}) {
            auto t = text.is_object() ? text.find(lang) : text.end();
            if (!text.is_object() || t == text.end() || !t->is_string() ||
                t->get<std::string>().empty()) {
                errors.push_back(where + ".text." + lang + ": missing");
                textOk = false;
                continue;
            }
            answer[lang] = *t;
        }
        if (!textOk) continue;
        auto key = std::make_pair(cell, spot->get<std::string>());
        if (out.count(key)) {
            errors.push_back(where + ": the spot has an answer already");
            continue;
        }
        out[key] = {std::move(answer), where, false};
    }
    return out;
}

void attachAnswer(json& spot, const std::string& cellName, const std::string& label,
                  Answers& answers) {
    auto it = answers.find({cellName, label});
    if (it == answers.end()) return;
    it->second.used = true;
    json answer = it->second.component;
    if (cellName.rfind("CloseUp_", 0) == 0) answer["strip"] = "TapCaptionCloseUp";
    addComponent(spot, std::move(answer));
    // First of the button's bindings: it judges the flags the tap found.
    for (auto& c : spot["components"])
        if (c.value("type", "") == "Button") {
            json& onClick = c["onClick"];
            json list = onClick.is_array() ? onClick : json::array({onClick});
            list.insert(list.begin(), json{{"op", "TapAnswer.Say"}});
            onClick = std::move(list);
        }
}

void reportUnusedAnswers(const Answers& answers, std::vector<std::string>& errors) {
    for (auto& [key, a] : answers)
        if (!a.used) errors.push_back(a.where + ": no such spot");
}

json captionStrip(const std::string& name, double viewTop, double width) {
    // Over the caption band along the top of the view, from the view's left edge to where its
    // caption ends (a close-up's caption keeps clear of the close button), and as tall as the
    // tallest caption's band (three lines at 36 pixels), so that no caption shows around it; it
    // takes no taps.
    const double height = 3 * 36 * 1.25 + 12;
    json strip =
        object(name, width / 2 - kCanvasW / 2, viewTop + height / 2 - kCanvasH / 2, width, height);
    addComponent(strip, json{{"type", "CaptionStrip"},
                             {"band", name + "Band"},
                             {"label", name + "Text"},
                             {"seconds", 2.5}});
    json band = object(name + "Band", 0, 0, width, height);
    addComponent(band, colourImage(0.1, 0.09, 0.08, 1, false));
    json words = object(name + "Text", 0, 0, width - 60, height);
    json t = text("", 38, "center", true);
    t["color"] = {1, 0.95, 0.8, 1};
    addComponent(words, std::move(t));
    addChild(band, std::move(words));
    addChild(strip, std::move(band));
    return strip;
}

}  // namespace scenegen
