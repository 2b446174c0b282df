// The player's notice that progress is not being saved.
#include "menus/store_notice.h"

#include "engine/engine.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/ui_build.h"

namespace menus {

void StoreNotice::onStart() {
  if (lasting) return;
  // A problem already there at the start is the start screen's to show.
  told_ = engine().store().problem();
  toldOnce_ = !told_.empty();
}

void StoreNotice::onFrame() {
  if (!line) return;
  if (lasting) {
    const std::string problem = engine().store().problem();
    if (problem != line->text) show(problem);
    return;
  }
  if (!toldOnce_) {
    std::string problem = engine().store().problem();
    if (!problem.empty()) {
      toldOnce_ = true;
      told_ = std::move(problem);
      hideAt_ = engine().time().realtime + static_cast<double>(showSeconds);
      // On the start screen its own line tells.
      for (const StoreNotice* notice : engine().findObjectsOfType<StoreNotice>())
        if (notice->lasting) return;
      show(told_);
    }
  } else if (line->gameObject().activeSelf() && engine().time().realtime >= hideAt_) {
    show({});
  }
}

void StoreNotice::show(const std::string& problem) {
  line->text = problem;
  (box ? *box : line->gameObject()).setActive(!problem.empty());
}

void addStoreNotice(engine::Engine& e, engine::GameObject& canvas) {
  engine::Text& text = label(e, canvas, "txtStoreNotice", "", {0.0f, 905.0f}, {1040.0f, 60.0f}, 30.0f, kAccent);
  text.gameObject().setActive(false);
  auto& startLine = e.createObject("StoreNotice").addComponent<StoreNotice>();
  startLine.line = &text;

  if (e.findObject("StoreNoticeBanner")) return;
  // Above the scenes' canvases, below the advertising network's banner and overlays.
  engine::GameObject& root = canvasRoot(e, "StoreNoticeBanner", 800);
  e.keepAcrossSceneLoads(root);
  engine::GameObject& strip = image(e, root, "Strip", "", {0.0f, 900.0f}, {1080.0f, 110.0f}, kBackdrop).gameObject();
  engine::Text& bannerText = label(e, strip, "Text", "", {0.0f, 0.0f}, {1040.0f, 90.0f}, 34.0f, kAccent);
  strip.setActive(false);
  auto& banner = root.addComponent<StoreNotice>();
  banner.lasting = false;
  banner.line = &bannerText;
  banner.box = &strip;
}

}  // namespace menus
