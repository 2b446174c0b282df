// The local advertising network: loads on a delay, overlays as UI data, reports from update().
#include "services/platform/ad_network.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace services {
namespace {

// Simulates an advertising network inside the engine: loads end after a set delay with a random
// fill, and shows are drawn as UI objects. Reports are queued with later() or raised by update()
// itself, so they reach the owner from update() and not from inside LoadAd or Show. startLoad
// keeps an ad's loading and loaded state, showFullScreen puts up one overlay at a time, and
// closeOverlay takes it down and queues the close report. attach has to come first, since both the
// clock and the UI belong to the engine.
constexpr int kOverlayOrder = 1000;  // above every game canvas
constexpr int kBannerOrder = 900;

engine::UiRect& rect(engine::GameObject& o, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot,
                     engine::Vec2 size) {
  auto& r = o.addComponent<engine::UiRect>();
  r.anchorMin = anchorMin, r.anchorMax = anchorMax, r.pivot = pivot, r.sizeDelta = size;
  return r;
}

engine::Text& label(engine::GameObject& o, std::string text, float size) {
  auto& t = o.addComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = engine::Color::white();
  return t;
}

}  // namespace

// ------------------------------------------------------------------ network

AdNetwork::AdNetwork(AdNetworkSettings settings) : settings_(settings), random_(settings.seed) {}

AdNetwork::~AdNetwork() = default;

void AdNetwork::Initialize(std::function<void()> done) {
  if (done) later(0.0, std::move(done));
}

void AdNetwork::attach(engine::Engine& engine) { engine_ = &engine; }

void AdNetwork::detach() {
  // Queued reports hold callbacks into the owner, so they are dropped unrun. The overlay's
  // callbacks go too: taking it down here reports nothing.
  pending_.clear();
  overlayClosed_ = nullptr;
  overlayEnd_ = nullptr;
  if (engine_) {
    if (auto* o = overlay_ ? overlay_->root.get() : nullptr) engine_->destroy(*o);
    if (auto* b = banner_.get()) engine_->destroy(*b);
  }
  overlay_.reset();
  banner_ = {};
  engine_ = nullptr;
}

// Without an engine the time is 0, so a 2 s load queued before attach is due at 2 and ends at the
// first update() of an engine already at 30 s.
double AdNetwork::now() const { return engine_ ? engine_->time().realtime : 0.0; }

void AdNetwork::later(double delay, std::function<void()> report) { pending_.push_back({now() + delay, std::move(report)}); }

void AdNetwork::update() {
  const double t = now();
  std::vector<Pending> due;
  // Entries not yet due stay in front; the rest are moved out before any runs, so a report may
  // queue new entries without disturbing the loop. Those wait for the next update(), even with no
  // delay. Reports run in the order of queueing, not of due time: at t = 10, entries due at 10, 12
  // and 9 run as 10, then 9, and 12 stays.
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [t](const Pending& p) { return p.due > t; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& p : due)
    if (p.report) p.report();

  if (!overlay_) return;
  const double left = overlayEnds_ - t;
  // Rounded up, so 4.2 s left reads 5 and 0.3 s reads 1.
  if (overlay_->countdown) overlay_->countdown->text = left > 0.0 ? std::to_string(static_cast<int>(std::ceil(left))) : "";
  if (left <= 0.0 && !overlayEnded_) {
    // The flag makes this happen once per overlay. The overlay itself stays up until its close
    // button is pressed.
    overlayEnded_ = true;
    if (overlay_->close) overlay_->close->interactable = true;
    if (auto end = std::exchange(overlayEnd_, nullptr)) end();
  }
}

engine::GameObject* AdNetwork::bannerObject() const { return banner_.get(); }

void AdNetwork::startLoad(AdBase& ad, std::weak_ptr<void> life, std::function<void()> filled,
                          std::function<void(const AdError&)> failed) {
  ++loadsRequested_;
  ad.loaded_ = false;
  ad.loading_ = true;
  // A new ticket makes an older load of the same ad lapse: if ticket 7 is followed by 8, the
  // report for 7 finds 8 in the ad and returns without changing it.
  const std::uint64_t ticket = ad.loadTicket_ = nextTicket_++;
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  // The draw lies from 0 up to but not including 1, so a rate of 1 always fills and a rate of 0
  // never does. The result is fixed at the request, not at the end of the delay.
  const bool fill = draw(random_) < settings_.fillRate;
  later(settings_.loadDelaySeconds, [&ad, life, ticket, fill, filled = std::move(filled), failed = std::move(failed)] {
    // The ad is held by reference, so life has to be tested before the ad is read.
    if (life.expired() || ad.loadTicket_ != ticket) return;  // the ad is gone, or a newer load replaced this one
    // The state is settled before the callbacks, which may then read it or start another load.
    ad.loading_ = false;
    ad.loaded_ = fill;
    if (fill) {
      if (filled) filled();
    } else if (failed) {
      failed(AdError{"No fill"});
    }
  });
}

bool AdNetwork::showFullScreen(std::string kind, float seconds, std::function<void()> onOpen,
                               std::function<void(bool)> onClose, std::function<void()> onEnd) {
  // A second show is refused while an overlay is up, which leaves the first one's callbacks in
  // place.
  if (!engine_ || settings_.failShows || overlay_) return false;
  engine::Engine& e = *engine_;
  engine::GameObject& root = e.createObject("AdOverlay");
  root.addComponent<engine::Canvas>().sortingOrder = kOverlayOrder;
  e.keepAcrossSceneLoads(root);
  engine::GameObject& back = e.createObject("Background", &root);
  rect(back, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  back.addComponent<engine::Image>().color = engine::Color{0.08f, 0.08f, 0.1f, 1.0f};
  engine::GameObject& title = e.createObject("Title", &root);
  rect(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 120});
  label(title, kind == "rewarded" ? "Test video" : "Test ad", 72.0f);
  engine::GameObject& count = e.createObject("Countdown", &root);
  rect(count, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100});
  count.setLocalPosition({0.0f, -160.0f, 0.0f});
  engine::GameObject& close = e.createObject("Close", &root);
  rect(close, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120});
  // The centre of the 120-unit button lies 90 in from the right and top edges, leaving a gap of
  // 30.
  close.setLocalPosition({engine::kCanvasWidth / 2 - 90.0f, engine::kCanvasHeight / 2 - 90.0f, 0.0f});
  close.addComponent<engine::Image>().color = engine::Color{0.3f, 0.3f, 0.3f, 1.0f};
  label(close, "X", 64.0f);
  auto& button = close.addComponent<engine::Button>();
  // A rewarded video may be left at any time (and then earns nothing); others wait for the countdown.
  button.interactable = kind == "rewarded";
  button.bind([this] { closeOverlay(); });

  // kind is moved away here, so the comparisons above have to come first.
  overlay_ = FullScreenOverlay{&root, &button, &label(count, "", 56.0f), std::move(kind)};
  overlayEnds_ = now() + static_cast<double>(seconds);
  overlayEnded_ = false;
  overlayClosed_ = std::move(onClose);
  overlayEnd_ = std::move(onEnd);
  // Queued, so the caller of Show has finished before it hears of the opening.
  if (onOpen) later(0.0, std::move(onOpen));
  return true;
}

void AdNetwork::closeOverlay() {
  if (!overlay_) return;
  if (engine_)
    if (auto* o = overlay_->root.get()) engine_->destroy(*o);
  // Copied now, because another overlay may have reset overlayEnded_ by the time the queued report
  // runs.
  const bool watched = overlayEnded_;
  overlay_.reset();
  // Closing before the countdown ends drops the end callback, and with it the reward of a rewarded
  // video.
  overlayEnd_ = nullptr;
  if (auto closed = std::exchange(overlayClosed_, nullptr)) later(0.0, [closed, watched] { closed(watched); });
}

void AdNetwork::showBanner(BannerView& banner) {
  // A strip that is already up stays, and the call changes nothing.
  if (!engine_ || banner_) return;
  engine::Engine& e = *engine_;
  engine::GameObject& root = e.createObject("AdBanner");
  root.addComponent<engine::Canvas>().sortingOrder = kBannerOrder;
  e.keepAcrossSceneLoads(root);
  engine::GameObject& strip = e.createObject("Banner", &root);
  rect(strip, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f},
       {static_cast<float>(banner.width()), static_cast<float>(banner.height())});
  // The pivot is at the strip's bottom centre, so half a canvas height down puts its lower edge on
  // the canvas's lower edge.
  strip.setLocalPosition({0.0f, -engine::kCanvasHeight / 2, 0.0f});
  strip.addComponent<engine::Image>().color = engine::Color{0.2f, 0.45f, 0.8f, 1.0f};
  label(strip, "Test banner", 30.0f);
  banner_ = &root;
  banner.overlay_ = &root;
}

// The network has one strip, so this removes it whichever BannerView asks.
void AdNetwork::hideBanner(BannerView& banner) {
  if (engine_)
    if (auto* b = banner_.get()) engine_->destroy(*b);
  banner_ = {};
  banner.overlay_ = {};
}

// ------------------------------------------------------------------ banner

BannerView::BannerView(AdNetwork& network, std::string unit, int width, int height, AdPosition)
    : AdBase(network, std::move(unit)), width_(width), height_(height) {}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest&) {
  // The callbacks hold a bare this pointer, which startLoad guards with the weak one. The ad
  // therefore has to be owned by a shared_ptr: otherwise the weak pointer is empty and the load
  // never ends.
  network_->startLoad(
      *this, weak_from_this(),
      [this] {
        if (OnAdLoaded) OnAdLoaded();
      },
      [this](const AdError& e) {
        if (OnAdFailedToLoad) OnAdFailedToLoad(e);
      });
}

void BannerView::Show() {
  // The flag lets a Hide before the delayed check cancel the show. With a 2 s delay, a load at 0
  // and Show at 1, the load ends at 2 and the strip appears at 3. If both are called in one frame,
  // the load was queued first and so is finished when the check runs.
  visible_ = true;
  if (loaded_) network_->showBanner(*this);
  // A banner shown before it has loaded appears when the load ends.
  else
    network_->later(network_->settings_.loadDelaySeconds, [self = weak_from_this()] {
      if (auto b = self.lock(); b && b->visible_ && b->loaded_) b->network_->showBanner(*b);
    });
}

void BannerView::Hide() {
  visible_ = false;
  network_->hideBanner(*this);
}

// ------------------------------------------------------------------ interstitial

void InterstitialAd::LoadAd(const AdRequest&) {
  network_->startLoad(
      *this, weak_from_this(),
      [this] {
        if (OnAdLoaded) OnAdLoaded();
      },
      [this](const AdError& e) {
        if (OnAdFailedToLoad) OnAdFailedToLoad(e);
      });
}

bool InterstitialAd::Show() {
  if (!loaded_) return false;
  std::weak_ptr<InterstitialAd> self = weak_from_this();
  const bool shown = network_->showFullScreen(
      "interstitial", network_->settings_.interstitialSeconds,
      [self] {
        if (auto a = self.lock(); a && a->OnAdOpening) a->OnAdOpening();
      },
      [self](bool) {
        // The locked pointer keeps the ad alive during the callback, in which the owner may
        // replace its own reference with a new ad.
        if (auto a = self.lock(); a && a->OnAdClosed) a->OnAdClosed();
      },
      nullptr);
  if (shown) loaded_ = false;  // one show per load
  return shown;
}

// ------------------------------------------------------------------ rewarded video

void RewardedAd::LoadAd(const AdRequest&) {
  // Success has no callback here; IsLoaded tells when the video is ready.
  network_->startLoad(*this, weak_from_this(), nullptr, [this](const AdError& e) {
    if (OnAdFailedToLoad) OnAdFailedToLoad(e);
  });
}

bool RewardedAd::Show() {
  if (!loaded_) return false;
  std::weak_ptr<RewardedAd> self = weak_from_this();
  const bool shown = network_->showFullScreen(
      "rewarded", network_->settings_.rewardedSeconds,
      [self] {
        if (auto a = self.lock(); a && a->OnAdOpening) a->OnAdOpening();
      },
      [self](bool) {
        if (auto a = self.lock(); a && a->OnAdClosed) a->OnAdClosed();
      },
      [self] {  // watched to the end: the reward, then the paid report
        // Runs when the countdown ends, while the overlay is still up, so the reward is reported
        // ahead of OnAdClosed.
        if (auto a = self.lock()) {
          if (a->OnUserEarnedReward) a->OnUserEarnedReward();
          if (a->OnPaidEvent) a->OnPaidEvent();
        }
      });
  if (shown) loaded_ = false;
  return shown;
}

// ------------------------------------------------------------------ app-open

void AppOpenAd::Load(AdNetwork& network, const std::string& unit, ScreenOrientation, const AdRequest&,
                     LoadDone done) {
  auto ad = std::make_shared<AppOpenAd>(network, unit);
  // The network keeps the ad alive until the load ends.
  network.startLoad(
      *ad, ad,
      [ad, done] {
        // The caller first receives the ad here, already loaded; a failed load hands over null and
        // the error instead.
        if (done) done(ad, std::nullopt);
      },
      [ad, done](const AdError& e) {
        if (done) done(nullptr, e);
      });
}

void AppOpenAd::Show() {
  std::weak_ptr<AppOpenAd> self = weak_from_this();
  const bool shown = network_->showFullScreen(
      "app-open", network_->settings_.appOpenSeconds,
      [self] {
        if (auto a = self.lock()) {
          if (a->OnAdDidPresentFullScreenContent) a->OnAdDidPresentFullScreenContent();
          if (a->OnAdDidRecordImpression) a->OnAdDidRecordImpression();
          if (a->OnPaidEvent) a->OnPaidEvent("USD", 1000);
        }
      },
      [self](bool) {
        if (auto a = self.lock(); a && a->OnAdDidDismissFullScreenContent) a->OnAdDidDismissFullScreenContent();
      },
      nullptr);
  // A refusal is reported from a later update() too, so the owner can drop the ad in its callback
  // after Show has returned.
  if (!shown)
    network_->later(0.0, [self] {
      if (auto a = self.lock(); a && a->OnAdFailedToPresentFullScreenContent)
        a->OnAdFailedToPresentFullScreenContent(AdError{"The ad could not be presented"});
    });
}

}  // namespace services
