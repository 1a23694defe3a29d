// The inventory bar below the room view: ten slots with their icons and selection frames, the
// button that opens the selected item's close-up, and the menu and hint buttons above the view.
#include <cstdio>

#include "tools/scenegen/room_scene.hpp"
#include "tools/scenegen/scene_json.hpp"
#include "tools/scenegen/words.hpp"

namespace scenegen {

namespace {

std::string str(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json canvasButton(const RoomMap& map, const std::string& name, const json& place,
                  const std::string& picture, const std::string& textKey, json onClick,
                  std::vector<std::string>& errors) {
    double r[4] = {0, 0, 200, 100};
    if (!readRect(member(place, "rect"), r))
        errors.push_back("inventory.json: \"" + name + "\" needs \"rect\": [x, y, w, h]");
    json b = objectInBox(name, r, kCanvasW, kCanvasH);
    addComponent(b, image(picture));
    addComponent(b, button(std::move(onClick)));
    json caption = object(name + "Text", 0, 0, r[2], r[3]);
    addLocalizedText(caption, map, textKey, 40, "center", true);
    addChild(b, std::move(caption));
    return b;
}

// A slot's icons: the item's last form's icon carrying the earlier forms' and the icons that
// follow a flag (those go into `variants`, their conditions into `conditions`).
void addSlotIcons(json& slot, const json& s, int n, const double (&r)[4], json& variants,
                  std::string& conditions, std::vector<std::string>& errors) {
    // The icon of the item's last form carries the earlier forms' icons on top of it, the
    // earliest uppermost, so hiding one shows the next form beneath.
    json icons = json::array();
    std::vector<json> shown;
    for (auto& icon : member(s, "icons").is_array() ? s["icons"] : json::array()) {
        if (!icon.contains("when")) {
            icons.push_back(icon);
            continue;
        }
        if (flagCondition(icon["when"]).empty())
            errors.push_back("inventory.json: icon \"" + str(icon, "object") +
                             "\": \"when\" needs a flag (\"87\", \"!87\") or a list of them");
        shown.push_back(icon);
    }
    if (icons.empty()) {
        errors.push_back("inventory.json: slot " + std::to_string(n) + " needs \"icons\"");
        addChild(slot, object("Item" + std::to_string(n), 0, 0, r[2], r[3]));
    } else {
        json item = object(str(icons.back(), "object"), 0, 0, r[2], r[3]);
        item["active"] = false;
        addComponent(item, image("pictures/icons/" + str(icons.back(), "object") + ".png"));
        for (std::size_t i = icons.size() - 1; i-- > 0;) {
            std::string name = str(icons[i], "object");
            json earlier = object(name, 0, 0, r[2], r[3]);
            addComponent(earlier, image("pictures/icons/" + name + ".png"));
            addChild(item, std::move(earlier));
        }
        for (const json& v : shown) {
            std::string name = str(v, "object");
            json variant = object(name, 0, 0, r[2], r[3]);
            addComponent(variant, image("pictures/icons/" + name + ".png"));
            addChild(item, std::move(variant));
            variants.push_back(name);
            conditions += (conditions.empty() ? "" : ";") + flagCondition(v["when"]);
        }
        addChild(slot, std::move(item));
    }
}

}  // namespace

void addInventory(json& objects, const RoomMap& map, std::vector<std::string>& errors) {
    // Icons that follow a flag rather than a form (the flashlight lit once its batteries are in):
    // laid over the last form's icon, shown while their condition holds.
    json variants = json::array();
    std::string conditions;
    const json slots = member(map.inventory, "slots");
    if (!slots.is_array() || slots.size() != 10)
        errors.push_back("inventory.json: needs ten \"slots\"");
    for (auto& s : slots.is_array() ? slots : json::array()) {
        double r[4];
        if (!s.is_object() || !member(s, "item").is_number_integer() ||
            !readRect(member(s, "rect"), r)) {
            errors.push_back("inventory.json: each slot needs \"item\" and \"rect\"");
            continue;
        }
        int n = s["item"].get<int>();
        char op[32];
        std::snprintf(op, sizeof op, "ItemWaku.ITEM%02dwaku", n);
        json slot = objectInBox("Slot" + std::to_string(n), r, kCanvasW, kCanvasH);
        addComponent(slot, image("pictures/ui/slot.png"));
        addComponent(slot, button(binding(kController, op)));

        addSlotIcons(slot, s, n, r, variants, conditions, errors);
        json frame = object("Waku" + std::to_string(n), 0, 0, r[2], r[3]);
        frame["active"] = false;
        addComponent(frame, image("pictures/ui/frame.png"));
        addChild(slot, std::move(frame));
        objects.push_back(std::move(slot));
    }

    if (!variants.empty()) {
        json states{{"name", "IconStates"}};
        addComponent(states, json{{"type", "FlagShown"},
                                  {"objects", std::move(variants)},
                                  {"conditions", conditions}});
        objects.push_back(std::move(states));
    }

    // One button opens whichever item is selected: each open operation acts only for its own.
    json openAll = json::array();
    for (int n = 1; n <= 10; ++n)
        openAll.push_back(binding(kController, "MoveAboutItems.OpenItem" + std::to_string(n)));
    objects.push_back(canvasButton(map, "LookButton", member(map.inventory, "look"),
                                   "pictures/ui/button_look.png", "common.look", openAll, errors));
    objects.push_back(canvasButton(map, "MenuButton", member(map.inventory, "menu"),
                                   "pictures/ui/button_light.png", "menu.title",
                                   binding(kController, "MovesWindow.MenuOpen"), errors));
    objects.push_back(canvasButton(map, "HintButton", member(map.inventory, "hint"),
                                   "pictures/ui/button_light.png", "hint.title",
                                   binding(kController, "MovesWindow.HintOpen"), errors));
}

}  // namespace scenegen
