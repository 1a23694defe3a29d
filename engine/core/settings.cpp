/*
 * Loads one JSON file of settings and answers lookups by dotted key. The constructor logs the
 * reason and returns before setting m_loaded when the file can't be read, isn't valid JSON or
 * isn't an object, and find() then gives null for any key. The typed getters build on find() and
 * report a wrong type through complain(); only text() also reports a missing key.
 */
#include "engine/core/settings.hpp"

#include "engine/core/file_bytes.hpp"
#include "engine/core/json_text.hpp"

namespace engine {

using nlohmann::json;

Settings::Settings(std::filesystem::path file, Log& log)
    : m_name(file.filename().string()), m_log(log) {
    const auto text = readFileBytes(file);
    if (!text) {
        m_log.error(m_name + ": cannot read the settings file \"" + file.string() + "\"");
        return;
    }
    std::string why;
    JsonFault fault;
    auto doc = parseJsonText(*text, why, &fault);
    if (!doc) {
        // An oversized number is well-formed JSON, so the message names the setting by its path
        // instead of calling the file invalid.
        if (fault.numberTooLarge)
            m_log.error(m_name + ": \"" + jsonPathText(fault.where) + "\": the number " +
                        fault.number + " is too large (" + fault.position + ")");
        else
            m_log.error(m_name + ": not valid JSON: " + why);
        return;
    }
    if (!doc->is_object()) {
        m_log.error(m_name + ": not a JSON object of settings");
        return;
    }
    m_doc = std::move(*doc);
    m_loaded = true;
}

const json* Settings::find(std::string_view key) const {
    if (!m_loaded) return nullptr;
    const json* node = &m_doc;
    // For "a.b" the first pass enters a and leaves "b"; the second finds no dot, takes the rest
    // and empties the key, which ends the loop. An empty key yields the whole document, and a
    // member whose own name holds a dot can't be reached.
    while (!key.empty()) {
        auto dot = key.find('.');
        auto part = key.substr(0, dot);
        if (!node->is_object()) return nullptr;
        auto it = node->find(std::string(part));
        if (it == node->end()) return nullptr;
        node = &*it;
        key = dot == std::string_view::npos ? std::string_view{} : key.substr(dot + 1);
    }
    return node;
}

// Only the key is remembered, so a later complaint of another kind about it stays silent too.
void Settings::complain(std::string_view key, const std::string& what) const {
    // One line per key: a link tapped ten times is one fault in the file, not ten.
    if (!m_reported.insert(std::string(key)).second) return;
    m_log.error(m_name + ": \"" + std::string(key) + "\" " + what);
}

// An empty result can also be a setting that is really empty; only the log tells the cases apart.
std::string Settings::text(std::string_view key) const {
    const json* v = find(key);
    if (!v) {
        complain(key, m_loaded ? "is missing" : "is missing (the file could not be read)");
        return {};
    }
    if (!v->is_string()) {
        complain(key, "is not a text");
        return {};
    }
    return v->get<std::string>();
}

std::optional<double> Settings::number(std::string_view key) const {
    const json* v = find(key);
    if (!v) return std::nullopt;
    // Whole numbers pass as well: 3 comes back as 3.0.
    if (!v->is_number()) {
        complain(key, "is not a number");
        return std::nullopt;
    }
    return v->get<double>();
}

std::optional<bool> Settings::boolean(std::string_view key) const {
    const json* v = find(key);
    if (!v) return std::nullopt;
    // Only JSON's own true and false count; 1 and "true" are refused.
    if (!v->is_boolean()) {
        complain(key, "is not true or false");
        return std::nullopt;
    }
    return v->get<bool>();
}

}  // namespace engine
