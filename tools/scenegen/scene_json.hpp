#pragma once
#include <string>
#include "tools/common/map_json.hpp"

#include <nlohmann/json.hpp>

namespace scenegen {

using nlohmann::json;

// Pieces of the engine's scene format: objects with a centre position relative to their parent,
// a size, and components.
json object(const std::string& name, double x, double y, double w, double h);
json& addChild(json& parent, json child);
json& addComponent(json& obj, json component);

json image(const std::string& picture, bool raycastTarget = false);
json colourImage(double r, double g, double b, double a, bool raycastTarget);
json button(json onClick);
json text(const std::string& s, int fontSize, const std::string& align = "center",
          bool bold = false);
// The TextLocalizer that puts a text object's words in the player's language (the English
// words are the Text's own).
json textLocalizer(const std::string& ja, const std::string& ko, const std::string& zh);
// A binding of a button to an operation: {"target": ..., "op": "Class.Operation"}.
json binding(const std::string& target, const std::string& classAndOp);

// A rectangle given as [x, y, w, h] with its origin at the top left of a box of boxW x boxH,
// turned into an object centred relative to that box's centre.
json objectInBox(const std::string& name, const double rect[4], double boxW, double boxH);

using tools::mapjson::member;
using tools::mapjson::readRect;

}  // namespace scenegen
