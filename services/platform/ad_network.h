// A local advertising network in the shape of a mobile advertising SDK: a banner, interstitials,
// rewarded videos and app-open advertisements. Advertisements load after a delay and are drawn as
// UI data on canvases of their own (a 320 x 50 banner at the bottom; full-screen ads with a
// countdown and a close control). Every report is delivered from update(), on the game's thread.
// Fill rate, load delay, show failures and durations are settings, for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace engine {
class Engine;
class Button;
class Text;
}  // namespace engine

namespace services {

struct AdNetworkSettings {
  double loadDelaySeconds = 0.5;     // real time from a load request to its report
  double fillRate = 1.0;             // chance that a load is filled (0..1)
  bool failShows = false;            // every show is refused (nothing appears, no report)
  float interstitialSeconds = 5.0f;  // countdown before the close control of an interstitial
  float rewardedSeconds = 15.0f;     // length of a rewarded video; closing earlier earns nothing
  float appOpenSeconds = 3.0f;       // countdown before the close control of an app-open ad
  std::uint32_t seed = 1;            // for the fill draws
};

struct AdError {
  std::string message;
  std::string GetMessage() const { return message; }
};

// A default request: no keywords, no targeting.
struct AdRequest {};

enum class AdPosition { Bottom };
enum class ScreenOrientation { Portrait };

class AdNetwork;

// State shared by every kind of advertisement.
class AdBase {
public:
  explicit AdBase(AdNetwork& network, std::string unit) : network_(&network), unit_(std::move(unit)) {}
  virtual ~AdBase() = default;
  AdBase(const AdBase&) = delete;
  AdBase& operator=(const AdBase&) = delete;
  const std::string& unit() const { return unit_; }
  bool IsLoaded() const { return loaded_; }
  bool loading() const { return loading_; }

protected:
  friend class AdNetwork;
  AdNetwork* network_;
  std::string unit_;
  bool loaded_ = false;
  bool loading_ = false;
  std::uint64_t loadTicket_ = 0;  // a newer load replaces an older one still under way
};

class BannerView : public AdBase, public std::enable_shared_from_this<BannerView> {
public:
  BannerView(AdNetwork& network, std::string unit, int width, int height, AdPosition position);
  ~BannerView() override;
  std::function<void()> OnAdLoaded;
  std::function<void(const AdError&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  bool visible() const { return visible_; }
  int width() const { return width_; }
  int height() const { return height_; }

private:
  friend class AdNetwork;
  int width_, height_;
  bool visible_ = false;
  engine::ObjectRef overlay_;
};

class InterstitialAd : public AdBase, public std::enable_shared_from_this<InterstitialAd> {
public:
  InterstitialAd(AdNetwork& network, std::string unit) : AdBase(network, std::move(unit)) {}
  std::function<void()> OnAdLoaded;
  std::function<void(const AdError&)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  void LoadAd(const AdRequest& request);
  // Returns false when the ad cannot be shown (not loaded, or refused).
  bool Show();
};

class RewardedAd : public AdBase, public std::enable_shared_from_this<RewardedAd> {
public:
  RewardedAd(AdNetwork& network, std::string unit) : AdBase(network, std::move(unit)) {}
  std::function<void()> OnAdClosed;
  std::function<void()> OnUserEarnedReward;
  std::function<void()> OnAdOpening;
  std::function<void(const AdError&)> OnAdFailedToLoad;
  std::function<void()> OnPaidEvent;
  void LoadAd(const AdRequest& request);
  // Returns false when the video cannot be shown (not loaded, or refused): no report follows.
  bool Show();
};

class AppOpenAd : public AdBase, public std::enable_shared_from_this<AppOpenAd> {
public:
  using LoadDone = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
  AppOpenAd(AdNetwork& network, std::string unit) : AdBase(network, std::move(unit)) {}
  static void Load(AdNetwork& network, const std::string& unit, ScreenOrientation orientation,
                   const AdRequest& request, LoadDone done);
  std::function<void()> OnAdDidDismissFullScreenContent;
  std::function<void(const AdError&)> OnAdFailedToPresentFullScreenContent;
  std::function<void()> OnAdDidPresentFullScreenContent;
  std::function<void()> OnAdDidRecordImpression;
  std::function<void(const std::string& currency, std::int64_t value)> OnPaidEvent;
  void Show();
};

// What a full-screen advertisement on screen looks like to a test or the front end.
struct FullScreenOverlay {
  engine::ObjectRef root;        // the canvas object
  engine::Button* close = nullptr;
  engine::Text* countdown = nullptr;
  std::string kind;              // "interstitial", "rewarded", "app-open"
};

class AdNetwork {
public:
  explicit AdNetwork(AdNetworkSettings settings = {});
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  AdNetworkSettings& settings() { return settings_; }

  // Starts the network; `done` is called from the next update().
  void Initialize(std::function<void()> done);
  // The engine on which overlays are drawn and whose real time drives the network.
  void attach(engine::Engine& engine);
  // Forgets the engine and every report still to come.
  void detach();
  // Delivers the reports that are due and runs the countdowns; call once per frame.
  void update();

  // The full-screen advertisement on screen, if any.
  const std::optional<FullScreenOverlay>& overlay() const { return overlay_; }
  // The banner's canvas object, when a banner is shown.
  engine::GameObject* bannerObject() const;
  int loadsRequested() const { return loadsRequested_; }

private:
  friend class BannerView;
  friend class InterstitialAd;
  friend class RewardedAd;
  friend class AppOpenAd;

  struct Pending {
    double due;
    std::function<void()> report;
  };
  double now() const;
  void later(double delay, std::function<void()> report);
  // Starts a load of `ad`; `filled` or `failed` runs when it ends (unless a newer load began).
  void startLoad(AdBase& ad, std::weak_ptr<void> life, std::function<void()> filled,
                 std::function<void(const AdError&)> failed);
  bool showFullScreen(std::string kind, float seconds, std::function<void()> onOpen,
                      std::function<void(bool watchedToEnd)> onClose, std::function<void()> onEnd);
  void closeOverlay();
  void showBanner(BannerView& banner);
  void hideBanner(BannerView& banner);

  AdNetworkSettings settings_;
  std::mt19937 random_;
  engine::Engine* engine_ = nullptr;
  std::vector<Pending> pending_;
  std::optional<FullScreenOverlay> overlay_;
  double overlayEnds_ = 0.0;
  bool overlayEnded_ = false;
  std::function<void(bool)> overlayClosed_;
  std::function<void()> overlayEnd_;
  engine::ObjectRef banner_;
  int loadsRequested_ = 0;
  std::uint64_t nextTicket_ = 1;
};

}  // namespace services
