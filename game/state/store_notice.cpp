/*
 * Turns the store's state into a message and opens the notice window when that message changes.
 * message joins up to two parts: where an unreadable save was put, then one reason why progress is
 * not kept. update compares the result with m_shown, which Close leaves alone, so a closed notice
 * stays closed until the text differs or has been empty in between.
 */
#include "game/state/store_notice.hpp"

#include "engine/text/line_break.hpp"
#include "engine/text/text_layout.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/widgets.hpp"

namespace game {

namespace {
// The path on a line of its own where the text puts it; too wide for the notice's box at its
// size, it keeps its start and its end (the file's own name) with an ellipsis between.
std::string withPath(std::string text, std::string path, const engine::text::Measure& measure,
                     float width, int fontSize) {
    // Only the first mark is replaced; a text without one is returned as it is, with no path
    // added.
    const std::string mark = "{path}";
    const auto at = text.find(mark);
    if (at == std::string::npos) return text;
    // Shortening works on whole code points, so a cut cannot split a multi-byte UTF-8 character.
    std::u32string p = engine::text::decodeUtf8(path);
    // A width of 0 means the box is not known, and the path is then left whole.
    if (width > 0 && measure(p, fontSize, false) > width) {
        const std::u32string ellipsis = U"\u2026";
        // The file's name whole, and as much of the folders before it as fits; only a name
        // too long by itself loses its own middle too.
        const auto slash = p.find_last_of(U"/\\");
        // The tail includes the last separator: 20 characters with the slash at 12 give a tail of
        // 8 and a head of 12. Without a separator the path is split in the middle.
        std::size_t tail = slash == std::u32string::npos ? p.size() / 2 : p.size() - slash;
        std::size_t head = p.size() - tail;
        auto shortened = [&] { return p.substr(0, head) + ellipsis + p.substr(p.size() - tail); };
        // Stops at two remaining characters even if they are still too wide, so the loop ends for
        // any width.
        while (head + tail > 2 && measure(shortened(), fontSize, false) > width) {
            // From head 12 and tail 8, the head first shrinks to 4, then the tail to 4, and after
            // that they lose one character in turn, the head first.
            if (head > 4 || tail <= head)
                --head;
            else
                --tail;
        }
        path = engine::text::encodeUtf8(shortened());
    }
    std::string out = text.substr(0, at);
    // A line break is added only where the text has none beside the mark, so a mark already on its
    // own line gains no blank lines.
    if (at > 0 && text[at - 1] != '\n') out += '\n';
    out += path;
    const std::string after = text.substr(at + mark.size());
    if (!after.empty() && after.front() != '\n') out += '\n';
    return out + after;
}
}  // namespace

std::string StoreNotice::message() const {
    auto& store = engine().store();
    const auto health = store.health();
    const std::string& language = engine().system().language;
    std::string text;
    if (!health.setAside.empty()) {
        // These stand in when the message object or its Text is missing; the width of 0 makes
        // withPath skip the shortening.
        float width = 0;
        int fontSize = 40;
        if (auto* message = Message.get()) {
            width = engine().canvasRect(*message).w;
            if (auto* t = message->getComponent<engine::Text>()) fontSize = t->fontSize;
        }
        text = withPath(engine::inLanguage(language, SetAsideText, SetAsideJapaneseText,
                                           SetAsideKoreanText, SetAsideChineseText),
                        health.setAside.string(),
                        engine::text::fontMeasure(engine::text::faceGroupFor(language)), width,
                        fontSize);
    }
    // Another copy of the game is the more exact reason, so it is tried first and excludes the
    // general one. Without an English text for it, the general text is still used if the store is
    // not keeping progress.
    if (store.otherCopy() && !OtherWindowText.empty()) {
        if (!text.empty()) text += "\n";
        text += engine::inLanguage(language, OtherWindowText, OtherWindowJapaneseText,
                                   OtherWindowKoreanText, OtherWindowChineseText);
    } else if (!store.keeping()) {
        if (!text.empty()) text += "\n";
        text += engine::inLanguage(language, NotKeptText, NotKeptJapaneseText, NotKeptKoreanText,
                                   NotKeptChineseText);
    }
    return text;
}

void StoreNotice::show(const std::string& text) {
    // Remembered before the window is looked up, so update does not call this again for the same
    // text even when there is no window to open.
    m_shown = text;
    if (auto* message = Message.get())
        if (auto* t = message->getComponent<engine::Text>()) t->text = text;
    if (auto* window = Window.get()) window->setActive(true);
}

void StoreNotice::start() {
    if (auto* window = Window.get()) window->setActive(false);
    // m_shown is still empty in a new component, so a problem that already exists is shown at once
    // and not only at the next update.
    update();
}

void StoreNotice::update() {
    const std::string text = message();
    if (text.empty()) {
        // Kept again: a later problem is told anew.
        m_shown.clear();
        return;
    }
    if (text != m_shown) show(text);
}

void StoreNotice::Close() {
    if (auto* window = Window.get()) window->setActive(false);
}

void StoreNotice::describe(engine::ClassBuilder<StoreNotice>& c) {
    c.field("Window", &StoreNotice::Window)
        .field("Message", &StoreNotice::Message)
        .field("NotKeptText", &StoreNotice::NotKeptText)
        .field("NotKeptJapaneseText", &StoreNotice::NotKeptJapaneseText)
        .field("NotKeptKoreanText", &StoreNotice::NotKeptKoreanText)
        .field("NotKeptChineseText", &StoreNotice::NotKeptChineseText)
        .field("SetAsideText", &StoreNotice::SetAsideText)
        .field("SetAsideJapaneseText", &StoreNotice::SetAsideJapaneseText)
        .field("SetAsideKoreanText", &StoreNotice::SetAsideKoreanText)
        .field("SetAsideChineseText", &StoreNotice::SetAsideChineseText)
        .field("OtherWindowText", &StoreNotice::OtherWindowText)
        .field("OtherWindowJapaneseText", &StoreNotice::OtherWindowJapaneseText)
        .field("OtherWindowKoreanText", &StoreNotice::OtherWindowKoreanText)
        .field("OtherWindowChineseText", &StoreNotice::OtherWindowChineseText)
        .op("Close", &StoreNotice::Close);
}

}  // namespace game
