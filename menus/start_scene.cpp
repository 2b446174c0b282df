// The start scene "StartScene".
#include "menus/start_scene.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/position_tween.h"
#include "engine/ui/switch_caption.h"
#include "engine/ui/text.h"
#include "menus/control_line_ui.h"
#include "menus/menu_pictures.h"
#include "menus/store_notice.h"
#include "menus/ui_build.h"
#include "menus/ui_start_game.h"
#include "services/scene_services.h"
#include "services/update_popup.h"

namespace menus {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr engine::Color kPusherBlue{0.3f, 0.62f, 0.96f, 1.0f};
constexpr engine::Color kPusherOrange{0.98f, 0.56f, 0.25f, 1.0f};

// Adds a tween to the object and starts it at once. The fields are filled before reset() and
// playForward(), so that both act on these values and not on the component's defaults. The
// returned reference lets the caller keep the tween or add finish callbacks.
engine::PositionTween& tween(GameObject& object, Vec3 from, Vec3 to, float duration, engine::PositionTween::Style style) {
  auto& t = object.addComponent<engine::PositionTween>();
  t.from = from;
  t.to = to;
  t.duration = duration;
  t.easing = engine::Easing::EaseInOut;
  t.style = style;
  t.reset();
  t.playForward();
  return t;
}

// A pusher fixed at `base` whose arm head slides between two points, with the arm drawn as a line
// from the base to the head; the line is the returned renderer.
engine::LineRenderer& armDemo(engine::Engine& e, GameObject& canvas, std::string name, std::string_view sprite,
                              Vec2 base, Vec2 headFrom, Vec2 headTo, engine::PositionTween*& headTween) {
  // The head is placed at headFrom, which is also where its tween starts, so it does not jump when
  // the tween takes over.
  GameObject& head = image(e, canvas, name + "Head", pictures::kPusherHead, headFrom, {40.0f, 120.0f}, kPusherBlue)
                         .gameObject();
  // headTween is a reference to the caller's pointer, so this assignment fills the field passed
  // in, such as ui.pushright. PingPong keeps the head moving to and fro without a finish callback.
  headTween = &tween(head, {headFrom.x, headFrom.y, 0.0f}, {headTo.x, headTo.y, 0.0f}, 1.4f,
                     engine::PositionTween::Style::PingPong);
  GameObject& body = image(e, canvas, name, sprite, base, {130.0f, 130.0f}, kPusherBlue).gameObject();

  GameObject& lineObject = e.createObject(name + "Arm");
  auto& line = lineObject.addComponent<engine::LineRenderer>();
  line.width = 26.0f;
  auto& control = lineObject.addComponent<ControlLineUI>();
  // The control gets the two objects and not their positions, because the head keeps moving and
  // the line's far end has to follow it.
  control.origin = &body;
  control.Destination = &head;
  return line;
}

// Makes a large button with a caption and a smaller line of detail. The button's own caption stays
// empty and two labels take its place: in the 170 high face the caption covers -16 to 64 and the
// detail -71 to -21, so they do not overlap and stay within the edges at -85 and 85.
GameObject& captionedButton(engine::Engine& e, GameObject& canvas, std::string name, std::string caption,
                            std::string detail, Vec2 position, std::function<void()> onClick, engine::Color face) {
  GameObject& b = button(e, canvas, std::move(name), "", position, {700.0f, 170.0f}, std::move(onClick),
                         pictures::kButton, face);
  label(e, b, "Text", std::move(caption), {0.0f, 24.0f}, {660.0f, 80.0f}, 62.0f).bold = true;
  label(e, b, "Detail", std::move(detail), {0.0f, -46.0f}, {660.0f, 50.0f}, 32.0f, {0.93f, 0.95f, 1.0f, 1.0f});
  return b;
}

}  // namespace

void registerStartScene(engine::Engine& engine) { engine.registerScene("StartScene", buildStartScene); }

void buildStartScene(engine::Engine& e) {
  services::addSceneServices(e);
  menuCamera(e);
  auto& ui = e.createObject("UIStartGame").addComponent<UIStartGame>();
  // The handlers below copy this pointer instead of referring to locals of this function, which
  // are gone by the time a button is clicked.
  UIStartGame* u = &ui;
  GameObject& canvas = canvasRoot(e, "Canvas");

  // This runs at every build of the scene. The notice line is made anew each time, but the banner
  // only when no object named StoreNoticeBanner is found, since that one is kept across scene
  // loads.
  addStoreNotice(e, canvas);
  label(e, canvas, "Title", "PUSHERS", {0.0f, 760.0f}, {1000.0f, 170.0f}, 150.0f).bold = true;
  label(e, canvas, "Subtitle", "Push every block onto its target", {0.0f, 650.0f}, {1000.0f, 60.0f}, 40.0f, kMuted);

  // Demonstration pushers: two push down and come back, two keep working their arms.
  GameObject& down1 = image(e, canvas, "PushDown1", pictures::kPusherDown, {-250.0f, 540.0f}, {110.0f, 110.0f},
                            kPusherOrange).gameObject();
  GameObject& down2 = image(e, canvas, "PushDown2", pictures::kPusherDown, {250.0f, 540.0f}, {110.0f, 110.0f},
                            kPusherOrange).gameObject();
  // Each tween starts where its picture was placed and moves it 90 down, from 540 to 450. The
  // style is Once, so that the tween finishes at each end and the callback below can choose the
  // next direction.
  ui.pushdown1 = &tween(down1, {-250.0f, 540.0f, 0.0f}, {-250.0f, 450.0f, 0.0f}, 0.9f, engine::PositionTween::Style::Once);
  ui.pushdown2 = &tween(down2, {250.0f, 540.0f, 0.0f}, {250.0f, 450.0f, 0.0f}, 0.9f, engine::PositionTween::Style::Once);
  // Down, back up (RevertpushDown), and down again.
  ui.pushdown1->onFinished.push_back([u] {
    // Only the first tween's finish drives both pushers, which works because the two share one
    // duration and are started together. Finishing forwards means they are down, so they are sent
    // back; finishing backwards means they are up again, so both play forward. A full round takes
    // 2 * 0.9 = 1.8 seconds.
    if (u->pushdown1->forwards()) {
      u->RevertpushDown();
    } else {
      u->pushdown1->playForward();
      u->pushdown2->playForward();
    }
  });
  image(e, canvas, "BlockDemo", pictures::kBlock, {0.0f, 300.0f}, {110.0f, 110.0f}, {0.85f, 0.62f, 0.35f, 1.0f});
  image(e, canvas, "TargetDemo", pictures::kTarget, {0.0f, 140.0f}, {110.0f, 110.0f}, {0.35f, 0.8f, 0.5f, 1.0f});
  // The two calls mirror each other: the heads travel from -335 to -90 and from 335 to 90, 245
  // each. A head starts 85 from its pusher's centre, which is half the body's width (65) plus half
  // its own (20), so the two just touch.
  ui._Control1 = &armDemo(e, canvas, "PushRight", pictures::kPusherRight, {-420.0f, 360.0f}, {-335.0f, 360.0f},
                          {-90.0f, 360.0f}, ui.pushright);
  ui._Control2 = &armDemo(e, canvas, "PushLeft", pictures::kPusherLeft, {420.0f, 220.0f}, {335.0f, 220.0f},
                          {90.0f, 220.0f}, ui.pushleft);

  captionedButton(e, canvas, "btnChallenger", "Challenge", "Stars, best moves and gold", {0.0f, -170.0f},
                  [u] { u->ChallengerClick(); }, kButtonBlue);
  captionedButton(e, canvas, "btnRelax", "Relaxed", "No scores, just puzzles", {0.0f, -390.0f},
                  [u] { u->RelaxClick(); }, kButtonGreen);
  const engine::Color small{0.26f, 0.29f, 0.37f, 1.0f};
  button(e, canvas, "btnHelp", "Help", {-290.0f, -640.0f}, {250.0f, 120.0f}, [u] { u->HelpClick(); },
         pictures::kButtonSmall, small);
  button(e, canvas, "btnSetting", "Settings", {0.0f, -640.0f}, {250.0f, 120.0f}, [u] { u->btnSettingClick(); },
         pictures::kButtonSmall, small);
  button(e, canvas, "btnExit", "Exit", {290.0f, -640.0f}, {250.0f, 120.0f}, [u] { u->btnExitClick(); },
         pictures::kButtonSmall, small);
  // The std::string makes the + a concatenation; two plain character pointers could not be added.
  label(e, canvas, "txtVersion", std::string("version ") + PUSHERS_VERSION, {0.0f, -880.0f}, {600.0f, 50.0f}, 30.0f,
        kMuted);

  // Help.
  GameObject& help = panel(e, canvas, "HelpPanel", "How to play", {920.0f, 1200.0f});
  // The texts share fixed space: this box covers 40 to 460, the heading -25 to 35, the key list
  // -370 to -30 and the Close button -540 to -420. A longer text needs the boxes below it moved as
  // well.
  label(e, help, "Body",
        "Tap a pusher: it pushes its arm out. The first block or pusher in the arm's way rides on it "
        "until something stands right ahead, then lands.\n\n"
        "Tap the pusher again to pull the arm back. An arm that is out blocks the cells it crosses.\n\n"
        "Cover every target with a block. Solve a puzzle within its move budget for three stars.",
        {0.0f, 250.0f}, {820.0f, 420.0f}, 36.0f, kPaper, engine::Alignment::UpperLeft);
  label(e, help, "Controls", "Controls", {0.0f, 5.0f}, {820.0f, 60.0f}, 44.0f, kPaper, engine::Alignment::MiddleLeft)
      .bold = true;
  // This only describes the keys; a changed key binding has to be changed here too.
  label(e, help, "ControlsBody",
        "Mouse: your finger. Escape: back.\n"
        "Arrow keys: move the highlight on the board; Enter or Space: tap the highlighted cell.\n"
        "Enter or Space: a dialog's main button, or the focused button. Tab, Shift+Tab: move the focus.\n"
        "R: restart. N, P: next and previous puzzle. Wheel: turn the pages. F11: full screen.",
        {0.0f, -200.0f}, {820.0f, 340.0f}, 32.0f, kPaper, engine::Alignment::UpperLeft);
  dialogKeys(help, &button(e, help, "btnClose", "Close", {0.0f, -480.0f}, {320.0f, 120.0f},
                           [u] { u->btnExitHelpPanelPopup(); }));
  ui.HelpPanel = &help;

  // Settings: the three toggles.
  GameObject& settings = panel(e, canvas, "settingpanel", "Settings", {820.0f, 900.0f});
  // The two arrays run in parallel: index i picks the label, the click handler, the face and the
  // slot in ListButtonSound. A new toggle has to be added to both at the same index, and the
  // loop's bound and the slots must grow with them.
  const char* names[] = {"Sound", "Vibration", "Animation"};
  const std::function<void()> toggles[] = {[u] { u->soundsettingclick(); }, [u] { u->VibrationsClick(); },
                                           [u] { u->AnimationClick(); }};
  for (int i = 0; i < 3; ++i) {
    // The rows come out at y = 190, 30 and -130; with buttons 110 high this leaves 50 between
    // them.
    const float y = 190.0f - 160.0f * static_cast<float>(i);
    label(e, settings, std::string("txt") + names[i], names[i], {-150.0f, y}, {380.0f, 90.0f}, 48.0f, kPaper,
          engine::Alignment::MiddleLeft);
    // Each toggle has two neighbouring faces, so i * 2 picks entries 0, 2 and 4, the first of each
    // pair. That face goes with the "On" caption the toggle starts with.
    GameObject& toggle = button(e, settings, std::string("btn") + names[i], "", {230.0f, y}, {200.0f, 110.0f},
                                toggles[i], pictures::kToggleFaces[static_cast<std::size_t>(i) * 2], engine::Color::white());
    ui.ListButtonSound[static_cast<std::size_t>(i)] = toggle.getComponent<engine::Image>();
    // The state in words, not by the face's colour alone.
    label(e, toggle, "State", "On", {0.0f, 0.0f}, {200.0f, 110.0f}, 44.0f).bold = true;
    // The label just made is found again by its name, so "State" has to be the same in both
    // places. The caption is tied to the toggle's own image, the one stored in ListButtonSound.
    toggle.findChild("State")->addComponent<engine::SwitchCaption>().face = ui.ListButtonSound[static_cast<std::size_t>(i)];
  }
  // The size of the destination sets the count, so kToggleFaces needs at least as many entries.
  // The order is kept, which leaves each toggle's pair at i * 2 and i * 2 + 1.
  for (std::size_t i = 0; i < ui.SpriteEnableDisebleSound.size(); ++i)
    ui.SpriteEnableDisebleSound[i] = std::string(pictures::kToggleFaces[i]);
  dialogKeys(settings, &button(e, settings, "btnClose", "Close", {0.0f, -330.0f}, {320.0f, 120.0f},
                               [u] { u->btnExitSoundClick(); }));
  ui.settingpanel = &settings;

  // Exit.
  GameObject& exit = panel(e, canvas, "ExitPanel", "Quit the game?", {820.0f, 560.0f});
  GameObject& yes = button(e, exit, "btnYes", "Yes", {-180.0f, -120.0f}, {300.0f, 120.0f}, [u] { u->btnYesclick(); });
  GameObject& no = button(e, exit, "btnNo", "No", {180.0f, -120.0f}, {300.0f, 120.0f}, [u] { u->btnNoclick(); });
  // Both answers are handed over here, Yes first, whereas the other dialogs pass a single button.
  // They therefore need names of their own.
  dialogKeys(exit, &yes, &no);
  ui.ExitPanel = &exit;

  // The update notice: filled and shown by UpdatePopup when a newer version is announced.
  GameObject& notice = panel(e, canvas, "PanelUpdate", "", {880.0f, 780.0f});
  // The component sits on an object of its own and not on the notice, so hiding the panel leaves
  // the component's object active.
  auto& popup = e.createObject("UpdatePopup").addComponent<UpdatePopup>();
  UpdatePopup* p = &popup;
  // Sized for the longest texts the notice takes (services/notice_text.h): two title lines, seven
  // body lines.
  popup.title = notice.findChild("Title")->getComponent<engine::Text>();
  // The title label comes from panel(), found by its child name "Title", and must exist even
  // though the caption passed is empty. Seven body lines in the 300 high box below get about 42
  // each, enough for size 38.
  popup.title->fontSize = 46.0f;
  popup.content = &label(e, notice, "Content", "", {0.0f, 90.0f}, {780.0f, 300.0f}, 38.0f, kPaper,
                         engine::Alignment::UpperLeft);
  popup.panelupdate = &notice;
  button(e, notice, "btnUpdate", "Update", {0.0f, -150.0f}, {600.0f, 120.0f}, [p] { p->OnClicUpDate(); },
         pictures::kButton, kButtonGreen);
  // Later, not Update, is the button given to dialogKeys. Later and Skip cover -300 to -20 and 20
  // to 300, so together they are as wide as the Update button above them.
  dialogKeys(notice, &button(e, notice, "btnLater", "Later", {-160.0f, -275.0f}, {280.0f, 110.0f},
                             [p] { p->OnClicLater(); }, pictures::kButtonSmall, {0.26f, 0.29f, 0.37f, 1.0f}));
  button(e, notice, "btnSkip", "Skip this version", {160.0f, -275.0f}, {280.0f, 110.0f}, [p] { p->OnClicSkipVs(); },
         pictures::kButtonSmall, {0.26f, 0.29f, 0.37f, 1.0f});
}

}  // namespace menus
