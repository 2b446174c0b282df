// The remote update notice.
#include "services/update_popup.h"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/text.h"
#include "services/notice_text.h"
#include "services/platform/http_fetch.h"
#include "services/platform/link_opener.h"
#include "services/platform/service_platform.h"

thread_local UpdatePopup* UpdatePopup::instance = nullptr;

namespace {
constexpr const char* kSkipKey = "skipvs";
}

UpdatePopup::UpdatePopup()
    : probeUrl(services::platform().updateProbeUrl),
      documentUrl(services::platform().updateDocumentUrl),
      openLink(services::openWebLink) {}

std::int32_t UpdatePopup::GetNumbleOnStringVS(std::string_view nameVs) {
  std::string digits;
  for (char c : nameVs)
    if (c != '.') digits += c;
  std::size_t begin = 0, end = digits.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(digits[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(digits[end - 1]))) --end;
  // from_chars takes '-' but not '+'; one sign at most.
  if (begin + 1 < end && digits[begin] == '+' && digits[begin + 1] != '-') ++begin;
  std::int32_t value = 0;
  const char* first = digits.data() + begin;
  const char* last = digits.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range)
    throw std::out_of_range("version '" + std::string(nameVs) + "' is outside the 32-bit range");
  if (ec != std::errc() || ptr != last || first == last)
    throw std::invalid_argument("version '" + std::string(nameVs) + "' is not a number");
  return value;
}

void UpdatePopup::onCreate() { instance = this; }

void UpdatePopup::onDestroy() {
  if (instance == this) instance = nullptr;
}

void UpdatePopup::onStart() {
  engine::KeyValueStore& store = engine().store();
  if (!store.hasKey(kSkipKey)) {
    store.setInt(kSkipKey, GetNumbleOnStringVS(runningVersion));
    store.save();
  }
  startRoutine(GetDataInternet());
}

engine::Routine UpdatePopup::GetDataInternet() {
  if (probeUrl.empty() || documentUrl.empty()) {
    engine::Log::info("update notice: no probe or document address set; no check");
    co_return;
  }
  const auto www = services::HttpFetch::start(probeUrl, limits);
  while (!www->done()) co_await engine::NextFrame{};
  if (!www->result().ok) {
    engine::Log::info("k có mạng");
    co_return;
  }
  const auto w = services::HttpFetch::start(documentUrl, limits);
  while (!w->done()) co_await engine::NextFrame{};
  if (!w->result().ok) {
    engine::Log::info("link chết");
    co_return;
  }
  checkStr = w->result().body;
  const auto document = nlohmann::json::parse(checkStr);
  const auto& idadmod = document.at("idadmod");
  const auto baner = idadmod.at("baner").get<std::string>();
  const auto banerfull = idadmod.at("banerfull").get<std::string>();
  (void)banerfull;
  engine::Log::info(engine::logExcerpt(baner));
  const auto& version = document.at("version");
  const std::int32_t remote = GetNumbleOnStringVS(version.at("name").get<std::string>());
  if (remote > GetNumbleOnStringVS(runningVersion) && remote > engine().store().getInt(kSkipKey, 0)) {
    const auto text = [&version](const char* key, std::size_t chars, std::size_t lines) {
      return services::fitNoticeText(version.at(key).get<std::string>(), chars, lines);
    };
    if (title) title->text = text("title", services::kNoticeTitleChars, 2);
    if (content) content->text = text("content", services::kNoticeBodyChars, services::kNoticeBodyLines);
    _linkUpdate = version.at("linkUpdate").get<std::string>();
    startRoutine(UpdateVs());
  }
}

engine::Routine UpdatePopup::UpdateVs() {
  co_await engine::WaitSeconds{1.0f};
  if (auto* panel = panelupdate.get()) panel->setActive(true);
}

void UpdatePopup::hidePanel() {
  if (auto* panel = panelupdate.get()) panel->setActive(false);
}

void UpdatePopup::OnClicLater() { hidePanel(); }

void UpdatePopup::OnClicSkipVs() {
  hidePanel();
  const auto document = nlohmann::json::parse(checkStr);
  engine().store().setInt(kSkipKey, GetNumbleOnStringVS(document.at("version").at("name").get<std::string>()));
  engine().store().save();
}

void UpdatePopup::OnClicUpDate() {
  hidePanel();
  if (openLink) openLink(_linkUpdate);
}
