#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// How a texture made by code keeps its pixels: with an alpha channel (new pixels transparent
// black), or colour only, where every pixel is opaque (new pixels black) whatever alpha it is
// given.
enum class TextureFormat : std::uint8_t { Rgba32, Rgb24 };

// A picture made by code at run time (the fade's black).
class Texture final {
  public:
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba32)
        : m_width(width),
          m_height(height),
          m_format(format),
          m_rgba(static_cast<std::size_t>(width) * height,
                 format == TextureFormat::Rgb24 ? 0x000000ffu : 0u) {}
    int width() const { return m_width; }
    int height() const { return m_height; }
    TextureFormat format() const { return m_format; }
    void setPixel(int x, int y, Color c);
    // Makes the pixel changes visible to the backends.
    void apply() { ++m_version; }
    std::uint64_t version() const { return m_version; }
    const std::vector<std::uint32_t>& rgba() const { return m_rgba; }

  private:
    int m_width, m_height;
    TextureFormat m_format;
    std::vector<std::uint32_t> m_rgba;  // 0xRRGGBBAA
    std::uint64_t m_version = 0;
};

// One thing to draw in a frame, in order; later items cover earlier ones. UI items are on the
// canvas; items of the immediate-mode pass are in screen pixels. The pointers are raw: they
// point into the components and objects that listed the item, and hold only until the engine's
// next tick() or render() (which may destroy or change them). A backend that keeps anything
// past that copies it (the path, the text), never the pointer.
struct DrawItem {
    enum class Kind : std::uint8_t { Picture, Text, Texture };
    Kind kind = Kind::Picture;
    bool screenSpace = false;
    RectF rect;
    float rotation = 0;
    Color color;
    const std::string* path = nullptr;  // Picture
    const std::string* text = nullptr;  // Text
    int fontSize = 0;
    int align = 1;  // 0 left, 1 centre, 2 right
    bool bold = false;
    bool preserveAspect = false;
    const Texture* texture = nullptr;  // Texture
    const void* object = nullptr;      // the GameObject it came from
};

struct DrawList {
    std::vector<DrawItem> items;
    void clear() { items.clear(); }
};

// What the UI shows changes only through the objects' setters and the drawn fields of the
// widgets, and each such change counts here. An engine keeps the list of its UI's items from
// one frame to the next and lists its tree again only after a change: a change anywhere in the
// process marks every engine's list (one more listing, never a stale frame).
void noteDrawnChange();
std::uint64_t drawnChanges();

template <class T>
class Drawn;
template <class T>
inline constexpr bool kIsDrawn = false;
template <class T>
inline constexpr bool kIsDrawn<Drawn<T>> = true;
template <class T, class U>
concept ComparesWith = !kIsDrawn<U> && requires(const T& t, const U& u) {
    t == u;
};

// A widget's field that its drawing shows: it reads as the plain value, and an assignment that
// changes the value marks the kept draw lists. There is no other way to write it, so no change
// to what is drawn goes unmarked.
template <class T>
class Drawn {
  public:
    Drawn() = default;
    Drawn(T value) : m_value(std::move(value)) {}  // NOLINT: reads as the plain value
    Drawn(const Drawn&) = default;
    Drawn& operator=(const Drawn& other) { return *this = other.m_value; }
    Drawn& operator=(T value) {
        if (!(m_value == value)) {
            m_value = std::move(value);
            noteDrawnChange();
        }
        return *this;
    }
    operator const T&() const { return m_value; }  // NOLINT: reads as the plain value
    const T& get() const { return m_value; }
    const T* operator->() const { return &m_value; }
    // For the scene loader's field setters only: the change is marked whatever they write.
    T& edit() {
        noteDrawnChange();
        return m_value;
    }

    friend bool operator==(const Drawn& a, const Drawn& b) { return a.m_value == b.m_value; }
    template <class U>
    requires ComparesWith<T, U>
    friend bool operator==(const Drawn& a, const U& b) { return a.m_value == b; }
    friend std::ostream& operator<<(std::ostream& out, const Drawn& d) requires
        requires(std::ostream& o, const T& t) {
        o << t;
    }
    { return out << d.m_value; }

  private:
    T m_value{};
};

// The immediate-mode drawing pass: components draw here in screen pixels, above the UI.
class Gui final {
  public:
    Gui(DrawList& list, float screenWidth, float screenHeight)
        : m_list(list), m_width(screenWidth), m_height(screenHeight) {}
    float screenWidth() const { return m_width; }
    float screenHeight() const { return m_height; }
    void setColor(Color color) { m_color = color; }
    // Draws the texture stretched over the rectangle, tinted with the drawing colour.
    void drawTexture(const RectF& rect, const Texture& texture);

  private:
    DrawList& m_list;
    float m_width, m_height;
    Color m_color;
};

}  // namespace engine
