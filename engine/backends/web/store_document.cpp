/*
 * Reads the stored JSON object into a map of integers and writes it back as text. A save calls
 * textWith() first and apply() once the text is stored.
 */
#include "engine/backends/web/store_document.hpp"

#include <limits>

#include <nlohmann/json.hpp>

namespace engine::web {

bool StoreDocument::parse(std::string_view text, std::string& error) {
    // Cleared before anything can fail, so a refused text leaves an empty document, not the
    // previous one.
    m_values.clear();
    m_skipped = 0;
    // The last argument turns exceptions off; bad text gives a discarded value instead.
    const auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "the stored text is not JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "the stored text is not a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        // Unsigned first: a value past the signed range must not wrap into it.
        bool fits = false;
        long long n = 0;
        if (v.is_number_unsigned()) {
            const auto u = v.get<unsigned long long>();
            // 3000000000 is above 2147483647, so it is skipped, not cut down to fit.
            fits = u <= static_cast<unsigned long long>(std::numeric_limits<int>::max());
            n = static_cast<long long>(u);
        } else if (v.is_number_integer()) {
            n = v.get<long long>();
            fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        }
        // Fractions, strings, booleans and nulls also end here, since neither branch above took
        // them.
        if (!fits) {
            ++m_skipped;
            continue;
        }
        m_values[it.key()] = static_cast<int>(n);
    }
    return true;
}

std::string StoreDocument::textWith(const std::vector<std::pair<std::string, int>>& entries) const {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    // The present values go in first so that the entries replace them. For a key given twice the
    // last value wins, as in apply(), so text and map agree.
    for (const auto& [key, value] : m_values)
        doc[key] = value;
    for (const auto& [key, value] : entries)
        doc[key] = value;
    // Keys and values are the game's own, but a key is a string and must never break the text.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void StoreDocument::apply(const std::vector<std::pair<std::string, int>>& entries) {
    for (const auto& [key, value] : entries)
        m_values[key] = value;
}

}  // namespace engine::web
