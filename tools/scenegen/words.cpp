/*
 * Turns the captions and writing of a room map into JSON scene objects whose text carries English,
 * Japanese, Korean and Chinese. Each text goes through a lookup in the map's word list, gets a
 * size and a box, and is hung under the cell or parent the caller passes in. Captions that depend
 * on flags also register their object name and condition, and these gather in the RoomWords
 * instance until statesObject() writes them out as one component. That call therefore belongs
 * after the captions and any direct follow() calls. Problems with the map's content go to the
 * caller's error list, and work continues with the next item.
 */
#include "tools/scenegen/words.hpp"

#include <algorithm>
#include <cmath>

#include "tools/scenegen/room_scene.hpp"
#include "tools/scenegen/scene_json.hpp"

namespace scenegen {

namespace {

using tools::mapjson::isWords;
using tools::mapjson::number;
using tools::mapjson::textOf;

// Captions at 36 canvas pixels, one or two lines in the band; writing no smaller than 36, the
// 12 CSS pixels a text needs to be read on the smallest phone, 360 pixels wide.
constexpr int kCaptionSize = 36;
constexpr double kOneLineBand = 58;
// A band of two or three lines: the lines 1.25 ems apart and a margin.
double bandFor(int lines) {
    // Two lines give 2 * 36 * 1.25 + 12 = 102 canvas pixels, three give 147.
    return lines <= 1 ? kOneLineBand : lines * kCaptionSize * 1.25 + 12;
}

// A generous guess of how wide a text is set at `size` pixels: wide (CJK, Hangul) characters a
// full em, the rest a little over half. The engine shrinks what does not fit; the text layout
// test holds every caption to its box.
double guessWidth(const std::string& text, double size) {
    double em = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The UTF-8 lead byte tells how many bytes to step over, so a character counts once.
        // Two-byte characters, such as accented Latin letters, count as narrow; those of three or
        // four bytes count as a full em.
        std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        em += len >= 3 ? 1.0 : 0.58;
        i += len;
    }
    return em * size;
}
// The floor for the font size of prop texts and labels, in canvas pixels.
constexpr int kLeast = 36;

// Accepts only "#" and six hex digits, in either case, and leaves `out` untouched on failure, so a
// caller can try a second source. "#ff8000" gives 1, about 0.502 and 0.
bool hexColour(const std::string& text, double out[3]) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned v = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        char c = text[i];
        // 16 is no hex digit's value and so marks any other character.
        unsigned d = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                     : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                     : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                            : 16u;
        if (d > 15) return false;
        v = v * 16 + d;
    }
    out[0] = ((v >> 16) & 255) / 255.0;
    out[1] = ((v >> 8) & 255) / 255.0;
    out[2] = (v & 255) / 255.0;
    return true;
}

}  // namespace

// An object is handled by calling this again for each alternative and joining the results with
// "|"; a string or list is joined with spaces. {"any": ["!125", ["78", "80"]]} becomes "!125|78
// 80".
std::string flagCondition(const json& when) {
    // {"any": [...]}: alternatives, each a flag or a list of them, one of which must hold.
    if (when.is_object()) {
        const json& any = member(when, "any");
        if (when.size() != 1 || !any.is_array() || any.empty()) return {};
        std::string out;
        for (auto& alternative : any) {
            // The written form has no brackets, so "any" may not be nested in "any".
            if (alternative.is_object()) return {};
            std::string one = flagCondition(alternative);
            // One bad alternative voids the whole condition; dropping just that one would quietly
            // change when it holds.
            if (one.empty()) return {};
            out += (out.empty() ? "" : "|") + one;
        }
        return out;
    }
    std::vector<std::string> flags;
    if (when.is_string()) {
        flags.push_back(when.get<std::string>());
    } else if (when.is_array() && !when.empty()) {
        for (auto& w : when) {
            if (!w.is_string()) return {};
            flags.push_back(w.get<std::string>());
        }
    } else {
        return {};
    }
    std::string out;
    for (const auto& f : flags) {
        // Each entry one flag, set or with "!" clear: "|" and "~" are the generator's own.
        if (f.find_first_of("|~ ") != std::string::npos || !validCondition(f)) return {};
        out += (out.empty() ? "" : " ") + f;
    }
    return out;
}

// Walks the text once, a flag or separator per round. `inAlternative` records whether a flag was
// seen since the last "|", so "|5" and "5||6" are refused; `any` does so for the whole text, so ""
// and "~" are refused too.
bool validCondition(const std::string& condition) {
    std::size_t i = 0;
    if (i < condition.size() && condition[i] == '~') ++i;
    bool any = false, inAlternative = false;
    while (i <= condition.size()) {
        if (i == condition.size() || condition[i] == '|') {
            if (i < condition.size() && !inAlternative) return false;
            inAlternative = false;
            ++i;
            continue;
        }
        if (condition[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t start = i;
        // "-" is accepted as a prefix as well as "!".
        if (condition[i] == '-' || condition[i] == '!') ++i;
        int flag = 0, digits = 0;
        while (i < condition.size() && condition[i] >= '0' && condition[i] <= '9') {
            flag = flag * 10 + (condition[i] - '0');
            ++i;
            ++digits;
        }
        // Leading zeros count as digits: "087" passes, "0087" does not, and "256" is out of range.
        if (digits == 0 || digits > 3 || flag > 255 || i == start) return false;
        // A flag must end at a space, a "|" or the end of the text, which refuses "12a" and "1!2".
        if (i < condition.size() && condition[i] != ' ' && condition[i] != '|') return false;
        any = inAlternative = true;
    }
    return any;
}

// The map and the error list are held by reference, so both must outlive this object.
RoomWords::RoomWords(const RoomMap& map, double scale, std::vector<std::string>& errors)
    : m_map(map), m_scale(scale), m_errors(errors) {}

// The English text is itself the key into the word list. A missing translation is reported, yet
// the result is still returned with that language empty, so one run can collect every gap it
// meets.
Localized RoomWords::lookUp(const std::string& en, const std::string& where) {
    Localized out{en, {}, {}, {}};
    const auto& entry = member(member(m_map.words, "words"), en);
    out.ja = textOf(entry, "ja");
    out.ko = textOf(entry, "ko");
    out.zh = textOf(entry, "zh");
    if (out.ja.empty() || out.ko.empty() || out.zh.empty())
        m_errors.push_back("words.json: \"" + en + "\" (" + where +
                           ") needs \"ja\", \"ko\" and \"zh\"");
    return out;
}

nlohmann::json RoomWords::wordsObject(const std::string& name, const double rect[4], double boxW,
                                      double boxH, const Localized& t, int fontSize,
                                      const double colour[3], bool bold, const std::string& align) {
    // Set in canvas pixels: the object undoes the viewport's scale, so its text is measured and
    // drawn at the size it is shown.
    json o = objectInBox(name, rect, boxW, boxH);
    // With a scale of 2, a rect 100 view units wide gets a size of 200 and an object scale of 0.5,
    // and so still covers 100 units in its parent.
    o["size"] = {rect[2] * m_scale, rect[3] * m_scale};
    o["scale"] = 1 / m_scale;
    json c = text(t.en, fontSize, align, bold);
    c["color"] = {colour[0], colour[1], colour[2], 1};
    addComponent(o, std::move(c));
    addComponent(o, textLocalizer(t.ja, t.ko, t.zh));
    return o;
}

// Collects the valid variants first, since the default caption's condition is built from all of
// theirs, then makes one band per variant, all in the same place.
void RoomWords::addCaptions(json& cell, const std::string& cellName, const json& entry,
                            double right) {
    struct Variant {
        std::string caption, when;
    };
    std::vector<Variant> variants;
    std::string otherwise;
    const json& list = member(entry, "captions");
    for (auto& v : list.is_array() ? list : json::array()) {
        std::string when = flagCondition(member(v, "when")), caption = textOf(v, "caption");
        if (caption.empty() || when.empty()) {
            m_errors.push_back(cellName + ": a caption variant needs \"caption\" and a \"when\"");
            continue;
        }
        // Variants on "87" and "112 !125" give the default "~87|112 !125": shown when neither
        // holds. A rejected variant adds nothing here.
        otherwise += (otherwise.empty() ? "~" : "|") + when;
        variants.push_back({caption, when});
    }
    // Placed first, the default takes the name without a number. With no variants `otherwise` is
    // empty, and the caption is not tied to any flag.
    if (std::string caption = textOf(entry, "caption"); !caption.empty())
        variants.insert(variants.begin(), {caption, otherwise});
    const double white[3] = {1, 1, 1};
    for (std::size_t i = 0; i < variants.size(); ++i) {
        std::string name = cellName + "Caption" + (i ? std::to_string(i + 1) : "");
        Localized words = lookUp(variants[i].caption, cellName + " caption");
        // One line where every language fits on one, else two, or three for the longest.
        double widest = 0;
        for (const std::string* t : {&words.en, &words.ja, &words.ko, &words.zh})
            widest = std::max(widest, guessWidth(*t, kCaptionSize));
        // The text box below is right - 40 wide; the further 20 pixels are slack for the rough
        // width guess.
        const double line = right - 60;
        // The factor 1.85 instead of 2 allows for a first line that breaks early. With `right` at
        // 720 a line is 660: 20 CJK characters guess at 720 and take two lines, 34 guess at 1224,
        // above 1221, and take three.
        const int lines = widest <= line ? 1 : widest <= 1.85 * line ? 2 : 3;
        const double height = bandFor(lines);
        const double band[4] = {0, 0, right / m_scale, height / m_scale};
        json b = objectInBox(name, band, kCell, kCell);
        addComponent(b, colourImage(0.08, 0.08, 0.1, 0.72, false));
        // Measured from the band's own corner, which is why the band's size is passed as the box
        // for the words.
        const double inner[4] = {20 / m_scale, 4 / m_scale, (right - 40) / m_scale,
                                 (height - 8) / m_scale};
        addChild(b, wordsObject(name + "Text", inner, band[2], band[3], words, kCaptionSize, white,
                                true, "center"));
        if (!variants[i].when.empty()) follow(name, variants[i].when, cellName);
        addChild(cell, std::move(b));
    }
}

void RoomWords::addPropWords(json& parent, const std::string& prefix, const json& props,
                             double boxW, double boxH, const std::string& where) {
    if (!props.is_array()) return;
    const auto& palette = member(m_map.views, "palette");
    // Tries the fill as a hex colour, then as a palette name; failing both, it sets a dark grey
    // and returns false.
    auto colourOf = [&](const json& fill, double out[3]) {
        std::string name = fill.is_string() ? fill.get<std::string>() : std::string();
        if (!hexColour(name, out) && !hexColour(textOf(palette, name.c_str()), out)) {
            out[0] = out[1] = out[2] = 0.15;
            return false;
        }
        return true;
    };
    int k = 0;
    for (auto& p : props) {
        // Counted before anything is skipped, so the number in names and errors is the prop's
        // place in the list, from 1.
        ++k;
        std::string name = prefix + "Words" + std::to_string(k);
        if (std::string words = textOf(p, "text"); isWords(words)) {
            double colour[3];
            if (!colourOf(member(p, "fill"), colour)) colour[0] = colour[1] = colour[2] = 0.15;
            // The map gives the size in view units: at a scale of 0.5 the default 80 becomes 40
            // pixels, while 60 would become 30 and is raised to 36.
            int size =
                std::max(kLeast, static_cast<int>(std::lround(number(p, "size", 80) * m_scale)));
            double r[4];
            if (!readRect(member(p, "box"), r)) {
                const json& at = member(p, "at");
                if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
                    m_errors.push_back(where + " prop " + std::to_string(k) +
                                       ": a text needs \"at\": [x, y] or \"box\": [x, y, w, h]");
                    continue;
                }
                double x = at[0].get<double>(), y = at[1].get<double>();
                // The default width is the widest that stays centred on x inside the box: x = 300
                // in a box of 1000 gives 600, from 0 to 600.
                double w = number(p, "w", 2 * std::min(x, boxW - x));
                // `size` is already in canvas pixels, hence the division back to view units.
                double h = number(p, "h", size * 1.5 / m_scale);
                r[0] = x - w / 2, r[1] = y - h / 2, r[2] = w, r[3] = h;
            }
            addChild(parent,
                     wordsObject(name, r, boxW, boxH, lookUp(words, where), size, colour, true,
                                 textOf(p, "align").empty() ? "center" : textOf(p, "align")));
        } else if (std::string label = textOf(p, "label");
                   isWords(label) && textOf(p, "kind") == "writing") {
            double r[4];
            if (!readRect(member(p, "rect"), r) && !readRect(member(p, "oval"), r)) continue;
            double fill[3], ink[3] = {0.14, 0.12, 0.1};
            // The result can be ignored: an unknown fill leaves the dark grey, which leads to
            // light ink.
            colourOf(member(p, "fill"), fill);
            // Light ink on a dark thing, dark ink on a light one.
            if (0.3 * fill[0] + 0.59 * fill[1] + 0.11 * fill[2] < 0.5)
                ink[0] = 0.98, ink[1] = 0.96, ink[2] = 0.9;
            // Three tenths of the thing's height, from 36 to 56: a height of 200 at a scale of 0.8
            // is 160 pixels and gives 48.
            int size = std::clamp(static_cast<int>(std::lround(r[3] * m_scale * 0.3)), kLeast, 56);
            // A thing too low for its text gets a taller text box, grown equally up and down so
            // the words stay centred on it. Size 36 needs 52.8 canvas pixels.
            if (double least = (size * 1.3 + 6) / m_scale; r[3] < least) {
                r[1] -= (least - r[3]) / 2;
                r[3] = least;
            }
            // The words keep a margin inside the thing they are written on.
            double margin = std::min(r[2] * 0.06, 16 / m_scale);
            r[0] += margin, r[2] -= 2 * margin;
            addChild(parent, wordsObject(name, r, boxW, boxH, lookUp(label, where), size, ink, true,
                                         "center"));
        }
    }
}

// Names and conditions are matched by position, so an invalid condition must add to neither.
void RoomWords::follow(const std::string& objectName, const std::string& condition,
                       const std::string& where) {
    if (!validCondition(condition)) {
        m_errors.push_back(where + ": \"" + condition + "\" is no flag condition");
        return;
    }
    m_followers.push_back(objectName);
    // The name was just added, so a count above one means an earlier condition is there to
    // separate from: "87;~87|112".
    if (m_followers.size() > 1) m_conditions += ";";
    m_conditions += condition;
}

// Holds what has been registered up to this call; later followers are not in the returned object.
json RoomWords::statesObject() const {
    json o{{"name", "RoomStates"}};
    addComponent(
        o, json{{"type", "FlagShown"}, {"objects", m_followers}, {"conditions", m_conditions}});
    return o;
}

}  // namespace scenegen
