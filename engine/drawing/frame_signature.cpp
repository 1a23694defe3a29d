/*
 * Folds draw lists, items and plain numbers into one running 64-bit hash, so that order counts as
 * well as content.
 */
#include "engine/drawing/frame_signature.hpp"

#include <string>

namespace engine {

void FrameSignature::bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // FNV-1a: the byte goes in before the multiplication, which wraps modulo 2^64.
        m_hash ^= p[i];
        m_hash *= 1099511628211ull;
    }
}

void FrameSignature::add(std::uint64_t value) {
    bytes(&value, sizeof value);
}

void FrameSignature::add(const DrawList& list) {
    add(list.items.size());
    for (const DrawItem& item : list.items)
        add(item);
}

void FrameSignature::add(const DrawItem& item) {
    const float numbers[] = {item.rect.x,  item.rect.y,  item.rect.w,  item.rect.h, item.rotation,
                             item.color.r, item.color.g, item.color.b, item.color.a};
    // Hashed from chosen fields, since the item itself also holds addresses, which may differ
    // between equal pictures.
    bytes(numbers, sizeof numbers);
    const int flags[] = {
        static_cast<int>(item.kind), item.screenSpace, item.fontSize, item.align, item.bold,
        item.preserveAspect};
    bytes(flags, sizeof flags);
    // Contents, not addresses: the same text may move to another string.
    if (item.path) {
        // The length goes first, so a path "ab" followed by a text "c" feeds other bytes than "a"
        // and "bc".
        add(item.path->size());
        bytes(item.path->data(), item.path->size());
    }
    if (item.text) {
        add(item.text->size());
        bytes(item.text->data(), item.text->size());
    }
    if (item.texture) {
        const auto& pixels = item.texture->rgba();
        // The width tells a 2 x 8 texture from a 4 x 4 one with the same pixels.
        add(static_cast<std::uint64_t>(item.texture->width()));
        bytes(pixels.data(), pixels.size() * sizeof(pixels[0]));
    }
}

}  // namespace engine
