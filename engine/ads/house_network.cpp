/*
 * Keeps banners and interstitials as records in maps by id and moves them on by game time. A load
 * only notes when it was asked for; step() turns it into a fill or no fill once the latency has
 * passed. One m_fullScreen slot serves interstitials and both kinds of video, so a second is
 * refused while one is up. Pausing, resuming and closed handlers are queued in m_deliveries and
 * run at the end of step(), after expired videos and due loads. Calls with an unknown id do
 * nothing or answer false.
 */
#include "engine/ads/house_network.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/trace.hpp"

namespace engine::ads {

namespace {
// Answers fall due when their time is reached; the epsilon absorbs summed frame times.
constexpr double kTimeEpsilon = 1e-9;

const char* fullScreenName(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::Interstitial:
            return "interstitial";
        case FullScreenKind::Video:
            return "video";
        case FullScreenKind::EngineAd:
            return "enginead";
    }
    return "interstitial";
}
}  // namespace

const char* positionName(BannerPosition position) {
    return position == BannerPosition::Top ? "top" : "bottom";
}

HouseNetwork::HouseNetwork(Trace& trace, Hooks hooks) : m_trace(trace), m_hooks(std::move(hooks)) {}

// A null pointer leaves its field out of the trace. A request without extras still writes an empty
// object, which tells a load from the other operations.
void HouseNetwork::emit(const char* kind, const char* op, const std::string* unit,
                        const BannerAd* banner, const AdRequest* request) const {
    if (!m_trace.enabled()) return;
    nlohmann::ordered_json fields;
    fields["kind"] = kind;
    fields["op"] = op;
    if (unit) fields["unit"] = *unit;
    if (banner) fields["position"] = positionName(banner->position);
    if (request) {
        auto extras = nlohmann::ordered_json::object();
        for (auto& [key, value] : request->extras())
            extras[key] = value;
        fields["extras"] = std::move(extras);
    }
    m_trace.emit("ad", fields);
}

// --- banners ---

int HouseNetwork::createBanner(std::string unit, BannerSize /*size*/, BannerPosition position) {
    // Banners and interstitials draw from one counter that starts at 1 and does not go back, so an
    // old handle's id cannot come to mean a later advertisement.
    int id = m_nextId++;
    auto& b = m_banners[id];
    b.unit = std::move(unit);
    b.position = position;
    emit("banner", "create", &b.unit, &b);
    return id;
}

// hasAd is left alone, so a banner already showing an advertisement keeps it during the reload.
// Loading again while waiting restarts the wait: with a latency of 1.0, loads at 2.0 and 2.6 give
// one answer, at 3.6.
void HouseNetwork::loadBanner(int id, const AdRequest& request) {
    auto it = m_banners.find(id);
    if (it == m_banners.end()) return;
    auto& b = it->second;
    b.load = Load::Loading;
    b.requestedAt = m_hooks.now();
    emit("banner", "load", &b.unit, &b, &request);
}

void HouseNetwork::showBanner(int id) {
    auto it = m_banners.find(id);
    if (it == m_banners.end()) return;
    it->second.hidden = false;
    emit("banner", "show", &it->second.unit, &it->second);
    // Without an advertisement there is nothing to put on the edge yet; finishLoads() does the
    // replacing when one arrives.
    if (it->second.hasAd) replaceAt(id);
}

// One edge holds one banner: the one coming onto the screen takes the place of any banner that
// nobody holds any more there, as a real banner view reloaded in place would. Banners the game
// still holds are left to the game.
void HouseNetwork::replaceAt(int id) {
    const BannerPosition position = m_banners.at(id).position;
    std::erase_if(m_banners, [&](const auto& entry) {
        const auto& [other, b] = entry;
        // The arriving banner is spared even when it is orphaned itself, since it is the one that
        // takes the edge.
        if (other == id || !b.orphaned || b.position != position) return false;
        emit("banner", "replaced", &b.unit, &b);
        return true;
    });
}

void HouseNetwork::hideBanner(int id) {
    auto it = m_banners.find(id);
    if (it == m_banners.end()) return;
    it->second.hidden = true;
    emit("banner", "hide", &it->second.unit, &it->second);
}

void HouseNetwork::destroyBanner(int id) {
    auto it = m_banners.find(id);
    if (it == m_banners.end()) return;
    emit("banner", "destroy", &it->second.unit, &it->second);
    m_banners.erase(it);
}

void HouseNetwork::releaseBanner(int id) {
    auto it = m_banners.find(id);
    if (it == m_banners.end()) return;
    auto& b = it->second;
    // A first load still under way counts as going to show. A banner whose only load found nothing
    // has neither hasAd nor Loading, so it is freed.
    bool willShow = !b.hidden && (b.hasAd || b.load == Load::Loading);
    if (willShow)
        b.orphaned = true;  // what a real SDK does with a banner it was never told to remove
    else
        m_banners.erase(it);
}

// Looks at hasAd rather than the load state, so a banner stays visible while it reloads and after
// a reload that found nothing.
bool HouseNetwork::bannerVisible(int id) const {
    auto it = m_banners.find(id);
    return it != m_banners.end() && it->second.hasAd && !it->second.hidden;
}

// --- interstitials ---

int HouseNetwork::createInterstitial(std::string unit) {
    int id = m_nextId++;
    auto& ad = m_interstitials[id];
    ad.unit = std::move(unit);
    emit("interstitial", "create", &ad.unit);
    return id;
}

void HouseNetwork::subscribeClosed(int id, std::function<void()> handler) {
    auto it = m_interstitials.find(id);
    if (it != m_interstitials.end()) it->second.onClosed = std::move(handler);
}

void HouseNetwork::loadInterstitial(int id, const AdRequest& request) {
    auto it = m_interstitials.find(id);
    if (it == m_interstitials.end()) return;
    auto& ad = it->second;
    ad.load = Load::Loading;
    ad.requestedAt = m_hooks.now();
    emit("interstitial", "load", &ad.unit, nullptr, &request);
}

// The showing test matters because an interstitial may be loaded again while it is on screen; that
// fill is offered only after it closes.
bool HouseNetwork::interstitialLoaded(int id) const {
    auto it = m_interstitials.find(id);
    return it != m_interstitials.end() && it->second.load == Load::Filled && !it->second.showing;
}

bool HouseNetwork::interstitialShowing(int id) const {
    auto it = m_interstitials.find(id);
    return it != m_interstitials.end() && (it->second.showing || it->second.closing);
}

bool HouseNetwork::showInterstitial(int id) {
    auto it = m_interstitials.find(id);
    if (it == m_interstitials.end() || m_fullScreen) return false;
    auto& ad = it->second;
    // A load still waiting, or one that found nothing, is refused here and leaves the state as it
    // was.
    if (ad.load != Load::Filled || ad.showing) return false;
    ad.showing = true;
    ad.load = Load::Idle;  // an interstitial is shown once; the next needs a new load
    // The end time stays 0 because step() does not time interstitials out. The id leads
    // closeFullScreen() back to the record.
    m_fullScreen =
        FullScreen{FullScreenKind::Interstitial, id, ad.unit, 0, m_nextAdvert++, m_hooks.now()};
    emit("interstitial", "show", &ad.unit);
    return true;
}

// Destroying one on screen clears the slot at once and queues no closed notification. If it was
// already closed and the notification is waiting, that still runs, because the delivery holds its
// own copy of the handler.
void HouseNetwork::destroyInterstitial(int id) {
    auto it = m_interstitials.find(id);
    if (it == m_interstitials.end()) return;
    if (it->second.showing) m_fullScreen.reset();
    emit("interstitial", "destroy", &it->second.unit);
    m_interstitials.erase(it);
}

void HouseNetwork::releaseInterstitial(int id) {
    auto it = m_interstitials.find(id);
    if (it == m_interstitials.end()) return;
    // One on screen stays until the player closes it, and its closing is still told.
    if (it->second.showing)
        it->second.orphaned = true;
    else
        m_interstitials.erase(it);
}

// --- videos ---

void HouseNetwork::startVideoSdk(const std::string& media) {
    m_videoSdkStarted = true;
    emit("video", "start", &media);
}

// The query is counted whatever the answer, even before the SDK is started.
bool HouseNetwork::videoSdkCanShow(const std::string& /*zone*/) {
    ++m_videoSdkQueries;
    return m_videoSdkStarted && m_videoSdkReady && !m_fullScreen;
}

bool HouseNetwork::showVideoSdk(const std::string& zone) {
    if (!m_videoSdkStarted || !m_videoSdkReady) return false;
    return showVideo(FullScreenKind::Video, zone);
}

bool HouseNetwork::engineAdReady() {
    ++m_engineAdQueries;
    return m_engineAdReady && !m_fullScreen;
}

bool HouseNetwork::showEngineAd() {
    if (!m_engineAdReady) return false;
    return showVideo(FullScreenKind::EngineAd, {});
}

// Shared by both video services, which check their own readiness first. The end is fixed at the
// start: shown at 20 with a length of 15, it ends at 35, and a later setVideoLength() does not
// move it. The id is 0 because no record stands behind a video.
bool HouseNetwork::showVideo(FullScreenKind kind, const std::string& unit) {
    if (m_fullScreen) return false;
    m_fullScreen =
        FullScreen{kind, 0, unit, m_hooks.now() + m_videoLength, m_nextAdvert++, m_hooks.now()};
    emit(fullScreenName(kind), "show", kind == FullScreenKind::Video ? &unit : nullptr);
    // A video plays in its own activity: the application goes to the background meanwhile.
    m_deliveries.push_back([this] {
        if (m_hooks.setPaused) m_hooks.setPaused(true);
    });
    return true;
}

// --- the screen ---

std::optional<FullScreenKind> HouseNetwork::fullScreenKind() const {
    if (!m_fullScreen) return std::nullopt;
    return m_fullScreen->kind;
}

// The slot is emptied here at once, while the game hears of it from step(). By then another
// advertisement can be shown, even from within the closed handler.
bool HouseNetwork::closeFullScreen() {
    if (!m_fullScreen) return false;
    FullScreen closed = std::move(*m_fullScreen);
    m_fullScreen.reset();
    if (closed.kind == FullScreenKind::Interstitial) {
        std::function<void()> handler;
        if (auto it = m_interstitials.find(closed.id); it != m_interstitials.end()) {
            // The handler is copied now because the record may be gone at delivery: an orphan is
            // erased just below, and the game may destroy the interstitial in between.
            handler = it->second.onClosed;
            it->second.showing = false;
            it->second.closing = true;
            if (it->second.orphaned) m_interstitials.erase(it);
        }
        // The record is looked up again by id, as it may have been erased meanwhile. closing is
        // cleared before the handler runs, so isShowing() is already false inside it unless the
        // interstitial was shown again, and the handler comes last because it may destroy the
        // interstitial.
        m_deliveries.push_back([this, id = closed.id, unit = std::move(closed.unit), handler] {
            if (auto it = m_interstitials.find(id); it != m_interstitials.end())
                it->second.closing = false;
            emit("interstitial", "closed", &unit);
            if (handler) handler();
        });
    } else {
        m_deliveries.push_back([this, closed] {
            emit(fullScreenName(closed.kind), "closed",
                 closed.kind == FullScreenKind::Video ? &closed.unit : nullptr);
            if (m_hooks.setPaused) m_hooks.setPaused(false);
        });
    }
    return true;
}

// A press elsewhere stores false, so sliding onto the button and letting go there does not close
// the advertisement.
void HouseNetwork::press(float x, float y, double) {
    m_closePressed = m_fullScreen && m_hooks.closeButton.contains(x, y);
}

bool HouseNetwork::release(float x, float y, double) {
    // Cleared on every path, so a press made on one advertisement cannot close a later one.
    bool pressed = std::exchange(m_closePressed, false);
    if (!m_fullScreen) return false;
    if (pressed && m_hooks.closeButton.contains(x, y)) closeFullScreen();
    // The release counts as taken even when it misses the button, since the advertisement covers
    // the whole screen.
    return true;
}

void HouseNetwork::finishLoads(double now) {
    // Ids are gathered first because replaceAt() erases from the map that the loop is walking.
    std::vector<int> replaced;
    for (auto& [id, b] : m_banners) {
        // Due once the request time plus latency is reached, within the epsilon. Asked at 2.0 with
        // a latency of 1.0, a frame at 2.9999999999 is answered and one at 2.99 waits.
        if (b.load != Load::Loading || b.requestedAt + m_latency > now + kTimeEpsilon) continue;
        b.load = m_fill ? Load::Filled : Load::NoFill;
        // No fill leaves hasAd and advert untouched, so an earlier advertisement stays up.
        if (!m_fill) continue;
        b.advert = m_nextAdvert++;
        b.hasAd = true;
        emit("banner", "loaded", &b.unit, &b);
        if (!b.hidden) replaced.push_back(id);
    }
    for (int id : replaced)
        replaceAt(id);
    for (auto& [id, ad] : m_interstitials) {
        if (ad.load != Load::Loading || ad.requestedAt + m_latency > now + kTimeEpsilon) continue;
        ad.load = m_fill ? Load::Filled : Load::NoFill;
        // Unlike a banner, an interstitial takes no advert here; it gets its turn when shown, so
        // unshown fills use none up.
        if (m_fill) emit("interstitial", "loaded", &ad.unit);
    }
}

double HouseNetwork::stillFor() const {
    if (m_fullScreen || !m_deliveries.empty()) return 0;
    const double now = m_hooks.now();
    // The huge start value is returned as it is when no load is waiting. With a latency of 1.0,
    // loads asked at 2.0 and 2.4 and the time at 2.5, the answer is the smaller of 0.5 and 0.9; an
    // overdue one gives 0.
    double still = 1e300;
    for (const auto& [id, b] : m_banners)
        if (b.load == Load::Loading) still = std::min(still, b.requestedAt + m_latency - now);
    for (const auto& [id, ad] : m_interstitials)
        if (ad.load == Load::Loading) still = std::min(still, ad.requestedAt + m_latency - now);
    return std::max(still, 0.0);
}

void HouseNetwork::step() {
    double now = m_hooks.now();
    // Expired videos close before the deliveries run, so their resume goes out in this same step.
    // Interstitials must be excluded: their end time of 0 would close them at the first step.
    if (m_fullScreen && m_fullScreen->kind != FullScreenKind::Interstitial &&
        now + kTimeEpsilon >= m_fullScreen->endsAt)
        closeFullScreen();
    finishLoads(now);
    // What the deliveries start (a new request, another video) waits for a later frame.
    auto due = std::exchange(m_deliveries, {});
    // Walks the swapped-out list, since a delivery may push to m_deliveries, which would
    // invalidate a loop over that vector itself.
    for (auto& deliver : due)
        deliver();
}

nlohmann::ordered_json HouseNetwork::describe(float sw, float sh) const {
    auto loadName = [](Load l) {
        switch (l) {
            case Load::Idle:
                return "idle";
            case Load::Loading:
                return "loading";
            case Load::Filled:
                return "filled";
            case Load::NoFill:
                return "no fill";
        }
        return "idle";
    };
    nlohmann::ordered_json out;
    auto banners = nlohmann::ordered_json::array();
    for (auto& [id, b] : m_banners) {
        nlohmann::ordered_json banner{{"id", id},
                                      {"unit", b.unit},
                                      {"position", positionName(b.position)},
                                      {"load", loadName(b.load)},
                                      {"visible", b.hasAd && !b.hidden}};
        // The rectangle needs a real screen size, so the default of 0 by 0 leaves the field out,
        // while null means the banner fits nowhere on the given screen.
        if (sw > 0 && sh > 0 && b.hasAd && !b.hidden) {
            auto r = bannerRect(b.position, sw, sh);
            banner["rect"] = r ? nlohmann::ordered_json{r->x, r->y, r->w, r->h} : nullptr;
        }
        banners.push_back(std::move(banner));
    }
    auto interstitials = nlohmann::ordered_json::array();
    // showing turns false as soon as the player closes it, while interstitialShowing() stays true
    // until the notification is delivered.
    for (auto& [id, ad] : m_interstitials)
        interstitials.push_back(
            {{"id", id}, {"unit", ad.unit}, {"load", loadName(ad.load)}, {"showing", ad.showing}});
    out["banners"] = std::move(banners);
    out["interstitials"] = std::move(interstitials);
    out["fullScreen"] =
        m_fullScreen ? nlohmann::ordered_json(fullScreenName(m_fullScreen->kind)) : nullptr;
    out["fill"] = m_fill;
    out["latency"] = m_latency;
    out["video"] = {
        {"started", m_videoSdkStarted}, {"sdk", m_videoSdkReady}, {"engine", m_engineAdReady}};
    return out;
}

}  // namespace engine::ads
