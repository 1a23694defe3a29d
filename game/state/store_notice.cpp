#include "game/state/store_notice.hpp"

#include "engine/engine.hpp"
#include "engine/widgets.hpp"

namespace game {

namespace {
std::string withPath(std::string text, const std::string& path) {
    const std::string mark = "{path}";
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), path);
    return text;
}
}  // namespace

std::string StoreNotice::message() const {
    auto& store = engine().store();
    const auto health = store.health();
    const std::string& language = engine().system().language;
    std::string text;
    if (!health.setAside.empty())
        text = withPath(engine::inLanguage(language, SetAsideText, SetAsideJapaneseText,
                                           SetAsideKoreanText, SetAsideChineseText),
                        health.setAside.string());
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
    m_shown = text;
    if (auto* message = Message.get())
        if (auto* t = message->getComponent<engine::Text>()) t->text = text;
    if (auto* window = Window.get()) window->setActive(true);
}

void StoreNotice::start() {
    if (auto* window = Window.get()) window->setActive(false);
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
