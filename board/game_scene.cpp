// The puzzle scene "GameScene".
#include "board/game_scene.h"

#include <functional>
#include <string>
#include <vector>

#include "board/board_cursor.h"
#include "board/challenge_only.h"
#include "board/dead_end_notice.h"
#include "board/fate_out.h"
#include "board/game_controller.h"
#include "board/hint_control.h"
#include "board/load_text_file.h"
#include "board/puzzle_undo.h"
#include "board/solution_watch.h"
#include "board/tap_marker.h"
#include "board/tap_replay.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/keyboard.h"
#include "engine/ui/sprite.h"
#include "engine/ui/switch_caption.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "mechanics/board_motion.h"
#include "mechanics/touch_screen.h"
#include "progress/storage_local.h"
#include "services/scene_services.h"
#include "services/shop_panel.h"

namespace board {
namespace {

// The board's cells run 0..5 and 0..7; the camera looks at the board's centre, a little low so
// that the top of the canvas holds the puzzle's name, moves and record.
constexpr float kCameraX = 2.5f;
// The board's middle is at y 3.5, so looking at 4.3 draws the board 0.8 units below the middle of
// the view.
constexpr float kCameraY = 4.3f;
constexpr float kCameraSize = 7.2f;

using engine::GameObject;

// --- looks (drawing only): colours of the screen, and the picture names the front end draws
namespace look {
constexpr engine::Color kBackground{0.075f, 0.1f, 0.14f, 1.0f};
constexpr engine::Color kBoard{0.15f, 0.2f, 0.27f, 1.0f};
constexpr engine::Color kCell{0.19f, 0.245f, 0.32f, 1.0f};
constexpr engine::Color kBar{0.12f, 0.16f, 0.22f, 1.0f};
constexpr engine::Color kPanel{0.13f, 0.17f, 0.23f, 1.0f};
// Faces under white captions are dark enough for 4.5:1 (tests/contrast_test.cpp); the gold skip
// control takes a dark caption.
constexpr engine::Color kPrimary{0.12f, 0.36f, 0.75f, 1.0f};
constexpr engine::Color kNeutral{0.3f, 0.37f, 0.47f, 1.0f};
constexpr engine::Color kGo{0.13f, 0.45f, 0.3f, 1.0f};
// Serves both as the face of the skip button and as the text colour of the gold balance, so a
// change has to stay readable in both places.
constexpr engine::Color kGoldColor{1.0f, 0.78f, 0.22f, 1.0f};
constexpr engine::Color kSoftText{0.7f, 0.77f, 0.86f, 1.0f};
constexpr engine::Color kBadge{0.1f, 0.42f, 0.42f, 1.0f};
constexpr engine::Color kInk{0.1f, 0.1f, 0.13f, 1.0f};
}  // namespace look

// Shows the puzzle's move budget beside the move count.
class BudgetLabel : public engine::Component {
public:
  // Set by buildGameScene after the component is added; until then onFrame leaves the text alone.
  engine::Text* label = nullptr;
  // The loader is looked up by type on the first frame and kept. The text is written again every
  // frame, so a new puzzle's maxMove appears without the loader having to tell this label.
  void onFrame() override {
    if (!loader_) loader_ = engine().findObjectOfType<LoadTextFile>();
    if (label && loader_) label->text = "Budget:" + std::to_string(loader_->maxMove);
  }

private:
  // Not owned. A null value means not found yet, and the search is repeated each frame until it
  // succeeds.
  LoadTextFile* loader_ = nullptr;
};

// The board's floor: a slab under the 6 x 8 cells, and a tile on each cell.
void buildFloor(engine::Engine& e) {
  // Slab and tiles are all sprites of this one object, placed by their offsets, so moving the
  // object moves the whole floor.
  GameObject& floor = e.createObject("Floor");
  // Middle of the cell centres: halfway between 0 and 5, and between 0 and 7.
  floor.setPosition({2.5f, 3.5f, 0.0f});
  auto& slab = floor.addComponent<engine::Sprite>();
  slab.shape = engine::Sprite::Shape::RoundedRect;
  // Cells are one unit wide and centred on whole numbers, so they cover 6 x 8 units; the extra 0.3
  // leaves a rim of 0.15 on each side.
  slab.size = {6.3f, 8.3f};
  slab.cornerRadius = 0.04f;
  slab.color = look::kBoard;
  // One step below the tiles' -19, so the slab stays behind them.
  slab.sortingOrder = -20;
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 8; ++y) {
      auto& tile = floor.addComponent<engine::Sprite>();
      tile.shape = engine::Sprite::Shape::RoundedRect;
      // Smaller than the one-unit cell, which leaves a gap of 0.06 between neighbouring tiles
      // where the slab shows through.
      tile.size = {0.94f, 0.94f};
      tile.cornerRadius = 0.12f;
      // Offsets are relative to the floor's centre: cell (0, 0) gets (-2.5, -3.5), which lands on
      // world position (0, 0), and cell (5, 7) gets (2.5, 3.5).
      tile.offset = {static_cast<float>(x) - 2.5f, static_cast<float>(y) - 3.5f};
      tile.color = look::kCell;
      tile.sortingOrder = -19;
    }
}

// Positions run from the parent's centre to the box's centre, with y upwards, in canvas units.
// That is why a caption at (0, 0) with its button's size covers the button exactly.
GameObject& uiObject(engine::Engine& e, GameObject& parent, std::string name, float x, float y, float w, float h) {
  return engine::addUiBox(e, parent, std::move(name), {x, y}, {w, h});
}

// Returns the text component rather than its object, ready to be stored in a controller field; the
// pointer is of use only while that object lives.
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

// The caption becomes a child object named "Text", and later code finds it by that name to
// recolour it or to add a switch caption. An empty caption creates no such child.
GameObject& button(engine::Engine& e, GameObject& parent, std::string name, std::string caption, float x, float y,
                   std::function<void()> onClick, float w = 300.0f, float h = 110.0f) {
  GameObject& o = uiObject(e, parent, std::move(name), x, y, w, h);
  auto& face = o.addComponent<engine::Image>();
  face.color = look::kPrimary;
  face.sprite = "button";
  o.addComponent<engine::Button>().bind(std::move(onClick));
  if (!caption.empty()) label(e, o, "Text", std::move(caption), 0.0f, 0.0f, w, h, 40.0f);
  return o;
}

// Hides the component's object in relaxed mode, which has no record, budget, stars or gold.
template <class T>
T& challengeOnly(T& display) {
  // The word template is required because the type of display depends on T; without it the
  // compiler would read the angle bracket as a comparison.
  display.gameObject().template addComponent<ChallengeOnly>();
  return display;
}

// Colours a button's or panel's face.
GameObject& paint(GameObject& o, engine::Color color) {
  // Acts on the object's own image and not on its caption. An object without an image is returned
  // unchanged, so the face has to be added before painting.
  if (auto* face = o.getComponent<engine::Image>()) face->color = color;
  return o;
}

// Builds a hidden card in the middle of the canvas. The Dialog added here is what dialogDefault
// later looks up.
GameObject& panel(engine::Engine& e, GameObject& canvas, std::string name, float w = 900.0f, float h = 900.0f) {
  GameObject& p = uiObject(e, canvas, std::move(name), 0.0f, 0.0f, w, h);
  auto& card = p.addComponent<engine::Image>();
  card.color = look::kPanel;
  card.sprite = "panel";
  p.addComponent<engine::Dialog>();
  p.setActive(false);
  return p;
}

// Enter or Space on the dialog presses `defaultButton`. The back key keeps the puzzle screen's own
// rules (it closes the settings, else leaves), so no dialog here has a cancel key.
GameObject& dialogDefault(GameObject& panel, GameObject& defaultButton) {
  // The panel must come from panel(), since the Dialog is used without a null check. The button is
  // returned so that calls can be nested.
  panel.getComponent<engine::Dialog>()->setButtons(&defaultButton);
  return defaultButton;
}

// Keys that press a control of the bar while it is shown.
GameObject& shortcut(GameObject& control, std::vector<engine::KeyChord> keys) {
  // Replaces the whole key list of a newly added shortcut, so all chords for a control belong in
  // one call.
  control.addComponent<engine::KeyShortcut>().keys = std::move(keys);
  return control;
}

void buildBorder(engine::Engine& e) {
  // The loops cover 8 x 10 positions, one ring wider than the board; leaving out the 48 inner
  // cells gives 32 walls, corners included.
  for (int x = -1; x <= 6; ++x)
    for (int y = -1; y <= 8; ++y) {
      if (x >= 0 && x <= 5 && y >= 0 && y <= 7) continue;
      GameObject& wall =
          e.templates().instantiate("other/Wall_outsize 1", {static_cast<float>(x), static_cast<float>(y), 0.0f});
      wall.setTag("WALL_OUTSIZE");
      wall.setName("Wall_outsize border");
      // The border keeps pieces on the board; the floor's edge shows it.
      for (auto* sprite : wall.getComponentsInChildren<engine::Sprite>(true)) sprite->enabled = false;
    }
}

}  // namespace

// Passes the builder as the scene's set-up function; the header declares it, so it can be named
// before its definition.
void registerGameScene(engine::Engine& engine) { engine.registerScene("GameScene", buildGameScene); }

// Objects are joined by plain pointers filled in along the way, so a part must exist before
// another can point to it. Under the canvas, creation order is also drawing order: bars come
// first, then their contents, then the panels, and the transition overlay last.
void buildGameScene(engine::Engine& e) {
  services::addSceneServices(e);
  GameObject& camObject = e.createObject("Main Camera");
  camObject.setTag("MainCamera");
  camObject.setPosition({kCameraX, kCameraY, -10.0f});
  auto& camera = camObject.addComponent<engine::Camera>();
  camera.orthographicSize = kCameraSize;
  camera.background = look::kBackground;

  buildFloor(e);
  buildBorder(e);

  // The controller comes first: its set-up runs before the loader's first load.
  auto& gc = e.createObject("GameController").addComponent<GameController>();
  // No pointer is kept here; BudgetLabel, for one, finds the loader by its type.
  e.createObject("LoadTextFile").addComponent<LoadTextFile>();
  // The keyboard's highlight puts its taps into the frame before the touch handler reads it.
  e.createObject("BoardCursor").addComponent<BoardCursor>();
  GameObject& touchObject = e.createObject("TouchScreen");
  auto& touch = touchObject.addComponent<TouchScreen>();
  touchObject.addComponent<BoardMotion>();

  // The aids to play: undo, taps played back through the scene, hints, the dead-end notice and
  // the watched solution, around one marker on the board.
  TapMarker& marker = TapMarker::create(e);
  // These five components work as a group and are wired by hand. The replay is created before the
  // undo, hint and solution parts that point to it. The notice's panel and the solution button are
  // filled in further down, once the canvas holds them.
  GameObject& aids = e.createObject("PlayAids");
  auto& replay = aids.addComponent<TapReplay>();
  replay.controller = &gc;
  replay.touch = &touch;
  replay.marker = &marker;
  auto& undo = aids.addComponent<PuzzleUndo>();
  undo.controller = &gc;
  undo.touch = &touch;
  undo.replay = &replay;
  auto& hint = aids.addComponent<HintControl>();
  hint.controller = &gc;
  hint.undo = &undo;
  hint.replay = &replay;
  // The replay uses this same marker, so HintControl does not hide it while a replay is busy.
  hint.marker = &marker;
  auto& deadEnd = aids.addComponent<DeadEndNotice>();
  deadEnd.undo = &undo;
  auto& watch = aids.addComponent<SolutionWatch>();
  watch.controller = &gc;
  watch.undo = &undo;
  watch.replay = &replay;

  GameObject& canvas = e.createObject("Canvas");
  canvas.addComponent<engine::Canvas>();
  // The button handlers copy this pointer and run long after this function has returned, so they
  // must not capture the local variable by reference.
  auto* c = &gc;

  // Backgrounds of the top and bottom bars, drawn behind their contents; the bottom bar leaves the
  // canvas's lowest 50 units to the advertising banner.
  image(e, canvas, "TopBar", 0.0f, 790.0f, 1040.0f, 300.0f, look::kBar)->sprite = "bar";
  // Centred at -800 and 220 high, it spans -910 to -690, while the canvas ends at -960.
  image(e, canvas, "BottomBar", 0.0f, -800.0f, 1040.0f, 220.0f, look::kBar)->sprite = "bar";

  // Top bar: the puzzle, its difficulty, moves, record and the stars already earned.
  gc.txtNamelevel = label(e, canvas, "txtNamelevel", "", 0.0f, 880.0f, 800.0f, 70.0f, 52.0f);
  gc.txtLevel = label(e, canvas, "txtLevel", "", 0.0f, 800.0f, 600.0f, 60.0f, 44.0f);
  // The zeros here and in the record are placeholders until the controller writes the real
  // numbers. Moves are shown in both modes, so only the record is marked as challenge-only.
  gc.txtMoves = label(e, canvas, "txtMoves", "Moves:0", -300.0f, 710.0f, 400.0f, 60.0f, 40.0f);
  gc.txtRecord = label(e, canvas, "txtRecord", "Best:0", 300.0f, 710.0f, 400.0f, 60.0f, 40.0f);
  challengeOnly(*gc.txtRecord);
  gc.txtNamelevel->bold = true;
  gc.txtLevel->color = look::kSoftText;
  // The updating component has an object of its own, apart from the text it writes, so hiding the
  // text in relaxed mode does not hide the updater with it.
  auto& budget = e.createObject("Budget", &canvas).addComponent<BudgetLabel>();
  budget.label = label(e, canvas, "txtBudget", "Budget:0", 0.0f, 710.0f, 240.0f, 60.0f, 40.0f);
  budget.label->color = look::kSoftText;
  challengeOnly(*budget.label);
  // Stars are stored from left to right at x -90, 0 and 90, so index 0 is the leftmost. They start
  // black, unlike the win panel's stars, which start white but with nothing filled.
  for (int i = 0; i < 3; ++i) {
    gc.Stars.push_back(image(e, canvas, "Star" + std::to_string(i + 1), -90.0f + 90.0f * static_cast<float>(i), 630.0f,
                             70.0f, 70.0f, engine::Color::black()));
    gc.Stars.back()->sprite = "star";
    challengeOnly(*gc.Stars.back());
  }
  GameObject& goldBox = uiObject(e, canvas, "Gold", 380.0f, 880.0f, 260.0f, 70.0f);
  image(e, goldBox, "Coin", -95.0f, 0.0f, 54.0f, 54.0f)->sprite = "coin";
  gc.txtYourGoldUnLock = label(e, goldBox, "txtYourGoldUnLock", "0", 0.0f, 0.0f, 260.0f, 70.0f, 44.0f);
  gc.txtYourGoldUnLock->color = look::kGoldColor;
  gc.txtYourGoldUnLock->bold = true;

  // Bottom bar: previous, restart, next or skip, home.
  gc.btnPreview = &shortcut(button(e, canvas, "btnPreview", "<", -380.0f, -850.0f, [c] { c->PreviewClick(); }, 160.0f),
                            {{engine::Key::P}});
  // The helpers hand back the same object, so this creates the button, recolours it and then gives
  // it its key.
  shortcut(paint(button(e, canvas, "btnRestart", "Restart", -170.0f, -850.0f, [c] { c->ReStartClick(); }, 220.0f),
                 look::kNeutral),
           {{engine::Key::R}});
  // Next and skip share one place on the bar, so they must not be shown together.
  gc.btnNext = &shortcut(button(e, canvas, "btnNext", ">", 380.0f, -850.0f, [c] { c->NextClick(); }, 160.0f),
                         {{engine::Key::N}});
  // Skip has no key of its own. Since N works only while the next button is shown, pressing it on
  // a puzzle that offers skip does not open the skip panel.
  gc.btnPassit = &button(e, canvas, "btnPassit", "Skip", 380.0f, -850.0f, [c] { c->btnPassitClick(); }, 160.0f);
  paint(*gc.btnPassit, look::kGoldColor);
  // paint changes only the face, so the caption is reached through the child that button() names
  // "Text".
  gc.btnPassit->findChild("Text")->getComponent<engine::Text>()->color = look::kInk;
  paint(button(e, canvas, "btnHome", "Home", 70.0f, -850.0f, [c] { c->HomeClick(); }, 200.0f), look::kNeutral);
  // Above them: undo, hint, the stored solution (on solved puzzles), settings.
  shortcut(paint(button(e, canvas, "btnUndo", "Undo", -375.0f, -740.0f, [c] { c->UndoClick(); }, 230.0f, 90.0f),
                 look::kNeutral),
           {{engine::Key::Z, true}, {engine::Key::Backspace}});
  // Read once while the scene is built, so the price in the hint caption stays as it is until the
  // scene is built again. HintControl itself reads the mode at each click.
  const bool challenge = StorageLocal::Instance()->isChalengerMode;
  shortcut(paint(button(e, canvas, "btnHint", challenge ? "Hint " + std::to_string(HintControl::kHintPrice) : "Hint",
                        -125.0f, -740.0f, [h = &hint] { h->HintClick(); }, 230.0f, 90.0f),
                 look::kNeutral),
           {{engine::Key::H}});
  // SolutionWatch receives the button, so it can show it for puzzles that qualify; until then it
  // stays hidden.
  watch.button = &paint(button(e, canvas, "btnSolution", "Solution", 125.0f, -740.0f,
                               [w = &watch] { w->SolutionClick(); }, 230.0f, 90.0f),
                        look::kNeutral);
  watch.button->setActive(false);
  // Bound to soundClick. SettingClick has an empty body, and soundsettingclick belongs to the
  // sound toggle inside the panel.
  paint(button(e, canvas, "btnSetting", "Settings", 375.0f, -740.0f, [c] { c->soundClick(); }, 230.0f, 90.0f),
        look::kNeutral);

  // The dead-end notice, over the top of the board.
  GameObject& stuck = uiObject(e, canvas, "DeadEndNotice", 0.0f, 505.0f, 1000.0f, 130.0f);
  // Built without panel(), so it has no Dialog and no default button: it is a notice beside play,
  // not a question to be answered.
  auto& stuckFace = stuck.addComponent<engine::Image>();
  stuckFace.color = look::kPanel;
  stuckFace.sprite = "pill";
  label(e, stuck, "Text", "No win is possible from here.", -190.0f, 0.0f, 580.0f, 110.0f, 36.0f);
  // Both buttons call the same handlers as their namesakes on the bar. The names occur twice in
  // the scene, so look them up from their parent.
  paint(button(e, stuck, "btnUndo", "Undo", 225.0f, 0.0f, [c] { c->UndoClick(); }, 170.0f, 90.0f), look::kPrimary);
  paint(button(e, stuck, "btnRestart", "Restart", 405.0f, 0.0f, [c] { c->ReStartClick(); }, 170.0f, 90.0f),
        look::kNeutral);
  stuck.setActive(false);
  deadEnd.panel = &stuck;

  // Win panel.
  GameObject& win = panel(e, canvas, "WinPanel", 900.0f, 1000.0f);
  // HintControl also reads this field and refuses hints while the panel is active.
  gc.WinPanel = &win;
  label(e, win, "Title", "Solved!", 0.0f, 380.0f, 800.0f, 100.0f, 72.0f);
  for (int i = 0; i < 3; ++i) {
    engine::Image* star = image(e, win, "StarOK" + std::to_string(i + 1), -220.0f + 220.0f * static_cast<float>(i),
                                200.0f, 180.0f, 180.0f);
    star->sprite = "star";
    // Empty at first, so that a win can fill the stars up towards 1.
    star->setFillAmount(0.0f);
    challengeOnly(*star);
    gc.StarOK.push_back(star);
  }
  label(e, win, "MovesCaption", "Moves", -200.0f, 20.0f, 360.0f, 60.0f, 40.0f);
  gc.txtMoveOk = label(e, win, "txtMoveOk", "", 200.0f, 20.0f, 360.0f, 60.0f, 40.0f);
  // Caption and value are separate objects, so each needs its own mark to disappear in relaxed
  // mode. The moves row has none and remains in both modes.
  challengeOnly(*label(e, win, "BestCaption", "Best", -200.0f, -70.0f, 360.0f, 60.0f, 40.0f));
  gc.txtBestRecoredOk = &challengeOnly(*label(e, win, "txtBestRecoredOk", "", 200.0f, -70.0f, 360.0f, 60.0f, 40.0f));
  challengeOnly(*label(e, win, "GoldCaption", "Gold", -200.0f, -160.0f, 360.0f, 60.0f, 40.0f));
  gc.txtGold = &challengeOnly(*label(e, win, "txtGold", "", 200.0f, -160.0f, 360.0f, 60.0f, 40.0f));
  dialogDefault(win, paint(button(e, win, "btnOK", "OK", 0.0f, -360.0f, [c] { c->OKClick(); }), look::kGo));
  // A child of the canvas and not of the win panel, so it is switched on and off separately.
  gc.StarPartical = &uiObject(e, canvas, "StarPartical", 0.0f, 300.0f, 900.0f, 400.0f);
  gc.StarPartical->setActive(false);

  // Settings panel with the three toggles.
  GameObject& settings = panel(e, canvas, "SoundPanel", 800.0f, 800.0f);
  gc.SoundPanel = &settings;
  label(e, settings, "Title", "Settings", 0.0f, 300.0f, 700.0f, 90.0f, 60.0f);
  // The index ties together the handler, the name, the picture slot and a pair of sprite names at
  // 2i and 2i + 1. For i = 1 that is VibrationsClick, "Vibration", slot 1 and sprites 2 and 3, so
  // a new order must be applied to all of them.
  const std::function<void()> toggles[] = {[c] { c->soundsettingclick(); }, [c] { c->VibrationsClick(); },
                                           [c] { c->AnimationClick(); }};
  const char* toggleNames[] = {"Sound", "Vibration", "Animation"};
  for (int i = 0; i < 3; ++i) {
    // The rows are 150 units apart, at y 150, 0 and -150.
    GameObject& t = button(e, settings, std::string("btn") + toggleNames[i], toggleNames[i], 0.0f,
                           150.0f - 150.0f * static_cast<float>(i), toggles[i], 500.0f, 110.0f);
    gc.ListButtonSound[static_cast<std::size_t>(i)] = t.getComponent<engine::Image>();
    paint(t, engine::Color::white());  // the on / off picture colours it
    auto& state = t.findChild("Text")->addComponent<engine::SwitchCaption>();  // "Sound: On", in words
    state.face = gc.ListButtonSound[static_cast<std::size_t>(i)];
    state.prefix = std::string(toggleNames[i]) + ": ";
  }
  // Each pair has the "on" picture before the "off" picture, in the same order as the toggles.
  gc.SpriteEnableDisebleSound = {"sound_on", "sound_off", "vibration_on", "vibration_off", "animation_on",
                                 "animation_off"};
  dialogDefault(settings, button(e, settings, "btnClose", "Close", 0.0f, -300.0f, [c] { c->btnExitSoundClick(); }));

  // First-visit help.
  GameObject& help = panel(e, canvas, "ExitPanel", 900.0f, 900.0f);
  // The field is named ExitPanel but holds the help; its button, captioned "Play", closes it
  // through ExitPanelClick.
  gc.ExitPanel = &help;
  label(e, help, "Title", "How to play", 0.0f, 340.0f, 800.0f, 90.0f, 60.0f);
  // The price comes from the constant that HintControl charges, so the two cannot differ. The key
  // names are plain text and must be changed by hand along with the shortcuts above.
  label(e, help, "Body",
        "Tap a pusher to push. Tap it again to pull its arm back. Cover every target with a block.\n"
        "Undo (Ctrl+Z, Backspace) takes back a tap. Hint (H) marks the next tap of a best solution: " +
            std::to_string(HintControl::kHintPrice) +
            " gold in challenge mode, free in relaxed mode. Solution plays the answer of a puzzle already solved.",
        0.0f, 30.0f, 800.0f, 480.0f, 34.0f);
  dialogDefault(help, paint(button(e, help, "btnClose", "Play", 0.0f, -320.0f, [c] { c->ExitPanelClick(); }), look::kGo));

  // Skip, not-enough-gold and shop panels.
  GameObject& skip = panel(e, canvas, "Passitpanel", 900.0f, 700.0f);
  gc.Passitpanel = &skip;
  label(e, skip, "Title", "Skip this puzzle for " + std::to_string(kSkipPrice) + " gold?", 0.0f, 180.0f, 800.0f, 120.0f, 48.0f);
  // The title and the handler use the same constant, so the player is charged the 100 gold that
  // was announced. As the default button, it makes Enter or Space confirm the skip.
  dialogDefault(skip, button(e, skip, "btnConfirm", "Skip", -180.0f, -180.0f, [c] { c->btnConfirmClick(kSkipPrice); }));
  button(e, skip, "btnCancel", "Cancel", 180.0f, -180.0f, [c] { c->btnExitPassit(); });

  GameObject& poor = panel(e, canvas, "NotEnoughpanel", 900.0f, 800.0f);
  // Also opened by HintControl, which stops time first, when the balance does not cover a hint.
  gc.NotEnoughpanel = &poor;
  label(e, poor, "Title", "Not enough gold", 0.0f, 250.0f, 800.0f, 100.0f, 56.0f);
  button(e, poor, "btnShop", "Shop", 0.0f, 60.0f, [c] { c->btnShopActiveClick(); }, 500.0f);
  button(e, poor, "btnWatchVideo", "Watch a video: +" + std::to_string(kWatchVideoGold), 0.0f, -100.0f,
         [c] { c->btnWatchVideoClick(kWatchVideoGold); }, 600.0f);
  // Close is the default, so a stray Enter leads neither to the shop nor to a video.
  dialogDefault(poor, button(e, poor, "btnClose", "Close", 0.0f, -270.0f, [c] { c->btnExitNotEnought(); }));

  GameObject& shop = panel(e, canvas, "ShopPanel", 950.0f, 1300.0f);
  gc.ShopPanel = &shop;
  label(e, shop, "Title", "Gold shop", 0.0f, 560.0f, 800.0f, 100.0f, 60.0f);
  // The shop's contents are added by the services code to this panel, between the title at 560 and
  // the close button at -560.
  services::fillShopPanel(e, shop);
  dialogDefault(shop, button(e, shop, "btnClose", "Close", 0.0f, -560.0f, [c] { c->btnExitShopClick(); }));

  // Relaxed-mode badge.
  GameObject& relaxed = uiObject(e, canvas, "UnsolvedPanel", 0.0f, 560.0f, 500.0f, 60.0f);
  auto& pill = relaxed.addComponent<engine::Image>();
  pill.color = look::kBadge;
  pill.sprite = "pill";
  label(e, relaxed, "Text", "Relaxed mode", 0.0f, 0.0f, 500.0f, 60.0f, 36.0f);
  relaxed.setActive(false);
  gc.UnsolvedPanel = &relaxed;

  // Gold change panel.
  GameObject& goldChange = uiObject(e, canvas, "GoldInstantPanel", 0.0f, 450.0f, 400.0f, 100.0f);
  auto& goldPill = goldChange.addComponent<engine::Image>();
  goldPill.color = look::kPanel;
  goldPill.sprite = "pill";
  // Sign and amount are two texts, matching the two arguments of showGoldChange: a hint passes its
  // price and "-".
  gc.txtGoldInstantSubOrAdd = label(e, goldChange, "txtGoldInstantSubOrAdd", "+", -80.0f, 0.0f, 80.0f, 100.0f, 56.0f);
  gc.TxtGoldInstantPanel = label(e, goldChange, "TxtGoldInstantPanel", "0", 60.0f, 0.0f, 240.0f, 100.0f, 56.0f);
  goldChange.setActive(false);
  gc.GoldInstantPanel = &goldChange;

  // The transition overlay, over everything.
  GameObject& fade = uiObject(e, canvas, "FateOut", 0.0f, 0.0f, 1080.0f, 1920.0f);
  fade.addComponent<engine::Image>().color = {0.05f, 0.05f, 0.08f, 1.0f};
  fade.addComponent<FateOut>();
  // Hidden at the start, because a full-canvas image created last would cover everything below it.
  fade.setActive(false);
  gc.FateOut = &fade;
}

}  // namespace board
