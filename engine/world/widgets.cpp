/*
 * Draws the UI widgets, passes on their changes and plays sound for game objects. The draw methods
 * copy the item they are given, alter what differs and append it to the list, with text and
 * picture paths passed as pointers into the component, so the list must be used before those
 * change or go. Dropdown and Slider clamp a new value, then refresh what is shown, and only then
 * tell others. Scene values for the slider and the audio source take effect in awake().
 */
#include "engine/world/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/drawing/draw.hpp"
#include "engine/world/engine.hpp"

namespace engine {

namespace {
// A plain panel of one colour over part of the widget.
void panel(const DrawItem& base, DrawList& list, RectF rect, Color color) {
    DrawItem item = base;
    item.kind = DrawItem::Kind::Picture;
    item.path = nullptr;
    item.rect = rect;
    item.color = color;
    item.preserveAspect = false;
    list.items.push_back(item);
}
}  // namespace

void Image::describe(ClassBuilder<Image>& c) {
    c.field("picture", &Image::picture)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("preserveAspect", &Image::preserveAspect);
}

void Image::draw(DrawList& list, const DrawItem& at, float) const {
    // A transparent colour alone does not skip the image: with a picture set, the item is still
    // listed.
    if (picture->empty() && color->a <= 0) return;
    DrawItem item = at;
    item.kind = DrawItem::Kind::Picture;
    item.path = &picture->path;
    item.color = color;
    item.preserveAspect = preserveAspect;
    list.items.push_back(item);
}

void Text::draw(DrawList& list, const DrawItem& at, float scale) const {
    if (text->empty()) return;
    DrawItem item = at;
    item.kind = DrawItem::Kind::Text;
    item.text = &text.get();
    // The size follows the scale and is rounded to a whole number: 40 at a scale of 1.5 gives 60.
    item.fontSize = static_cast<int>(std::lround(fontSize * scale));
    item.color = color;
    item.bold = bold;
    // Any word other than left or right counts as centred.
    item.align = align.get() == "left" ? 0 : align.get() == "right" ? 2 : 1;
    list.items.push_back(item);
}

void Text::describe(ClassBuilder<Text>& c) {
    c.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("bold", &Text::bold);
}

void Button::click() {
    // Copied: an operation may change the button's bindings' owners (a scene change).
    auto bindings = onClick;
    for (auto& b : bindings)
        b.invoke();
}

void Button::draw(DrawList& list, const DrawItem& base, float) const {
    if (!selected) return;
    const RectF& r = base.rect;
    // A deep gold: 3:1 or more against the cream windows the switches lie on.
    const Color gold{0.62f, 0.42f, 0.05f, 1};
    // The ring is 7% of the height but at least 6 thick: a height of 200 gives 14, a height of 60
    // would give 4.2 and gets 6.
    const float k = std::max(6.f, r.h * 0.07f);
    panel(base, list, {r.x, r.y, r.w, k}, gold);
    panel(base, list, {r.x, r.y + r.h - k, r.w, k}, gold);
    panel(base, list, {r.x, r.y, k, r.h}, gold);
    panel(base, list, {r.x + r.w - k, r.y, k, r.h}, gold);
    // A lit lamp at the left end: the side in force.
    const float d = r.h * 0.3f;
    panel(base, list, {r.x + r.h * 0.35f, r.y + (r.h - d) / 2, d, d}, gold);
}

void Button::describe(ClassBuilder<Button>& c) {
    c.field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable)
        .field("selected", &Button::selected);
}

// The chosen index and the caption stay as they were, so a refilled list shows the option at the
// same position once addOptions() refreshes it.
void Dropdown::clearOptions() {
    m_options.clear();
}

void Dropdown::addOptions(std::vector<DropdownOption> options) {
    for (auto& o : options)
        m_options.push_back(std::move(o));
    refreshShownValue();
}

// An index without an option, as in an empty list, blanks the caption and its picture. Either
// reference may be unset, and nobody is told of a change here.
void Dropdown::refreshShownValue() {
    const DropdownOption* shown = m_value >= 0 && m_value < static_cast<int>(m_options.size())
                                      ? &m_options[m_value]
                                      : nullptr;
    if (auto* caption = captionText.get()) caption->text = shown ? shown->text : "";
    if (auto* image = captionImage.get()) image->picture = shown ? shown->picture : Picture{};
}

void Dropdown::setValue(int index) {
    // With no options the upper bound below would be -1, under the lower bound, which std::clamp
    // does not allow.
    if (m_options.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(m_options.size()) - 1);
    // Compared after clamping: with three options, 7 becomes 2, and if 2 is already chosen nobody
    // hears of it.
    if (index == m_value) return;
    m_value = index;
    refreshShownValue();
    // Copied so that a listener may add another one without upsetting this loop. Listeners whose
    // owner is gone are skipped.
    auto listeners = m_listeners;
    for (auto& [owner, listener] : listeners)
        if (owner) listener(index);
    onValueChanged.invokeWith(index);
}

void Dropdown::addListener(Ref<Component> owner, std::function<void(int)> listener) {
    m_listeners.emplace_back(std::move(owner), std::move(listener));
}

void Dropdown::describe(ClassBuilder<Dropdown>& c) {
    c.field("captionText", &Dropdown::captionText)
        .field("captionImage", &Dropdown::captionImage)
        .binding("onValueChanged", &Dropdown::onValueChanged, ArgKind::Int);
}

// Takes the scene's value without telling the binding. The minimum must not exceed the maximum,
// here and in setValue(), as std::clamp requires.
void Slider::awake() {
    m_value = std::clamp(initialValue, minValue.get(), maxValue.get());
    noteDrawnChange();
}

void Slider::setValue(float value) {
    value = std::clamp(value, minValue.get(), maxValue.get());
    if (value == m_value) return;
    m_value = value;
    // m_value is a plain float, unlike the Drawn fields, so its change has to be reported by hand.
    noteDrawnChange();
    onValueChanged.invokeWith(value);
}

void Slider::draw(DrawList& list, const DrawItem& base, float) const {
    const RectF& r = base.rect;
    const float span = maxValue - minValue;
    // A range of no width counts as empty instead of dividing by zero.
    const float t = span > 0 ? std::clamp((m_value - minValue) / span, 0.f, 1.f) : 0.f;
    if (showValue) {
        // The level in dark letters just above the track, centred on it.
        m_label = valueLabel();
        DrawItem label = base;
        label.kind = DrawItem::Kind::Text;
        label.path = nullptr;
        // The item keeps only a pointer, so the label lives in a member; a local string would be
        // gone before the list is drawn.
        label.text = &m_label;
        label.rect = {r.x, r.y - r.h * 0.55f, r.w, r.h * 0.5f};
        label.fontSize = std::max(36, static_cast<int>(std::lround(r.h * 0.36f)));
        label.color = {0.1f, 0.1f, 0.12f, 1};
        label.bold = true;
        label.align = 1;
        list.items.push_back(label);
    }
    const float trackH = r.h * 0.22f, cy = r.y + r.h / 2;
    panel(base, list, {r.x, cy - trackH / 2, r.w, trackH}, {0.16f, 0.2f, 0.24f, 1});
    if (t > 0) panel(base, list, {r.x, cy - trackH / 2, r.w * t, trackH}, {0.08f, 0.4f, 0.6f, 1});
    // The handle's centre is where a finger puts the value.
    const float handleW = std::min(r.h * 0.55f, r.w / 4), handleH = r.h * 0.9f;
    // At either end of the range half the handle reaches past the rect, because its centre, not
    // its edge, marks the value.
    const float hx = r.x + r.w * t - handleW / 2, hy = cy - handleH / 2;
    panel(base, list, {hx, hy, handleW, handleH}, {0.1f, 0.12f, 0.15f, 1});
    panel(base, list, {hx + 5, hy + 5, handleW - 10, handleH - 10}, {0.97f, 0.95f, 0.88f, 1});
}

// The percentage is the place within the range, not the value itself: 3 in a range from 2 to 4
// reads "50%".
std::string Slider::valueLabel() const {
    const float span = maxValue - minValue;
    const float t = span > 0 ? std::clamp((m_value - minValue) / span, 0.f, 1.f) : 0.f;
    return std::to_string(static_cast<int>(std::lround(t * 100))) + "%";
}

void Slider::describe(ClassBuilder<Slider>& c) {
    c.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::initialValue)
        .field("showValue", &Slider::showValue)
        .binding("onValueChanged", &Slider::onValueChanged, ArgKind::Float);
}

void AudioSource::awake() {
    // Set before playing, since play() starts the voice at m_volume.
    m_volume = initialVolume;
    if (playOnAwake) play();
}

void AudioSource::onDestroy() {
    if (m_voice) engine().platform().audio().stop(m_voice);
    m_voice = 0;
}

// Reaches the voice that is playing now and is kept for later plays and one-shots.
void AudioSource::setVolume(float volume) {
    m_volume = std::clamp(volume, 0.f, 1.f);
    if (m_voice) engine().platform().audio().setVolume(m_voice, m_volume);
    auto& trace = engine().trace();
    if (trace.enabled())
        trace.emit("audio",
                   {{"object", gameObject().name()}, {"op", "volume"}, {"value", m_volume}});
}

void AudioSource::play() {
    auto& audio = engine().platform().audio();
    // The old voice is stopped first, as its number is about to be overwritten and nothing else
    // here could stop it. An empty clip leaves the source silent with voice 0, which stands for
    // none.
    if (m_voice) audio.stop(m_voice);
    m_voice = clip.empty() ? 0 : audio.play(clip, loop, m_volume);
    auto& trace = engine().trace();
    if (trace.enabled()) trace.emit("audio", {{"object", gameObject().name()}, {"op", "play"}});
}

void AudioSource::stop() {
    if (m_voice) engine().platform().audio().stop(m_voice);
    m_voice = 0;
    auto& trace = engine().trace();
    if (trace.enabled()) trace.emit("audio", {{"object", gameObject().name()}, {"op", "stop"}});
}

// No voice number is kept, so stop() and later volume changes on this source do not reach the
// sound. It starts at the source's current volume.
void AudioSource::playOneShot(const AudioClip& oneShot) {
    if (!oneShot.empty()) engine().platform().audio().playOnce(oneShot, m_volume);
}

bool AudioSource::isPlaying() const {
    // m_voice stays set after a clip runs out, so the audio backend has the last word.
    return m_voice && engine().platform().audio().isPlaying(m_voice);
}

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::initialVolume);
}

void registerWidgets(Registry& registry) {
    registry.add<Image>();
    registry.add<Text>();
    registry.add<Button>();
    registry.add<Dropdown>();
    registry.add<Slider>();
    registry.add<AudioSource>();
}

}  // namespace engine
