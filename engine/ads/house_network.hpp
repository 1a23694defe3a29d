#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ads/ad_request.hpp"
#include "engine/ads/house_adverts.hpp"
#include "engine/core/math.hpp"
#include "engine/world/overlay.hpp"

namespace engine {
class Trace;
struct DrawList;
}  // namespace engine

namespace engine::ads {

enum class BannerPosition { Top, Bottom };
// The full-width banner: as wide as the screen, as high as the device's screen calls for.
enum class BannerSize { FullWidth };
enum class FullScreenKind { Interstitial, Video, EngineAd };

// The advertisements the game shows come from this built-in house network in place of the
// display, video and engine advertising services: it never reaches the network. A request
// "loads" for a set time of game time, then fills or not; banners are drawn at their screen
// edge, interstitials and videos over the whole game with a close button. Whatever the game
// must hear of (a closed notification, the video sending the application away and back) is
// delivered from the engine's frame, never from inside the call or tap that caused it.
class HouseNetwork final : public Overlay {
  public:
    struct Hooks {
        std::function<double()> now;          // game time
        std::function<void(bool)> setPaused;  // background (true) and back (false)
        RectF closeButton;                    // where the close button lies on the canvas
        // The strips at the canvas's top and bottom edges that hold no control of the game, in
        // canvas pixels: a banner may lie over them, never lower or higher.
        float topBand = 0, bottomBand = 0;
        std::function<std::string()> language;  // the player's language code (en, ja, ko, zh)
    };
    HouseNetwork(Trace& trace, Hooks hooks);

    // --- how the house network answers ---
    // Whether loads that finish from now on find an advertisement.
    void setFill(bool fill) { m_fill = fill; }
    // Seconds of game time from a load until its answer; loads still waiting take the new
    // time too.
    void setLatency(double seconds) { m_latency = seconds < 0 ? 0 : seconds; }
    void setVideoSdkReady(bool ready) { m_videoSdkReady = ready; }
    void setEngineAdReady(bool ready) { m_engineAdReady = ready; }
    // A video that nobody closes ends by itself after this long.
    void setVideoLength(double seconds) { m_videoLength = seconds; }
    bool fill() const { return m_fill; }
    double latency() const { return m_latency; }
    // The house's own advertisements, shown in turn: each banner that fills and each
    // full-screen advertisement takes the next. Without any, a plain face with the mark.
    void setAdverts(HouseAdverts adverts) { m_adverts = std::move(adverts); }
    const HouseAdverts& adverts() const { return m_adverts; }

    // --- banners ---
    int createBanner(std::string unit, BannerSize size, BannerPosition position);
    void loadBanner(int id, const AdRequest& request);
    void showBanner(int id);
    void hideBanner(int id);
    void destroyBanner(int id);
    // Nobody holds the banner any more: a hidden one is freed, a visible one stays on screen.
    void releaseBanner(int id);
    bool bannerVisible(int id) const;
    bool bannerExists(int id) const { return m_banners.count(id) > 0; }

    // --- interstitials ---
    int createInterstitial(std::string unit);
    void subscribeClosed(int id, std::function<void()> handler);
    void loadInterstitial(int id, const AdRequest& request);
    bool interstitialLoaded(int id) const;
    // On screen, or closed by the player with the closing not yet told to the game.
    bool interstitialShowing(int id) const;
    // False when there is nothing to show or another advertisement covers the screen.
    bool showInterstitial(int id);
    void destroyInterstitial(int id);
    void releaseInterstitial(int id);

    // --- videos: the video SDK and the engine's own service ---
    void startVideoSdk(const std::string& media);
    bool videoSdkCanShow(const std::string& zone);
    bool showVideoSdk(const std::string& zone);
    bool engineAdReady();
    bool showEngineAd();
    // How often each service was asked whether it has a video (tests).
    int videoSdkQueries() const { return m_videoSdkQueries; }
    int engineAdQueries() const { return m_engineAdQueries; }

    // --- the screen ---
    // Where a banner at that edge lies on a screen of that size (pixels), with the portrait
    // canvas letterboxed in it: full width at the edge where the bar and the canvas's free
    // strip are as high as a banner (at the largest of the usual heights that fits), else a
    // banner's width in a side bar wide enough, else nowhere: it is not drawn, so it never
    // covers anything the player could tap.
    std::optional<RectF> bannerRect(BannerPosition position, float screenWidth,
                                    float screenHeight) const;
    bool fullScreenShowing() const { return m_fullScreen.has_value(); }
    // Where the full-screen advertisement's close button lies on the canvas.
    const RectF& closeButton() const { return m_hooks.closeButton; }
    std::optional<FullScreenKind> fullScreenKind() const;
    // The player closes the full-screen advertisement; the game hears of it in the next frame.
    bool closeFullScreen();
    // Once per frame: due answers, deliveries, the end of a video.
    void step();
    void draw(DrawList& list, float screenWidth, float screenHeight) const override;

    // --- as a layer over the game: a full-screen advertisement takes every press, and a press
    // and a release on its close button close it ---
    bool capturesPointer() const override { return fullScreenShowing(); }
    std::optional<RectF> focusRect() const override { return m_hooks.closeButton; }
    void press(float x, float y, double seconds) override;
    bool release(float x, float y, double seconds) override;
    void cancel() override { m_closePressed = false; }
    void step(double) override { step(); }
    // Until the next answer to a request is due; a full-screen advertisement or a delivery
    // waiting needs the next frame.
    double stillFor() const override;
    // With a screen size, each visible banner also tells where it is drawn (`rect`, pixels, or
    // null where it fits nowhere).
    nlohmann::ordered_json describe(float screenWidth = 0, float screenHeight = 0) const;

  private:
    enum class Load { Idle, Loading, Filled, NoFill };
    struct BannerAd {
        std::string unit;
        BannerPosition position;
        Load load = Load::Idle;
        double requestedAt = 0;
        bool hasAd = false;  // an advertisement came at some load
        int advert = 0;      // which of the house's advertisements it shows
        bool hidden = false;
        bool orphaned = false;
    };
    struct InterstitialAd {
        std::string unit;
        Load load = Load::Idle;
        double requestedAt = 0;
        bool showing = false;
        bool closing = false;  // closed, the closed notification still to be delivered
        bool orphaned = false;
        std::function<void()> onClosed;
    };
    struct FullScreen {
        FullScreenKind kind;
        int id = 0;
        std::string unit;
        double endsAt = 0;
        int advert = 0;
        double startedAt = 0;
    };

    void emit(const char* kind, const char* op, const std::string* unit,
              const BannerAd* banner = nullptr, const AdRequest* request = nullptr) const;
    void finishLoads(double now);
    void replaceAt(int id);
    bool showVideo(FullScreenKind kind, const std::string& unit);
    void drawBanner(DrawList& list, const BannerAd& b, float sw, float sh) const;
    void drawFullScreen(DrawList& list, float sw, float sh) const;
    const HouseAdvert* advertAt(int turn) const;
    std::string language() const;

    Trace& m_trace;
    Hooks m_hooks;
    bool m_fill = true;
    double m_latency = 1.0;
    bool m_videoSdkReady = true;
    bool m_engineAdReady = true;
    double m_videoLength = 15.0;
    bool m_videoSdkStarted = false;
    int m_videoSdkQueries = 0;
    int m_engineAdQueries = 0;

    int m_nextId = 1;
    std::map<int, BannerAd> m_banners;  // by id: the order they were made, the order drawn
    std::map<int, InterstitialAd> m_interstitials;
    std::optional<FullScreen> m_fullScreen;
    bool m_closePressed = false;
    std::vector<std::function<void()>> m_deliveries;
    HouseAdverts m_adverts;
    int m_nextAdvert = 0;
};

const char* positionName(BannerPosition position);

}  // namespace engine::ads
