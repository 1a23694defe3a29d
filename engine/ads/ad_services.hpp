#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_request.hpp"
#include "engine/ads/house_network.hpp"
#include "engine/world/engine.hpp"

namespace engine::ads {

class AdServices;

// Only the ad services make banners and interstitials.
class MakeKey final {
    friend class AdServices;
    MakeKey() = default;
};

// A banner as the game holds it. Every call is safe at any time: on a destroyed banner, or
// once the engine behind it is gone, it does nothing.
class Banner final {
  public:
    Banner(MakeKey, std::weak_ptr<HouseNetwork> network, int id);
    ~Banner();
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    // Fetches an advertisement; the banner comes onto the screen by itself once one arrives.
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    // Released: it leaves the screen and no later call brings it back.
    void destroy();
    bool visible() const;
    bool destroyed() const;

  private:
    std::weak_ptr<HouseNetwork> m_network;
    int m_id;
};

// A full-screen advertisement shown once per load.
class Interstitial final {
  public:
    Interstitial(MakeKey, std::weak_ptr<HouseNetwork> network, int id);
    ~Interstitial();
    Interstitial(const Interstitial&) = delete;
    Interstitial& operator=(const Interstitial&) = delete;

    // Runs once the player has closed the shown advertisement, from the engine's frame.
    void onClosed(std::function<void()> handler);
    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    // On screen, or closed with the closed notification still to come.
    bool isShowing() const;
    // False when it could not go on screen (nothing loaded, destroyed, another one shows).
    bool show();
    void destroy();

  private:
    std::weak_ptr<HouseNetwork> m_network;
    int m_id;
};

// The video-advertising SDK: started once with the media identifier, then asked per zone.
class VideoAds final {
  public:
    explicit VideoAds(std::weak_ptr<HouseNetwork> network) : m_network(std::move(network)) {}
    void start(const std::string& mediaId);
    bool canShow(const std::string& zoneId);
    bool show(const std::string& zoneId);

  private:
    std::weak_ptr<HouseNetwork> m_network;
};

// The engine's own advertisement service, with its default placement.
class EngineAdService final {
  public:
    explicit EngineAdService(std::weak_ptr<HouseNetwork> network) : m_network(std::move(network)) {}
    bool isReady();
    bool show();

  private:
    std::weak_ptr<HouseNetwork> m_network;
};

// What the engine offers the game for advertising, all served by the house network, which lies
// over the game as one of the engine's overlays. One per engine: services(engine).
class AdServices final {
  public:
    explicit AdServices(Engine& engine);
    ~AdServices();
    AdServices(const AdServices&) = delete;
    AdServices& operator=(const AdServices&) = delete;

    std::shared_ptr<Banner> createBanner(std::string unitId, BannerSize size,
                                         BannerPosition position);
    std::shared_ptr<Interstitial> createInterstitial(std::string unitId);
    VideoAds& video() { return m_video; }
    EngineAdService& engineAds() { return m_engineAds; }

    // The network itself: its answers, the frame step, drawing and taps.
    HouseNetwork& house() { return *m_network; }
    const HouseNetwork& house() const { return *m_network; }

  private:
    Engine& m_engine;
    std::shared_ptr<HouseNetwork> m_network;
    VideoAds m_video;
    EngineAdService m_engineAds;
};

// The engine's advertising services, made at the first call.
inline AdServices& services(Engine& engine) {
    return engine.service<AdServices>();
}

}  // namespace engine::ads
