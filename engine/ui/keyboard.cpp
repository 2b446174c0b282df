// Keyboard control of the UI.
#include "engine/ui/keyboard.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// Looks at parents only, so an object's own Canvas does not count. A nested canvas is therefore
// not a root of its own, and its objects are listed once, through the outer canvas.
bool underAnotherCanvas(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return true;
  return false;
}

// Lists a parent before its children and siblings in list order. A hidden or dying object cuts off
// its whole subtree, so activeSelf() is enough once the walk has begun under an active canvas.
void visitShown(GameObject& o, std::vector<GameObject*>& out) {
  if (!o.activeSelf() || o.isBeingDestroyed()) return;
  out.push_back(&o);
  for (GameObject* child : o.children()) visitShown(*child, out);
}

bool inScope(const GameObject& o, const Dialog* scope) { return !scope || o.isDescendantOf(scope->gameObject()); }

bool clickable(const Button* b) { return b && b->clickable(); }

}  // namespace

void Dialog::setButtons(GameObject* defaultObject, GameObject* cancelObject) {
  defaultButton = defaultObject ? defaultObject->getComponent<Button>() : nullptr;
  cancelButton = cancelObject ? cancelObject->getComponent<Button>() : nullptr;
}

std::vector<GameObject*> shownUiInDrawingOrder(Engine& engine) {
  std::vector<std::pair<GameObject*, int>> canvases;
  for (GameObject* o : engine.objects())
    if (const auto* c = o->getComponent<Canvas>(); c && o->activeInHierarchy() && !underAnotherCanvas(*o))
      canvases.emplace_back(o, c->sortingOrder);
  // The stable sort keeps canvases of equal sortingOrder in the order of engine.objects(), so the
  // result does not vary between calls.
  std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<GameObject*> out;
  for (const auto& [canvas, order] : canvases)
    for (GameObject* child : canvas->children()) visitShown(*child, out);
  return out;
}

std::shared_ptr<KeyboardControl> KeyboardControl::install(Engine& engine) {
  auto control = std::make_shared<KeyboardControl>(engine);
  // The lambda holds the shared pointer, so the control lives as long as the hook does, even when
  // the caller drops the returned pointer.
  engine.addFrameHook([control] { control->frame(); });
  return control;
}

// The button is looked up from the object on each call, so no Button pointer is kept that could
// outlive its object.
Button* KeyboardControl::focused() const {
  GameObject* o = focus_.get();
  return o && !o->isBeingDestroyed() ? o->getComponent<Button>() : nullptr;
}

Dialog* KeyboardControl::frontDialog() const {
  Dialog* front = nullptr;
  // Drawing order ends with what is in front, so the last dialog met wins; one nested inside
  // another comes later and beats it.
  for (GameObject* o : shownUiInDrawingOrder(engine_))
    if (auto* d = o->getComponent<Dialog>()) front = d;
  return front;
}

void KeyboardControl::focus(Button* button) {
  // The old flag is cleared before the new one is set, so focusing the button that already has the
  // focus leaves it set.
  if (Button* old = focused()) old->focused = false;
  focus_ = button ? &button->gameObject() : nullptr;
  if (button) button->focused = true;
}

void KeyboardControl::moveFocus(int step, const Dialog* scope) {
  std::vector<Button*> buttons;
  for (GameObject* o : shownUiInDrawingOrder(engine_))
    if (auto* b = o->getComponent<Button>(); clickable(b) && inScope(*o, scope)) buttons.push_back(b);
  if (buttons.empty()) return focus(nullptr);
  const auto at = std::find(buttons.begin(), buttons.end(), focused());
  const auto n = static_cast<std::ptrdiff_t>(buttons.size());
  // With no focus in the list, a forward step starts at the first button and a backward step at
  // the last. Adding n keeps the remainder from going negative: with 3 buttons, stepping back from
  // 0 gives (0 - 1 + 3) % 3 = 2.
  std::ptrdiff_t i = at == buttons.end() ? (step > 0 ? 0 : n - 1) : ((at - buttons.begin()) + step + n) % n;
  focus(buttons[static_cast<std::size_t>(i)]);
}

// The first match in drawing order with a clickable button ends the search with the result of its
// click(); a match that is not clickable is passed over. A press with Alt matches nothing, and
// Shift is not looked at.
bool KeyboardControl::clickShortcut(const KeyPress& key, const Dialog* scope) {
  for (GameObject* o : shownUiInDrawingOrder(engine_)) {
    const auto* shortcut = o->getComponent<KeyShortcut>();
    if (!shortcut || !inScope(*o, scope)) continue;
    for (const KeyChord& chord : shortcut->keys)
      if (chord.key == key.key && chord.ctrl == key.ctrl && !key.alt)
        if (auto* b = o->getComponent<Button>(); clickable(b)) return b->click();
  }
  return false;
}

void KeyboardControl::frame() {
  if (!active) return;
  Input& input = engine_.input();
  // A focus that went out of reach (hidden, greyed, under a newer dialog) is dropped.
  const FrameInput& in = input.frame();
  const bool anything = !in.keys.empty() || in.backDown || in.wheel.x != 0.0f || in.wheel.y != 0.0f;
  // A frame without input and without a focus to check ends here, before the walk over the UI that
  // frontDialog() makes.
  if (!anything && !focus_) return;
  Dialog* scope = frontDialog();
  if (Button* f = focused(); f && (!f->clickable() || !inScope(f->gameObject(), scope))) focus(nullptr);
  if (!anything) return;

  if (in.backDown && scope && clickable(scope->cancelButton)) {
    input.takeBackPress();
    scope->cancelButton->click();
    // The click may have closed this dialog or opened another, so the scope is found again before
    // the keys are handled.
    scope = frontDialog();
  }
  // The index moves on only past a key that is left in the frame; taking key i brings the next one
  // to the same index. The list is read again on each pass because it shrinks.
  for (std::size_t i = 0; i < input.frame().keys.size();) {
    const KeyPress key = input.frame().keys[i];
    bool taken = scope != nullptr;
    bool clicked = false;
    if (key.key == Key::Tab) {
      moveFocus(key.shift ? -1 : 1, scope);
      taken = true;
    } else if (key.key == Key::Enter || key.key == Key::Space) {
      Button* target = focused();
      if (!clickable(target) && scope) target = scope->defaultButton;
      if (clickable(target)) {
        taken = true;
        // A repeat of a held key is still taken but does not click, so holding Enter cannot click
        // twice or leak to the components.
        clicked = !key.repeat && target->click();
      }
    } else if (!key.repeat && clickShortcut(key, scope)) {
      taken = clicked = true;
    }
    if (taken) input.takeKey(i);
    else ++i;
    if (clicked) scope = frontDialog();
  }
  // This uses the scope left by the last click: a dialog opened by a key in this frame already
  // swallows the wheel, and one just closed lets it through.
  if (scope) {
    FrameInput rest = input.frame();
    rest.wheel = {};
    input.setFrame(std::move(rest));
  }
}

}  // namespace engine
