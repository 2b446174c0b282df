// Every text of every screen against what is drawn behind it: the contrast ratio (WCAG 2) of the
// text's colour and its background, composed from the camera's background and the images drawn
// before the text that cover its middle, in the colours the front end draws (the game's looks,
// button tints, the fading of a greyed button's caption). Each screen is measured bare and with
// each of its dialogs and other hidden displays shown in turn, the settings toggles in both states.
// The figures are printed; every ratio must be at least 4.5:1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/game_looks.h"
#include "board/game_scene.h"
#include "board/piece_templates.h"
#include "engine/camera.h"
#include "engine/frontend/picture_book.h"
#include "engine/frontend/state_looks.h"
#include "engine/frontend/ui_tree.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/keyboard.h"
#include "engine/ui/text.h"
#include "menus/tests/menu_fixture.h"
#include "tests/real_screens.h"

namespace {

using engine::Color;
using engine::GameObject;

double linear(float c) {
  const double v = std::clamp(static_cast<double>(c), 0.0, 1.0);
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(Color c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }
double ratio(Color a, Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color over(Color top, Color below) {
  const float a = top.a;
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1.0f};
}
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

std::string pathOf(const GameObject* o) {
  std::string p = o->name();
  for (const GameObject* q = o->parent(); q; q = q->parent()) p = q->name() + "/" + p;
  return p;
}

bool underGreyedButton(const GameObject* o) {
  for (; o && !o->getComponent<engine::Canvas>(); o = o->parent())
    if (const auto* b = o->getComponent<engine::Button>()) return b->look() == engine::Button::Look::Disabled;
  return false;
}

struct Figure {
  std::string where;
  Color text, background;
  double ratio;
};

class Contrast : public menus_test::MenuFixture {
protected:
  Contrast() { real_screens::prepare(engine, book, looks); }

  // Every shown text now, against what is drawn before it under its middle.
  void measure(const std::string& screen) {
    engine::applyGridLayouts(engine);
    const std::vector<engine::frontend::UiElement> ui = engine::frontend::collectUi(engine);
    const engine::Camera* camera = engine::Camera::main(engine);
    for (std::size_t i = 0; i < ui.size(); ++i) {
      const auto& e = ui[i];
      if (!e.text || !e.text->enabled) continue;
      const engine::Vec2 middle = e.box.center();
      Color back = camera ? camera->background : Color::black();
      for (std::size_t j = 0; j < i; ++j) {
        const auto& b = ui[j];
        if (!b.image || !b.image->enabled || !engine::frontend::contains(b.box, middle)) continue;
        const auto& picture = book.find(b.image->sprite);
        if (picture.shape == engine::frontend::ShapeKind::Padlock || picture.shape == engine::frontend::ShapeKind::Check)
          continue;  // a symbol beside the text, not behind it
        if (b.image->fillAmount() < 1.0f) continue;  // a partly filled star: the text is not on it alone
        const Color tint = b.button ? b.button->tint() : Color::white();
        back = over(times(times(picture.tint, b.image->color), tint), back);
      }
      Color text = e.text->color;
      if (underGreyedButton(e.object)) text.a *= 0.55f;
      text = over(text, back);
      const std::string where = screen + ": " + pathOf(e.object);
      if (seen.insert({where, 0}).second) figures.push_back({where, text, back, ratio(text, back)});
    }
  }
  // Measures the screen bare, then with each hidden dialog or display named shown in turn.
  void measureWithEach(const std::string& screen, const std::vector<std::string>& displays) {
    measure(screen);
    for (engine::Dialog* d : engine.findObjectsOfType<engine::Dialog>(true)) {
      GameObject& panel = d->gameObject();
      if (panel.activeSelf()) continue;
      panel.setActive(true);
      measure(screen);
      panel.setActive(false);
    }
    for (const std::string& name : displays) {
      GameObject* o = engine.findObject(name);
      ASSERT_NE(o, nullptr) << name;
      o->setActive(true);
      measure(screen);
      o->setActive(false);
    }
  }
  // Clicks every settings toggle (on the shown settings panel) and runs a frame, so that the faces follow.
  void flipToggles(const std::string& panel) {
    GameObject& p = *engine.findObject(panel);
    p.setActive(true);
    for (const char* t : {"btnSound", "btnVibration", "btnAnimation"}) {
      engine::Button* b = p.find(t)->getComponent<engine::Button>();
      inFrame.push_back([b] { b->click(); });
    }
    frames(2);
  }

  engine::frontend::PictureBook book;
  engine::frontend::StateLooks looks;
  std::vector<Figure> figures;
  std::map<std::string, int> seen;
};

TEST_F(Contrast, EveryTextStandsAtLeastFourAndAHalfToOneAgainstItsBackground) {
  openStartScreen();
  measureWithEach("start", {});
  flipToggles("settingpanel");
  measure("start, toggles off");

  store().isChalengerMode = true;
  engine.loadSceneNow("SelectMap");
  frames(3);
  auto& select = menus_test::findThe<ControlSelectedMode>(engine);
  measureWithEach("difficulties", {"GoldInstantPanel", "Loadingpn"});
  inFrame.push_back([&select] { select.SelectedDifficult("Beginner", 150); });
  frames(3);
  measure("sets");
  inFrame.push_back([&select] { select.SelectedDifficultInLevel("Beginner", 1, 75, 150); });
  frames(3);
  measure("puzzles");

  real_screens::openFirstPuzzle(engine);
  frames(3);
  measureWithEach("puzzle", {"GoldInstantPanel", "UnsolvedPanel", "btnPassit"});
  flipToggles("SoundPanel");
  measure("puzzle, toggles off");

  ASSERT_GT(figures.size(), 60u) << "the screens were not all measured";
  std::sort(figures.begin(), figures.end(), [](const Figure& a, const Figure& b) { return a.ratio < b.ratio; });
  std::printf("%-72s %8s  %-18s %-18s\n", "text", "ratio", "text colour", "background");
  const auto rgb = [](Color c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return std::string(buf);
  };
  for (const Figure& f : figures) {
    std::printf("%-72s %7.2f:1  %-18s %-18s\n", f.where.c_str(), f.ratio, rgb(f.text).c_str(), rgb(f.background).c_str());
    EXPECT_GE(f.ratio, 4.5) << f.where << ": " << rgb(f.text) << " on " << rgb(f.background);
  }
}

}  // namespace
