#pragma once
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// The room scene's windows over the views: story, how to play, menu (with the save), social
// links and hints; the links to outside pages; and the no-network notice.
class MovesWindow final : public engine::Component {
  public:
    static constexpr const char* kClassName = "MovesWindow";
    static void describe(engine::ClassBuilder<MovesWindow>& c);

    engine::Ref<engine::GameObject> storywindow;
    engine::Ref<engine::GameObject> seikou;
    // The notice of a save that did not reach the store (may be left empty in a scene).
    engine::Ref<engine::GameObject> shippai;
    // In its place, the notice of a save refused because the game is open in another window
    // (may be left empty; shippai then tells of it).
    engine::Ref<engine::GameObject> betsumado;
    engine::Ref<engine::GameObject> Howto;
    engine::Ref<engine::GameObject> Menuwindow;
    engine::Ref<engine::GameObject> NetworkWindow;
    engine::Ref<engine::GameObject> SNSwindow;
    engine::Ref<engine::GameObject> HintWindow;
    // Who made the game and its art, with the art's licences (reached from the links window).
    engine::Ref<engine::GameObject> CreditsWindow;

    // One window move: which window, where to, how long, and the flag it sets first.
    struct Slide {
        engine::Ref<engine::GameObject> MovesWindow::*window;
        engine::Vec3 target;
        float duration;
        int setsFlag;      // -1: none
        bool hidesNotice;  // the save-success notice goes with the menu
    };

    // The windows a first visit opens by themselves: the room's first frame comes before they
    // slide in, and their picture is kept through the change of scene for the frame after.
    void forecastPictures(std::vector<std::string>& paths) const override;

    void CloseStory();
    void OpenHowtoplay();
    void CloseHowtoplay();
    void MenuOpen();
    void MenuClose();
    void SNSOpen();
    void SNSClose();
    void HintOpen();
    void HintClose();
    void CreditsOpen();
    void CreditsClose();
    void Save();

    void OnBBSgoto();
    void OnYouTube();
    void FollowTwitter();
    void FollowFacebook();
    void GamesApp();

    void start() override;
    void update() override;
    // Reacts within a frame to what changed; nothing of its own is timed.
    double stillFor() const override { return kStill; }

  private:
    void slide(const Slide& move);
};

}  // namespace game
