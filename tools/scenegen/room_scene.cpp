#include "tools/scenegen/room_scene.hpp"

#include "tools/scenegen/scene_json.hpp"

namespace scenegen {

std::string targetOf(const std::string& cls) {
    if (cls == "Qivbox1Answer") return "Lock1";
    if (cls == "Qivbox2Answer") return "Lock2";
    if (cls == "Qivbox3Answer") return "Lock3";
    return kController;
}

json bindingsFor(const json& op, const std::string& where, std::vector<std::string>& errors) {
    auto one = [&](const json& v) -> json {
        if (!v.is_string() || v.get<std::string>().empty()) {
            errors.push_back(where + ": an operation must be a non-empty text");
            return json();
        }
        std::string name = v.get<std::string>();
        auto dot = name.find('.');
        if (dot == std::string::npos) return binding(kController, "Moves." + name);
        if (dot == 0 || dot + 1 == name.size()) {
            errors.push_back(where + ": \"" + name + "\" is not written as Class.Operation");
            return json();
        }
        return binding(targetOf(name.substr(0, dot)), name);
    };
    if (!op.is_array()) return one(op);
    json list = json::array();
    for (auto& e : op) {
        json b = one(e);
        if (!b.is_null()) list.push_back(std::move(b));
    }
    return list;
}

void addLocalizedText(json& obj, const RoomMap& map, const std::string& key, int fontSize,
                      const std::string& align, bool bold) {
    Localized t = localized(map, key);
    addComponent(obj, text(t.en, fontSize, align, bold));
    if (t.ja.empty() && t.ko.empty() && t.zh.empty()) return;
    addComponent(obj, textLocalizer(t.ja, t.ko, t.zh));
}

json controllerObject() {
    json o{{"name", kController}};
    json moves{{"type", "Moves"},
               {"PanelRooms", "PanelRooms"},
               {"PanelItems", "PanelItems"},
               {"MIZU_BGM", "WaterSound"}};
    json waku{{"type", "ItemWaku"}, {"PanelItems", "PanelItems"}};
    json icons{{"type", "IconShowDel"}};
    for (int i = 1; i <= 10; ++i) {
        moves["Waku" + std::to_string(i)] = "Waku" + std::to_string(i);
        waku["Waku" + std::to_string(i)] = "Waku" + std::to_string(i);
        icons["Item" + std::to_string(i)] = "Item" + std::to_string(i);
    }
    addComponent(o, moves);
    addComponent(o, waku);
    addComponent(o, json{{"type", "MoveAboutItems"}, {"PanelItems", "PanelItems"}});
    addComponent(o, icons);
    addComponent(o, json{{"type", "ImageDel"},
                         {"Kesi1", "Kesi1"},
                         {"Kesi2", "Kesi2"},
                         {"Kesi3", "Kesi3"},
                         {"Kesi4", "Kesi4"}});
    addComponent(o, json{{"type", "ItemIcon"},
                         {"Icon1_1", "Icon1_1"},
                         {"Icon4_1", "Icon4_1"},
                         {"Icon5_1", "Icon5_1"},
                         {"Icon9_1", "Icon9_1"},
                         {"Icon9_2", "Icon9_2"},
                         {"Icon10_1", "Icon10_1"}});
    addComponent(o, json{{"type", "XobAmime1"},
                         {"PanelRooms", "PanelRooms"},
                         {"Box1", "Box1"},
                         {"Box2", "Box2"},
                         {"GAMEOVER1", "GAMEOVER1"}});
    addComponent(o, json{{"type", "MovesWindow"},
                         {"storywindow", "storywindow"},
                         {"seikou", "seikou"},
                         {"shippai", "shippai"},
                         {"betsumado", "betsumado"},
                         {"Howto", "Howto"},
                         {"Menuwindow", "Menuwindow"},
                         {"NetworkWindow", "NetworkWindow"},
                         {"SNSwindow", "SNSwindow"},
                         {"HintWindow", "HintWindow"},
                         {"CreditsWindow", "CreditsWindow"}});
    addComponent(o, json{{"type", "SpotMarks"}, {"toggleButton", "HintSpots"}});
    addComponent(o, json{{"type", "TitleDaiarogu"}, {"Title1", "Title1"}});
    addComponent(o, json{{"type", "Daiarogu"}, {"End1", "End1"}});
    addComponent(o, json{{"type", "BgmManager"},
                         {"BgmWindow", "BgmWindow"},
                         {"AudioSource_BGM", "RoomMusic"},
                         {"slider3", "VolumeSlider"},
                         {"MusicOnButton", "MenuMusicOn"},
                         {"MusicOffButton", "MenuMusicOff"}});
    return o;
}

json buildRoomScene(const RoomMap& map, std::vector<std::string>& errors) {
    json objects = json::array();
    objects.push_back(controllerObject());
    // The bath hall's water is heard from the start; the room has no way to turn it off.
    json water{{"name", "WaterSound"}};
    addComponent(water, json{{"type", "AudioSource"},
                             {"clip", "sounds/amb_water.wav"},
                             {"loop", true},
                             {"playOnAwake", true},
                             {"volume", 0.5}});
    objects.push_back(std::move(water));
    json music{{"name", "RoomMusic"}};
    addComponent(music,
                 json{{"type", "AudioSource"}, {"clip", "sounds/bgm_room.wav"}, {"loop", true}});
    objects.push_back(std::move(music));
    json backdrop = object("Backdrop", 0, 0, kCanvasW, kCanvasH);
    addComponent(backdrop, colourImage(0.09, 0.1, 0.13, 1, false));
    objects.push_back(std::move(backdrop));

    addStrips(objects, map, errors);
    addInventory(objects, map, errors);
    addNetworkBand(objects, map);
    addExtras(objects, map, "underWindows", errors);
    addWindows(objects, map, errors);
    addExtras(objects, map, "objects", errors);
    addQuitDialog(objects, map);
    return json{
        {"//", "The room scene, written by tools/scenegen from assets/rooms/. Do not edit."},
        {"objects", std::move(objects)}};
}

}  // namespace scenegen
