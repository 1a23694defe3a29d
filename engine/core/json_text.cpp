#include "engine/core/json_text.hpp"

#include <algorithm>

namespace engine {

using nlohmann::json;

namespace {
// Where brackets first nest deeper than the limit, outside strings; nothing when they never do.
std::optional<std::size_t> tooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}
}  // namespace

std::string textPosition(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

namespace {
// Builds the document as the library's own reader would, and keeps, for each array and object
// still open, which element or member is being read, so a fault can be placed in the document.
class Builder {
  public:
    explicit Builder(json& root) : m_root(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(json::number_integer_t v) { return put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
    bool string(json::string_t& v) {
        if (!m_steps.empty() && m_steps.back().inObject) {
            auto& step = m_steps.back();
            if (step.key == "name") step.name = v;
            if (step.key == "type") step.type = v;
        }
        return put(std::move(v));
    }
    bool binary(json::binary_t& v) { return put(std::move(v)); }
    bool start_object(std::size_t) { return open(json::object(), true); }
    bool key(json::string_t& k) {
        m_steps.back().key = k;
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array(), false); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) {
        m_failed = true;
        // In each open array, the element being read: the open one, or the next.
        for (std::size_t i = 0; i < m_steps.size(); ++i)
            if (!m_steps[i].inObject)
                m_steps[i].index = m_open[i]->size() - (i + 1 < m_steps.size() ? 1 : 0);
        m_position = position;
        m_token = token;
        m_id = e.id;
        m_what = e.what();
        return false;
    }

    bool failed() const { return m_failed; }
    // Where the reader stopped, counted from 1 as the library counts it.
    std::size_t position() const { return m_position; }
    const std::string& token() const { return m_token; }
    int id() const { return m_id; }
    const std::string& what() const { return m_what; }
    const std::vector<JsonStep>& steps() const { return m_steps; }

  private:
    // The place the next value goes, once the value is in place.
    json* place(json&& v) {
        if (m_open.empty()) {
            m_root = std::move(v);
            return &m_root;
        }
        json& parent = *m_open.back();
        auto& step = m_steps.back();
        if (step.inObject) {
            json& slot = parent[step.key];
            slot = std::move(v);
            return &slot;
        }
        parent.push_back(std::move(v));
        return &parent.back();
    }
    template <class V>
    bool put(V&& v) {
        place(json(std::forward<V>(v)));
        return true;
    }
    bool open(json&& empty, bool object) {
        m_open.push_back(place(std::move(empty)));
        JsonStep step;
        step.inObject = object;
        m_steps.push_back(std::move(step));
        return true;
    }
    bool close() {
        m_open.pop_back();
        m_steps.pop_back();
        return true;
    }

    json& m_root;
    std::vector<json*> m_open;
    std::vector<JsonStep> m_steps;
    bool m_failed = false;
    std::size_t m_position = 0;
    std::string m_token;
    int m_id = 0;
    std::string m_what;
};

// The library's out_of_range error for a number past a double's range.
constexpr int kNumberOverflow = 406;
}  // namespace

std::optional<json> parseJsonText(std::string_view text, std::string& why, JsonFault* fault) {
    // The parser itself does not recurse, but copying, comparing and printing a document do.
    if (auto at = tooDeepAt(text)) {
        why = textPosition(text, *at) + ": arrays and objects nest deeper than " +
              std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    json doc;
    Builder builder(doc);
    json::sax_parse(text.begin(), text.end(), &builder);
    if (!builder.failed()) return doc;
    // position() is where the reader stopped, counted from 1.
    const std::size_t at = builder.position() > 0 ? builder.position() - 1 : 0;
    const std::string position = textPosition(text, at);
    std::string what = builder.what();
    JsonFault found;
    found.position = position;
    found.where = builder.steps();
    if (builder.id() == kNumberOverflow) {
        // The number is read whole before it is refused, so the place is where it ends.
        const std::string& token = builder.token();
        const std::size_t start = at >= token.size() ? at + 1 - token.size() : 0;
        found.position = textPosition(text, start);
        found.numberTooLarge = true;
        found.number = escapeInvalidUtf8(token.size() > 40 ? token.substr(0, 40) + "..." : token);
        what = "the number " + found.number + " is too large";
    } else if (auto column = what.find(" column "); column != std::string::npos) {
        // The library's text repeats a position of its own; keep only the reason.
        if (auto colon = what.find(": ", column); colon != std::string::npos)
            what = what.substr(colon + 2);
    } else if (auto bracket = what.find("] "); bracket != std::string::npos) {
        what = what.substr(bracket + 2);
    }
    why = found.position + ": " + escapeInvalidUtf8(what);
    if (fault) *fault = std::move(found);
    return std::nullopt;
}

std::string jsonPathText(const std::vector<JsonStep>& where, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < where.size(); ++i) {
        const auto& step = where[i];
        if (step.inObject) {
            if (!out.empty()) out += '.';
            out += step.key;
        } else {
            out += "[" + std::to_string(step.index) + "]";
        }
    }
    return out;
}

std::string escapeInvalidUtf8(std::string_view text) {
    auto continuation = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        if (i >= text.size()) return false;
        const auto c = static_cast<unsigned char>(text[i]);
        return c >= lo && c <= hi;
    };
    // How many bytes of well-formed UTF-8 start at i; 0 when the byte there starts none.
    auto wellFormed = [&](std::size_t i) -> std::size_t {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) return 1;
        if (c >= 0xC2 && c <= 0xDF) return continuation(i + 1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
            return continuation(i + 1, lo, hi) && continuation(i + 2) ? 3 : 0;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
            const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
            return continuation(i + 1, lo, hi) && continuation(i + 2) && continuation(i + 3) ? 4
                                                                                             : 0;
        }
        return 0;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = wellFormed(i)) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        static const char kHex[] = "0123456789ABCDEF";
        const auto c = static_cast<unsigned char>(text[i]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        ++i;
    }
    return out;
}

}  // namespace engine
