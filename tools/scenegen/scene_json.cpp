/*
 * Small builders for the scene's JSON: objects with a name, position and size, the components they
 * carry and the children beneath them. Callers make an object, append to it through addComponent
 * and addChild, which create the lists on first use, and then move it into its parent or the
 * scene.
 */
#include "tools/scenegen/scene_json.hpp"

namespace scenegen {

json object(const std::string& name, double x, double y, double w, double h) {
    return json{{"name", name}, {"position", {x, y}}, {"size", {w, h}}};
}

// The returned reference points into the parent's list, so adding another child to the same parent
// may invalidate it.
json& addChild(json& parent, json child) {
    if (!parent.contains("children")) parent["children"] = json::array();
    parent["children"].push_back(std::move(child));
    return parent["children"].back();
}

json& addComponent(json& obj, json component) {
    if (!obj.contains("components")) obj["components"] = json::array();
    obj["components"].push_back(std::move(component));
    return obj["components"].back();
}

// The raycastTarget key is written only when true; colourImage does the same.
json image(const std::string& picture, bool raycastTarget) {
    json c{{"type", "Image"}, {"picture", picture}};
    if (raycastTarget) c["raycastTarget"] = true;
    return c;
}

json colourImage(double r, double g, double b, double a, bool raycastTarget) {
    json c{{"type", "Image"}, {"color", {r, g, b, a}}};
    if (raycastTarget) c["raycastTarget"] = true;
    return c;
}

json button(json onClick) {
    return json{{"type", "Button"}, {"onClick", std::move(onClick)}};
}

json text(const std::string& s, int fontSize, const std::string& align, bool bold) {
    json c{{"type", "Text"}, {"text", s}, {"fontSize", fontSize}, {"color", {0.1, 0.1, 0.12, 1}}};
    // Centre alignment and normal weight are left out of the output as defaults.
    if (align != "center") c["align"] = align;
    if (bold) c["bold"] = true;
    return c;
}

json textLocalizer(const std::string& ja, const std::string& ko, const std::string& zh) {
    return json{{"type", "TextLocalizer"}, {"JapaneseText", ja},  {"JapaneseFontSize", 0},
                {"koreanText", ko},        {"koreanFontSize", 0}, {"ChineseText", zh},
                {"ChineseFontSize", 0}};
}

json binding(const std::string& target, const std::string& classAndOp) {
    return json{{"target", target}, {"op", classAndOp}};
}

// Turns a rectangle measured from the box's corner into a position measured between centres,
// without flipping either axis. In a 1080 by 1920 box, {0, 0, 200, 100} gives x = 0 + 100 - 540 =
// -440 and y = 0 + 50 - 960 = -910.
json objectInBox(const std::string& name, const double rect[4], double boxW, double boxH) {
    return object(name, rect[0] + rect[2] / 2 - boxW / 2, rect[1] + rect[3] / 2 - boxH / 2, rect[2],
                  rect[3]);
}

}  // namespace scenegen
