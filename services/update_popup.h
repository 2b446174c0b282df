// The remote update notice: when its scene starts it checks the network, fetches a small JSON
// document, and, when the version named there is newer than the running one and than the one the
// player chose to skip, fills the notice panel and shows it a second later.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/game_object.h"
#include "services/platform/http_request.h"

namespace engine {
class Text;
}

class UpdatePopup : public engine::Component {
public:
  // The most recently created notice component.
  static thread_local UpdatePopup* instance;

  engine::Text* title = nullptr;
  engine::Text* content = nullptr;
  engine::ObjectRef panelupdate;
  std::string checkStr;
  std::string _linkUpdate;

  // Settings: the connectivity probe and the document's address (the service platform's when
  // made), the request limits, the running version (the build's), and how a link is opened (the
  // desktop's opener, for http(s) only).
  std::string probeUrl;
  std::string documentUrl;
  services::HttpLimits limits;
  std::string runningVersion = PUSHERS_VERSION;
  std::function<bool(const std::string&)> openLink;

  UpdatePopup();

  // The version text without its dots, read as a decimal 32-bit integer ("1.2.3" is 123). Throws
  // std::invalid_argument or std::out_of_range, naming the text, when it is not one.
  static std::int32_t GetNumbleOnStringVS(std::string_view nameVs);
  void InitAds(const std::string& baner, const std::string& fullbaner) { (void)baner, (void)fullbaner; }

  void OnClicLater();
  void OnClicSkipVs();
  void OnClicUpDate();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

private:
  engine::Routine GetDataInternet();
  engine::Routine UpdateVs();
  void hidePanel();
};
