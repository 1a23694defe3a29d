#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/drawing/draw.hpp"
#include "engine/world/registry.hpp"

namespace engine {

// The engine's UI widgets and its audio source: components like the game's own, set from
// the same scene data, so the game's code reaches them through their object.

class Image final : public Component {
  public:
    static constexpr const char* kClassName = "Image";
    static void describe(ClassBuilder<Image>& c);

    Drawn<Picture> picture;
    Drawn<Color> color;
    // Takes taps: a tap on it stops here (an opaque window shields what lies behind it).
    bool raycastTarget = false;
    // Keep the picture's proportions inside the rect.
    Drawn<bool> preserveAspect = false;

    void draw(DrawList& list, const DrawItem& at, float scale) const override;
};

enum class TextAlign { Left, Center, Right };

class Text final : public Component {
  public:
    static constexpr const char* kClassName = "Text";
    static void describe(ClassBuilder<Text>& c);

    Drawn<std::string> text;
    Drawn<int> fontSize = 40;
    Drawn<Color> color = Color{0, 0, 0, 1};
    Drawn<std::string> align = std::string("center");  // left, center, right
    Drawn<bool> bold = false;

    void draw(DrawList& list, const DrawItem& at, float scale) const override;
};

class Button final : public Component {
  public:
    static constexpr const char* kClassName = "Button";
    static void describe(ClassBuilder<Button>& c);

    // What a tap does: each binding in order.
    std::vector<Binding> onClick;
    bool interactable = true;
    // One side of a switch that is in force (music on, say): drawn with a ring and a mark, so
    // the player sees which side holds.
    Drawn<bool> selected = false;
    void click();
    // What it adds over its object's pictures; `base` carries the object's rect and turn.
    void draw(DrawList& list, const DrawItem& base, float scale) const override;
};

struct DropdownOption {
    std::string text;
    Picture picture;
};

class Dropdown final : public Component {
  public:
    static constexpr const char* kClassName = "Dropdown";
    static void describe(ClassBuilder<Dropdown>& c);

    Ref<Text> captionText;    // shows the chosen option's text
    Ref<Image> captionImage;  // shows the chosen option's picture
    Binding onValueChanged;   // bound in the scene, gets the new index
    // The option to point the player to, set by code (the country list's own region): an open
    // list shows it in sight, with a mark, while the player has chosen nothing else. -1: none.
    int marked = -1;

    const std::vector<DropdownOption>& options() const { return m_options; }
    void clearOptions();
    void addOptions(std::vector<DropdownOption> options);
    int value() const { return m_value; }
    // Chooses an option; when the index changes, the caption follows and the listeners and the
    // binding hear of it, in that order.
    void setValue(int index);
    // Code's own listeners; they live as long as the component behind them.
    void addListener(Ref<Component> owner, std::function<void(int)> listener);

  private:
    void refreshShownValue();
    std::vector<DropdownOption> m_options;
    int m_value = 0;
    std::vector<std::pair<Ref<Component>, std::function<void(int)>>> m_listeners;
};

class Slider final : public Component {
  public:
    static constexpr const char* kClassName = "Slider";
    static void describe(ClassBuilder<Slider>& c);

    Drawn<float> minValue = 0.f;
    Drawn<float> maxValue = 1.f;
    // Whether it writes its level above the track, as a whole percentage of its range.
    Drawn<bool> showValue = false;
    Binding onValueChanged;  // gets the new value

    float value() const { return m_value; }
    // Clamps to the range; a change tells the binding.
    void setValue(float value);
    // A track across its rect, filled up to the value, and a handle at the value.
    void draw(DrawList& list, const DrawItem& base, float scale) const override;
    void awake() override;

    float initialValue = 1;  // the value the scene gives
    // The level as it is written: "70%".
    std::string valueLabel() const;

  private:
    float m_value = 1;
    mutable std::string m_label;  // what the last drawing wrote
};

class AudioSource final : public Component {
  public:
    static constexpr const char* kClassName = "AudioSource";
    static void describe(ClassBuilder<AudioSource>& c);

    AudioClip clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return m_volume; }
    void setVolume(float volume);
    void play();
    void stop();
    // Plays a clip over whatever this source plays, leaving the source's own clip alone.
    void playOneShot(const AudioClip& clip);
    bool isPlaying() const;

    void awake() override;
    void onDestroy() override;

    float initialVolume = 1;  // the volume the scene gives

  private:
    float m_volume = 1;
    int m_voice = 0;
};

class Registry;
void registerWidgets(Registry& registry);

}  // namespace engine
