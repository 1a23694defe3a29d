// The windows that slide over the room: story, how to play, menu, links, hints, music volume,
// the two confirmation dialogs, the no-network notice and the game-over picture. Each starts at
// the closed position its controller moves it back to.
#include "tools/scenegen/room_scene.hpp"
#include "tools/scenegen/scene_json.hpp"

namespace scenegen {

namespace {

constexpr double kThumbTall = 132;

json window(const std::string& name, double closedX) {
    json w = object(name, closedX, 0, kCanvasW, kCanvasH);
    addComponent(w, image("pictures/ui/window.png", true));
    return w;
}

void addButton(json& parent, const RoomMap& map, const std::string& name, double x, double y,
               const std::string& key, json onClick, double w = 600) {
    // As tall as a thumb is wide (132 canvas pixels, 44 CSS pixels on a 360 pixel wide
    // phone), so a phone's player hits it.
    json b = object(name, x, y, w, kThumbTall);
    addComponent(b, image("pictures/ui/button_light.png"));
    addComponent(b, button(std::move(onClick)));
    json caption = object(name + "Text", 0, 0, w, kThumbTall);
    addLocalizedText(caption, map, key, 44, "center", true);
    addChild(b, std::move(caption));
    addChild(parent, std::move(b));
}

void addTitle(json& parent, const RoomMap& map, const std::string& name, const std::string& key,
              double y = -560) {
    json t = object(name, 0, y, 900, 110);
    addLocalizedText(t, map, key, 60, "center", true);
    addChild(parent, std::move(t));
}

void addBody(json& parent, const std::string& name, const Localized& t, int fontSize,
             double w = 820, double h = 1000, double y = 20) {
    json body = object(name, 0, y, w, h);
    // Paragraphs as written: the engine breaks them into lines in the player's language.
    addComponent(body, text(t.en, fontSize, "left"));
    addComponent(body, textLocalizer(t.ja, t.ko, t.zh));
    addChild(parent, std::move(body));
}

json mv(const std::string& op) {
    return binding(kController, "MovesWindow." + op);
}

json dialog(const RoomMap& map, const std::string& name, double closedX, const std::string& key,
            json yes, json no) {
    json d = object(name, closedX, 0, kCanvasW, kCanvasH);
    addComponent(d, colourImage(0, 0, 0, 0.55, true));
    json panel = object(name + "Panel", 0, 0, 900, 600);
    addComponent(panel, image("pictures/ui/window.png"));
    json question = object(name + "Question", 0, -120, 800, 160);
    addLocalizedText(question, map, key, 52, "center", true);
    addChild(panel, std::move(question));
    addButton(panel, map, name + "Yes", -200, 130, "common.yes", std::move(yes), 320);
    addButton(panel, map, name + "No", 200, 130, "common.no", std::move(no), 320);
    addChild(d, std::move(panel));
    return d;
}

}  // namespace

void addNetworkBand(json& objects, const RoomMap& map) {
    // In the menu row, between the video button and the hint button: a place of its own that
    // no caption, spot, arrow or button of the view ever takes (it ends above the view, the
    // top banner covers the canvas above it, and it keeps its last advertisement when the
    // network goes). The blinking icon lies in its upper half, the word in its lower half.
    // Under every window: a window opened while offline lies over the band, never under it.
    json offline = object("NetworkWindow", 165, -750, 250, 116);
    addComponent(offline, colourImage(0.7, 0.15, 0.12, 1, false));
    json offlineText = object("NetworkWindowText", 0, 28, 240, 56);
    addLocalizedText(offlineText, map, "network.none", 36, "center", true);
    offlineText["components"][0]["color"] = {0.99, 0.97, 0.9, 1};
    addChild(offline, std::move(offlineText));
    objects.push_back(std::move(offline));
}

namespace {

// The hint window: the step for where the player is, the button to the next one, and the
// setting that marks the spots. Its steps' controller goes into `objects`.
json hintWindow(json& objects, const RoomMap& map, std::vector<std::string>& errors) {
    json hints = window("HintWindow", -9000);
    addTitle(hints, map, "HintTitle", "hint.title", -590);
    if (addHintSteps(hints, objects, map, errors)) {
        // The hint for where the player is: which step of how many, the steps shown so far,
        // and the button to the next one (HintSteps writes the words).
        json step = object("HintStep", 0, -490, 820, 70);
        addComponent(step, text("", 36, "center", true));
        addChild(hints, std::move(step));
        json body = object("HintText", 0, -130, 820, 660);
        addComponent(body, text("", 40, "left"));
        addChild(hints, std::move(body));
        json more = object("HintMore", 0, 330, 640, kThumbTall);
        addComponent(more, image("pictures/ui/button_light.png"));
        addComponent(more, button(binding("HintWindow", "HintSteps.More")));
        json moreText = object("HintMoreText", 0, 0, 640, kThumbTall);
        addComponent(moreText, text("", 44, "center", true));
        addChild(more, std::move(moreText));
        addChild(hints, std::move(more));
    }
    addButton(hints, map, "HintCloseButton", -160, 615, "common.close", mv("HintClose"), 440);
    // Beside the close button: the setting that marks every tappable spot (tinted while on).
    addButton(hints, map, "HintSpots", 250, 615, "hint.spots",
              binding(kController, "SpotMarks.Toggle"), 360);
    return hints;
}

json menuWindow(const RoomMap& map) {
    json menu = window("Menuwindow", 3000);
    addTitle(menu, map, "MenuTitle", "menu.title", -580);
    struct Entry {
        const char* name;
        const char* key;
        json onClick;
    };
    Entry entries[] = {
        {"MenuSave", "menu.save", mv("Save")},
        {"MenuHowto", "menu.howto", mv("OpenHowtoplay")},
        {"MenuMusicOn", "menu.musicOn", binding(kController, "BgmManager.BgmPlay")},
        {"MenuMusicOff", "menu.musicOff", binding(kController, "BgmManager.BgmStop")},
        {"MenuVolume", "menu.volume", binding(kController, "BgmManager.OpenBgmWindow")},
        {"MenuLinks", "menu.links", mv("SNSOpen")},
        {"MenuTitleButton", "menu.title2", binding(kController, "TitleDaiarogu.TitleBotton")},
    };
    double y = -455;
    for (auto& e : entries) {
        addButton(menu, map, e.name, 0, y, e.key, e.onClick);
        y += 137;
    }
    json saved = object("seikou", 0, 485, 700, 90);
    addLocalizedText(saved, map, "menu.saved", 48, "center", true);
    addChild(menu, std::move(saved));
    // In the same place: a save that did not reach the store says so instead.
    json notSaved = object("shippai", 0, 485, 700, 90);
    addLocalizedText(notSaved, map, "menu.saveFailed", 40, "center", true);
    addChild(menu, std::move(notSaved));
    json otherWindow = object("betsumado", 0, 485, 700, 90);
    addLocalizedText(otherWindow, map, "menu.otherWindow", 40, "center", true);
    addChild(menu, std::move(otherWindow));
    addButton(menu, map, "MenuCloseButton", 0, 605, "common.close", mv("MenuClose"));
    return menu;
}

json linksWindow(const RoomMap& map) {
    json links = window("SNSwindow", -6500);
    addTitle(links, map, "LinksTitle", "menu.links");
    const char* linkOps[][2] = {{"OnBBSgoto", "links.bbs"},
                                {"OnYouTube", "links.video"},
                                {"FollowTwitter", "links.twitter"},
                                {"FollowFacebook", "links.facebook"},
                                {"GamesApp", "links.games"}};
    double y = -420;
    for (auto& l : linkOps) {
        addButton(links, map, std::string("Link") + l[0], 0, y, l[1], mv(l[0]));
        y += 170;
    }
    addButton(links, map, "LinkCredits", 0, y, "links.credits", mv("CreditsOpen"));
    addButton(links, map, "LinksCloseButton", 0, 600, "common.close", mv("SNSClose"));
    return links;
}

json volumeWindow(const RoomMap& map) {
    json volume = window("BgmWindow", -4500);
    addTitle(volume, map, "VolumeTitle", "menu.volume");
    json slider = object("VolumeSlider", 0, -100, 800, kThumbTall);
    // The slider draws its own track, fill and handle, and writes its level above them.
    addComponent(slider, colourImage(0.2, 0.45, 0.55, 0, false));
    addComponent(slider, json{{"type", "Slider"},
                              {"minValue", 0},
                              {"maxValue", 1},
                              {"value", 1},
                              {"showValue", true},
                              {"onValueChanged", binding(kController, "BgmManager.click_slider")}});
    addChild(volume, std::move(slider));
    addButton(volume, map, "VolumeCloseButton", 0, 600, "common.close",
              binding(kController, "BgmManager.CloseBgmWindow"));
    return volume;
}

// A window of text: `part`Title and `part`Text with the words of `key`.title and `key`.text,
// and `part`CloseButton bound to `closeOp`.
json textWindow(const RoomMap& map, const std::string& name, double closedX,
                const std::string& part, const std::string& key, const std::string& closeOp) {
    json w = window(name, closedX);
    addTitle(w, map, part + "Title", key + ".title");
    addBody(w, part + "Text", localized(map, key + ".text"), 36);
    addButton(w, map, part + "CloseButton", 0, 600, "common.close", mv(closeOp));
    return w;
}

json gameOverPicture(const RoomMap& map) {
    json over = object("GAMEOVER1", 0, 0, kCanvasW, kCanvasH);
    over["active"] = false;
    addComponent(over, image("pictures/gameover.png", true));
    // The words on a dark panel over the steam, in light letters, so they read on any part of
    // the picture.
    json overPanel = object("GameOverPanel", 0, 120, 980, 260);
    addComponent(overPanel, colourImage(0.06, 0.05, 0.05, 0.82, false));
    addChild(over, std::move(overPanel));
    json overText = object("GameOverText", 0, 120, 900, 200);
    addLocalizedText(overText, map, "gameover.text", 48, "center", true);
    overText["components"][0]["color"] = {0.99, 0.97, 0.9, 1};
    addChild(over, std::move(overText));
    addButton(over, map, "GameOverBack", 0, 500, "gameover.back",
              binding(kController, "TitleDaiarogu.PushYesBot"));
    return over;
}

}  // namespace

void addWindows(json& objects, const RoomMap& map, std::vector<std::string>& errors) {
    json hints = hintWindow(objects, map, errors);  // after the controller of its steps
    objects.push_back(std::move(hints));
    objects.push_back(menuWindow(map));

    // Windows opened from the menu lie above it: a finger on one of their buttons must not
    // reach the menu's button under it.
    objects.push_back(linksWindow(map));

    // Over the links window it is opened from.
    objects.push_back(
        textWindow(map, "CreditsWindow", -11000, "Credits", "credits", "CreditsClose"));
    objects.push_back(volumeWindow(map));

    // The story is drawn above the instructions: on a first visit it is read first.
    objects.push_back(textWindow(map, "Howto", -3000, "Howto", "howto", "CloseHowtoplay"));

    objects.push_back(textWindow(map, "storywindow", -7500, "Story", "story", "CloseStory"));

    objects.push_back(dialog(map, "Title1", 6500, "dialog.title",
                             binding(kController, "TitleDaiarogu.PushYesBot"),
                             binding(kController, "TitleDaiarogu.PushNoBot")));

    // Nothing in the room hides the game-over picture again; its one way out is the title.
    objects.push_back(gameOverPicture(map));
}

void addQuitDialog(json& objects, const RoomMap& map) {
    objects.push_back(dialog(map, "End1", 4500, "dialog.quit",
                             binding(kController, "Daiarogu.PushYes"),
                             binding(kController, "Daiarogu.PushNo")));
}

}  // namespace scenegen
