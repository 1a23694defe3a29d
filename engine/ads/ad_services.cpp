/*
 * Gives the game handles to advertisements whose state lives in one shared HouseNetwork. Banner
 * and interstitial handles keep an id beside a weak pointer; a call locks the pointer and passes
 * the id on. With the network gone, commands do nothing and queries answer false, save
 * destroyed(), which answers true. AdServices holds the lasting strong pointer, so its end cuts
 * the handles off. It also ties the network to the engine's clock, pause and language, and keeps
 * it registered as an overlay from constructor to destructor.
 */
#include "engine/ads/ad_services.hpp"

#include <filesystem>

#include "engine/core/settings.hpp"
#include "engine/world/engine.hpp"

namespace engine::ads {

// --- Banner ---

Banner::Banner(MakeKey, std::weak_ptr<HouseNetwork> network, int id)
    : m_network(std::move(network)), m_id(id) {}

// Letting go of the handle is not destroy(): the network keeps a banner that is on screen, or
// loading and not hidden, and frees it otherwise.
Banner::~Banner() {
    if (auto n = m_network.lock()) n->releaseBanner(m_id);
}

void Banner::loadAd(const AdRequest& request) {
    if (auto n = m_network.lock()) n->loadBanner(m_id, request);
}
void Banner::show() {
    if (auto n = m_network.lock()) n->showBanner(m_id);
}
void Banner::hide() {
    if (auto n = m_network.lock()) n->hideBanner(m_id);
}
void Banner::destroy() {
    if (auto n = m_network.lock()) n->destroyBanner(m_id);
}
bool Banner::visible() const {
    auto n = m_network.lock();
    return n && n->bannerVisible(m_id);
}
// A missing network counts as destroyed, so the answer is true both after destroy() and after the
// ad services have ended.
bool Banner::destroyed() const {
    auto n = m_network.lock();
    return !n || !n->bannerExists(m_id);
}

// --- Interstitial ---

Interstitial::Interstitial(MakeKey, std::weak_ptr<HouseNetwork> network, int id)
    : m_network(std::move(network)), m_id(id) {}

// If the advertisement is on screen it outlives this handle until it is closed, and the onClosed
// handler still runs then, so the handler must not rely on this object.
Interstitial::~Interstitial() {
    if (auto n = m_network.lock()) n->releaseInterstitial(m_id);
}

// The network keeps one handler per interstitial, so a second call replaces the first.
void Interstitial::onClosed(std::function<void()> handler) {
    if (auto n = m_network.lock()) n->subscribeClosed(m_id, std::move(handler));
}
void Interstitial::loadAd(const AdRequest& request) {
    if (auto n = m_network.lock()) n->loadInterstitial(m_id, request);
}
bool Interstitial::isLoaded() const {
    auto n = m_network.lock();
    return n && n->interstitialLoaded(m_id);
}
bool Interstitial::isShowing() const {
    auto n = m_network.lock();
    return n && n->interstitialShowing(m_id);
}
bool Interstitial::show() {
    auto n = m_network.lock();
    return n && n->showInterstitial(m_id);
}
void Interstitial::destroy() {
    if (auto n = m_network.lock()) n->destroyInterstitial(m_id);
}

// --- videos ---

void VideoAds::start(const std::string& mediaId) {
    if (auto n = m_network.lock()) n->startVideoSdk(mediaId);
}
bool VideoAds::canShow(const std::string& zoneId) {
    auto n = m_network.lock();
    return n && n->videoSdkCanShow(zoneId);
}
bool VideoAds::show(const std::string& zoneId) {
    auto n = m_network.lock();
    return n && n->showVideoSdk(zoneId);
}

bool EngineAdService::isReady() {
    auto n = m_network.lock();
    return n && n->engineAdReady();
}
bool EngineAdService::show() {
    auto n = m_network.lock();
    return n && n->showEngineAd();
}

// --- AdServices ---

namespace {
// Where the settings file lists the house's own advertisements.
constexpr const char* kHouseAdvertsSetting = "ads.house";
// The close button of a full-screen advertisement: the canvas's top right corner.
constexpr RectF kCloseButton{Engine::kCanvasWidth - 180, 40, 140, 140};
// The game's controls begin 165 pixels below the canvas's top (the menu buttons) and end 180
// above its foot (the inventory): the banners may cover those strips and no more.
constexpr float kBannerTopBand = 165, kBannerBottomBand = 180;
}  // namespace

// The hooks hold the engine by reference and ask it anew at each call, so a change of language or
// time is seen at once. m_network has to be built before m_video and m_engineAds, which take their
// weak pointers from it.
AdServices::AdServices(Engine& engine)
    : m_engine(engine),
      m_network(std::make_shared<HouseNetwork>(
          engine.trace(),
          HouseNetwork::Hooks{[&engine] { return engine.time(); },
                              [&engine](bool paused) { engine.setPaused(paused); }, kCloseButton,
                              kBannerTopBand, kBannerBottomBand,
                              [&engine] { return languageCode(engine.system().language); }})),
      m_video(m_network),
      m_engineAds(m_network) {
    m_engine.addOverlay(*m_network);
    // The house's own advertisements come with the settings; a game without a settings file
    // (a test's small fixture) shows the plain face.
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing, so an unreadable
    // path ends here like a missing file.
    if (!std::filesystem::exists(engine.assetsDir() / "settings.json", ec)) return;
    const Settings& settings = engine.settings();
    const nlohmann::json* section = settings.value(kHouseAdvertsSetting);
    if (!section) return;
    HouseAdverts adverts;
    std::string why;
    // A section that does not parse is logged and leaves the network without adverts; construction
    // still succeeds.
    if (parseHouseAdverts(*section, adverts, why))
        m_network->setAdverts(std::move(adverts));
    else
        engine.log().error(settings.fileName() + ": \"" + kHouseAdvertsSetting + "\": " + why);
}

// The body runs before the members are destroyed, so the overlay is taken off the engine while the
// network it refers to is still alive.
AdServices::~AdServices() {
    m_engine.removeOverlay(*m_network);
}

std::shared_ptr<Banner> AdServices::createBanner(std::string unitId, BannerSize size,
                                                 BannerPosition position) {
    // The record is made first because the handle is nothing but its id. MakeKey{} can be built
    // only here, which lets make_shared use a public constructor that other code cannot call.
    int id = m_network->createBanner(std::move(unitId), size, position);
    return std::make_shared<Banner>(MakeKey{}, m_network, id);
}

std::shared_ptr<Interstitial> AdServices::createInterstitial(std::string unitId) {
    int id = m_network->createInterstitial(std::move(unitId));
    return std::make_shared<Interstitial>(MakeKey{}, m_network, id);
}

}  // namespace engine::ads
