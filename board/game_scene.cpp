// The puzzle scene "GameScene".
#include "board/game_scene.h"

#include <functional>
#include <string>

#include "board/fate_out.h"
#include "board/game_controller.h"
#include "board/load_text_file.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "mechanics/touch_screen.h"

namespace board {
namespace {

// The board's cells run 0..5 and 0..7; the camera looks at the board's centre, a little low so
// that the top of the canvas holds the puzzle's name, moves and record.
constexpr float kCameraX = 2.5f;
constexpr float kCameraY = 4.3f;
constexpr float kCameraSize = 7.2f;

using engine::GameObject;

GameObject& uiObject(engine::Engine& e, GameObject& parent, std::string name, float x, float y, float w, float h) {
  GameObject& o = e.createObject(std::move(name), &parent);
  auto& rect = o.addComponent<engine::UiRect>();
  rect.setAnchoredPosition({x, y});
  rect.sizeDelta = {w, h};
  return o;
}

engine::Text* label(engine::Engine& e, GameObject& parent, std::string name, std::string text, float x, float y,
                    float w = 600.0f, float h = 80.0f, float fontSize = 48.0f) {
  GameObject& o = uiObject(e, parent, std::move(name), x, y, w, h);
  auto& t = o.addComponent<engine::Text>();
  t.text = std::move(text);
  t.color = engine::Color::white();
  t.fontSize = fontSize;
  return &t;
}

engine::Image* image(engine::Engine& e, GameObject& parent, std::string name, float x, float y, float w, float h,
                     engine::Color color = engine::Color::white()) {
  GameObject& o = uiObject(e, parent, std::move(name), x, y, w, h);
  auto& img = o.addComponent<engine::Image>();
  img.color = color;
  return &img;
}

GameObject& button(engine::Engine& e, GameObject& parent, std::string name, std::string caption, float x, float y,
                   std::function<void()> onClick, float w = 300.0f, float h = 110.0f) {
  GameObject& o = uiObject(e, parent, std::move(name), x, y, w, h);
  o.addComponent<engine::Image>().color = {0.22f, 0.5f, 0.85f, 1.0f};
  o.addComponent<engine::Button>().bind(std::move(onClick));
  if (!caption.empty()) label(e, o, "Text", std::move(caption), 0.0f, 0.0f, w, h, 40.0f);
  return o;
}

GameObject& panel(engine::Engine& e, GameObject& canvas, std::string name, float w = 900.0f, float h = 900.0f) {
  GameObject& p = uiObject(e, canvas, std::move(name), 0.0f, 0.0f, w, h);
  p.addComponent<engine::Image>().color = {0.1f, 0.12f, 0.18f, 0.96f};
  p.setActive(false);
  return p;
}

void buildBorder(engine::Engine& e) {
  for (int x = -1; x <= 6; ++x)
    for (int y = -1; y <= 8; ++y) {
      if (x >= 0 && x <= 5 && y >= 0 && y <= 7) continue;
      GameObject& wall =
          e.templates().instantiate("other/Wall_outsize 1", {static_cast<float>(x), static_cast<float>(y), 0.0f});
      wall.setTag("WALL_OUTSIZE");
      wall.setName("Wall_outsize border");
    }
}

}  // namespace

void registerGameScene(engine::Engine& engine) { engine.registerScene("GameScene", buildGameScene); }

void buildGameScene(engine::Engine& e) {
  GameObject& camObject = e.createObject("Main Camera");
  camObject.setTag("MainCamera");
  camObject.setPosition({kCameraX, kCameraY, -10.0f});
  camObject.addComponent<engine::Camera>().orthographicSize = kCameraSize;

  buildBorder(e);

  // The controller comes first: its set-up runs before the loader's first load.
  auto& gc = e.createObject("GameController").addComponent<GameController>();
  e.createObject("LoadTextFile").addComponent<LoadTextFile>();
  e.createObject("TouchScreen").addComponent<TouchScreen>();

  GameObject& canvas = e.createObject("Canvas");
  canvas.addComponent<engine::Canvas>();
  auto* c = &gc;

  // Top bar: the puzzle, its difficulty, moves, record and the stars already earned.
  gc.txtNamelevel = label(e, canvas, "txtNamelevel", "", 0.0f, 880.0f, 800.0f, 70.0f, 52.0f);
  gc.txtLevel = label(e, canvas, "txtLevel", "", 0.0f, 800.0f, 600.0f, 60.0f, 44.0f);
  gc.txtMoves = label(e, canvas, "txtMoves", "Moves:0", -300.0f, 710.0f, 400.0f, 60.0f, 40.0f);
  gc.txtRecord = label(e, canvas, "txtRecord", "Best:0", 300.0f, 710.0f, 400.0f, 60.0f, 40.0f);
  for (int i = 0; i < 3; ++i)
    gc.Stars.push_back(image(e, canvas, "Star" + std::to_string(i + 1), -90.0f + 90.0f * static_cast<float>(i), 630.0f,
                             70.0f, 70.0f, engine::Color::black()));
  GameObject& goldBox = uiObject(e, canvas, "Gold", 380.0f, 880.0f, 260.0f, 70.0f);
  gc.txtYourGoldUnLock = label(e, goldBox, "txtYourGoldUnLock", "0", 0.0f, 0.0f, 260.0f, 70.0f, 44.0f);

  // Bottom bar: previous, restart, next or skip, home, settings.
  gc.btnPreview = &button(e, canvas, "btnPreview", "<", -380.0f, -860.0f, [c] { c->PreviewClick(); }, 160.0f);
  button(e, canvas, "btnRestart", "Restart", -170.0f, -860.0f, [c] { c->ReStartClick(); }, 220.0f);
  gc.btnNext = &button(e, canvas, "btnNext", ">", 380.0f, -860.0f, [c] { c->NextClick(); }, 160.0f);
  gc.btnPassit = &button(e, canvas, "btnPassit", "Skip", 380.0f, -860.0f, [c] { c->btnPassitClick(); }, 160.0f);
  button(e, canvas, "btnHome", "Home", 70.0f, -860.0f, [c] { c->HomeClick(); }, 200.0f);
  button(e, canvas, "btnSetting", "Settings", 0.0f, -740.0f, [c] { c->soundClick(); }, 260.0f, 90.0f);

  // Win panel.
  GameObject& win = panel(e, canvas, "WinPanel", 900.0f, 1000.0f);
  gc.WinPanel = &win;
  label(e, win, "Title", "Solved!", 0.0f, 380.0f, 800.0f, 100.0f, 72.0f);
  for (int i = 0; i < 3; ++i) {
    engine::Image* star = image(e, win, "StarOK" + std::to_string(i + 1), -220.0f + 220.0f * static_cast<float>(i),
                                200.0f, 180.0f, 180.0f, {1.0f, 0.82f, 0.2f, 1.0f});
    star->setFillAmount(0.0f);
    gc.StarOK.push_back(star);
  }
  label(e, win, "MovesCaption", "Moves", -200.0f, 20.0f, 360.0f, 60.0f, 40.0f);
  gc.txtMoveOk = label(e, win, "txtMoveOk", "", 200.0f, 20.0f, 360.0f, 60.0f, 40.0f);
  label(e, win, "BestCaption", "Best", -200.0f, -70.0f, 360.0f, 60.0f, 40.0f);
  gc.txtBestRecoredOk = label(e, win, "txtBestRecoredOk", "", 200.0f, -70.0f, 360.0f, 60.0f, 40.0f);
  label(e, win, "GoldCaption", "Gold", -200.0f, -160.0f, 360.0f, 60.0f, 40.0f);
  gc.txtGold = label(e, win, "txtGold", "", 200.0f, -160.0f, 360.0f, 60.0f, 40.0f);
  button(e, win, "btnOK", "OK", 0.0f, -360.0f, [c] { c->OKClick(); });
  gc.StarPartical = &uiObject(e, canvas, "StarPartical", 0.0f, 300.0f, 900.0f, 400.0f);
  gc.StarPartical->setActive(false);

  // Settings panel with the three toggles.
  GameObject& settings = panel(e, canvas, "SoundPanel", 800.0f, 800.0f);
  gc.SoundPanel = &settings;
  label(e, settings, "Title", "Settings", 0.0f, 300.0f, 700.0f, 90.0f, 60.0f);
  const std::function<void()> toggles[] = {[c] { c->soundsettingclick(); }, [c] { c->VibrationsClick(); },
                                           [c] { c->AnimationClick(); }};
  const char* toggleNames[] = {"Sound", "Vibration", "Animation"};
  for (int i = 0; i < 3; ++i) {
    GameObject& t = button(e, settings, std::string("btn") + toggleNames[i], toggleNames[i], 0.0f,
                           150.0f - 150.0f * static_cast<float>(i), toggles[i], 500.0f, 110.0f);
    gc.ListButtonSound[static_cast<std::size_t>(i)] = t.getComponent<engine::Image>();
  }
  gc.SpriteEnableDisebleSound = {"sound_on", "sound_off", "vibration_on", "vibration_off", "animation_on",
                                 "animation_off"};
  button(e, settings, "btnClose", "Close", 0.0f, -300.0f, [c] { c->btnExitSoundClick(); });

  // First-visit help.
  GameObject& help = panel(e, canvas, "ExitPanel", 900.0f, 900.0f);
  gc.ExitPanel = &help;
  label(e, help, "Title", "How to play", 0.0f, 340.0f, 800.0f, 90.0f, 60.0f);
  label(e, help, "Body", "Tap a pusher to push. Tap it again to pull its arm back. Cover every target with a block.",
        0.0f, 80.0f, 800.0f, 360.0f, 40.0f);
  button(e, help, "btnClose", "Play", 0.0f, -320.0f, [c] { c->ExitPanelClick(); });

  // Skip, not-enough-gold and shop panels.
  GameObject& skip = panel(e, canvas, "Passitpanel", 900.0f, 700.0f);
  gc.Passitpanel = &skip;
  label(e, skip, "Title", "Skip this puzzle for " + std::to_string(kSkipPrice) + " gold?", 0.0f, 180.0f, 800.0f, 120.0f, 48.0f);
  button(e, skip, "btnConfirm", "Skip", -180.0f, -180.0f, [c] { c->btnConfirmClick(kSkipPrice); });
  button(e, skip, "btnCancel", "Cancel", 180.0f, -180.0f, [c] { c->btnExitPassit(); });

  GameObject& poor = panel(e, canvas, "NotEnoughpanel", 900.0f, 800.0f);
  gc.NotEnoughpanel = &poor;
  label(e, poor, "Title", "Not enough gold", 0.0f, 250.0f, 800.0f, 100.0f, 56.0f);
  button(e, poor, "btnShop", "Shop", 0.0f, 60.0f, [c] { c->btnShopActiveClick(); }, 500.0f);
  button(e, poor, "btnWatchVideo", "Watch a video: +" + std::to_string(kWatchVideoGold), 0.0f, -100.0f,
         [c] { c->btnWatchVideoClick(kWatchVideoGold); }, 600.0f);
  button(e, poor, "btnClose", "Close", 0.0f, -270.0f, [c] { c->btnExitNotEnought(); });

  GameObject& shop = panel(e, canvas, "ShopPanel", 950.0f, 1300.0f);
  gc.ShopPanel = &shop;
  label(e, shop, "Title", "Gold shop", 0.0f, 560.0f, 800.0f, 100.0f, 60.0f);
  button(e, shop, "btnClose", "Close", 0.0f, -560.0f, [c] { c->btnExitShopClick(); });

  // Relaxed-mode badge.
  GameObject& relaxed = uiObject(e, canvas, "UnsolvedPanel", 0.0f, 560.0f, 500.0f, 60.0f);
  label(e, relaxed, "Text", "Relaxed mode", 0.0f, 0.0f, 500.0f, 60.0f, 36.0f);
  relaxed.setActive(false);
  gc.UnsolvedPanel = &relaxed;

  // Gold change panel.
  GameObject& goldChange = uiObject(e, canvas, "GoldInstantPanel", 0.0f, 450.0f, 400.0f, 100.0f);
  gc.txtGoldInstantSubOrAdd = label(e, goldChange, "txtGoldInstantSubOrAdd", "+", -80.0f, 0.0f, 80.0f, 100.0f, 56.0f);
  gc.TxtGoldInstantPanel = label(e, goldChange, "TxtGoldInstantPanel", "0", 60.0f, 0.0f, 240.0f, 100.0f, 56.0f);
  goldChange.setActive(false);
  gc.GoldInstantPanel = &goldChange;

  // The transition overlay, over everything.
  GameObject& fade = uiObject(e, canvas, "FateOut", 0.0f, 0.0f, 1080.0f, 1920.0f);
  fade.addComponent<engine::Image>().color = {0.05f, 0.05f, 0.08f, 1.0f};
  fade.addComponent<FateOut>();
  fade.setActive(false);
  gc.FateOut = &fade;
}

}  // namespace board
