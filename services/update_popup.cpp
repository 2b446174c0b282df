// The remote update notice.
#include "services/update_popup.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/text.h"
#include "services/notice_text.h"
#include "services/platform/http_fetch.h"
#include "services/platform/link_opener.h"
#include "services/platform/service_platform.h"
#include "services/update_document.h"

// Runs the update check as a routine spread over frames and answers the notice's buttons. Starting
// the component seeds the skipped version and launches the check, which fetches the probe, then
// the document, and hands over to a second routine that shows the panel. The document text and
// link are kept in members, because the button handlers need them after the check has ended.
thread_local UpdatePopup* UpdatePopup::instance = nullptr;

namespace {
constexpr const char* kSkipKey = "skipvs";
}

UpdatePopup::UpdatePopup()
    : probeUrl(services::platform().updateProbeUrl),
      documentUrl(services::platform().updateDocumentUrl),
      openLink(services::openWebLink) {}

std::int32_t UpdatePopup::GetNumbleOnStringVS(std::string_view nameVs) { return services::versionNumber(nameVs); }

void UpdatePopup::onCreate() { instance = this; }

void UpdatePopup::onDestroy() {
  // A newer component may have taken over the pointer already; clearing it regardless would lose
  // that one.
  if (instance == this) instance = nullptr;
}

void UpdatePopup::onStart() {
  engine::KeyValueStore& store = engine().store();
  // Only a store without the key is seeded, so a version skipped earlier survives later starts.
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
  // Only the success of the probe counts; its body is ignored.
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
  const services::UpdateDocument document = services::readUpdateDocument(checkStr);
  engine::Log::info(engine::logExcerpt(document.baner));
  // Both comparisons are strict: running 107 with 110 skipped, a document naming 110 stays silent
  // and 111 is shown.
  if (document.version > GetNumbleOnStringVS(runningVersion) && document.version > engine().store().getInt(kSkipKey, 0)) {
    if (title) title->text = services::fitNoticeText(document.title, services::kNoticeTitleChars, 2);
    if (content) content->text = services::fitNoticeText(document.content, services::kNoticeBodyChars, services::kNoticeBodyLines);
    _linkUpdate = document.linkUpdate;
    startRoutine(UpdateVs());
  }
}

engine::Routine UpdatePopup::UpdateVs() {
  co_await engine::WaitSeconds{1.0f};
  // The reference is looked up after the wait, since the panel may be gone by then.
  if (auto* panel = panelupdate.get()) panel->setActive(true);
}

void UpdatePopup::hidePanel() {
  if (auto* panel = panelupdate.get()) panel->setActive(false);
}

// Stores nothing, so the same version is offered again at the next start.
void UpdatePopup::OnClicLater() { hidePanel(); }

void UpdatePopup::OnClicSkipVs() {
  hidePanel();
  // Parses the kept text again to get the offered version, which the next check compares against.
  engine().store().setInt(kSkipKey, services::readUpdateDocument(checkStr).version);
  engine().store().save();
}

void UpdatePopup::OnClicUpDate() {
  hidePanel();
  if (openLink) openLink(_linkUpdate);
}
