// The selection screen's page scroller.
#include "menus/scroll_rect_snap_script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui/scroll_rect.h"

namespace {

// Equal but for rounding: within a millionth of the larger magnitude, or within eight times the
// smallest positive float of each other near zero.
bool approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

// One frame of an ease along one axis: closes the share t of the distance to `target`. Returns
// whether the ease goes on. Besides arriving, a step that no longer moves the area (the distance
// left is below what the content's position can resolve) lands it on the target, so that the ease
// ends instead of running for good.
template <class Get, class Set>
bool easeStep(Get get, Set set, float target, float t) {
  const float p = get();
  set(p + (target - p) * t);
  const float q = get();
  if (approximately(q, target)) return false;
  if (t > 0.0f && q == p) {
    set(target);
    return false;
  }
  return true;
}

}  // namespace

void ScrollRectSnapScript::onStart() {
  scroll = gameObject().getComponent<engine::ScrollRect>();
  if (!scroll) throw std::logic_error("page scroller '" + gameObject().name() + "' has no scroll area");
  scroll->inertia = false;
  buildPoints();
}

void ScrollRectSnapScript::buildPoints() {
  builtFor_ = screens;
  if (screens <= 0) {
    if (points.empty()) points.push_back(0.0f);
    points[0] = 0.0f;
    return;
  }
  points.assign(static_cast<std::size_t>(screens), 0.0f);
  if (screens == 1) {
    stepSize = 0.0f;
    return;
  }
  stepSize = 1.0f / static_cast<float>(screens - 1);
  for (int i = 0; i < screens; ++i) points[static_cast<std::size_t>(i)] = stepSize * static_cast<float>(i);
}

void ScrollRectSnapScript::onFrame() {
  if (screens != builtFor_ || points.empty()) buildPoints();
  if (!scroll) return;  // the start failed and said why
  wheel(engine().input().wheel());
  // Game time: while the time scale is 0 the ease makes no progress.
  const float dt = engine().time().deltaTime;
  engine::ScrollRect& area = *scroll;
  if (LerpH)
    LerpH = easeStep([&area] { return area.horizontalNormalizedPosition(); },
                     [&area](float v) { area.setHorizontalNormalizedPosition(v); }, targetH,
                     std::clamp(area.elasticity * 30.0f * dt, 0.0f, 1.0f));
  if (LerpV)
    LerpV = easeStep([&area] { return area.verticalNormalizedPosition(); },
                     [&area](float v) { area.setVerticalNormalizedPosition(v); }, targetV,
                     std::clamp(area.elasticity * 10.0f * dt, 0.0f, 1.0f));
}

void ScrollRectSnapScript::wheel(engine::Vec2 notches) {
  if (points.size() < 2) return;
  const int last = static_cast<int>(points.size()) - 1;
  // A page from the one shown (or the one being eased to), `steps` pages on.
  const auto pageOn = [&](bool easing, float target, float position, int steps) {
    const int from = FindNearest(easing ? target : position, points);
    return points[static_cast<std::size_t>(std::clamp(from + steps, 0, last))];
  };
  const auto steps = [](float n) { return n == 0.0f ? 0 : static_cast<int>(std::copysign(std::max(1.0f, std::round(std::fabs(n))), n)); };
  // Towards the player or to the right: the next page to the right; away: the previous one.
  if (const int h = steps(notches.x - notches.y); h != 0 && scroll->horizontal && snapInH) {
    targetH = pageOn(LerpH, targetH, scroll->horizontalNormalizedPosition(), h);
    LerpH = true;
  }
  // Away from the player: up the page (towards 1).
  if (const int v = steps(notches.y); v != 0 && scroll->vertical && snapInV) {
    targetV = pageOn(LerpV, targetV, scroll->verticalNormalizedPosition(), v);
    LerpV = true;
  }
}

void ScrollRectSnapScript::DragEnd() {
  if (!scroll) return;
  if (screens != builtFor_ || points.empty()) buildPoints();
  if (scroll->horizontal && snapInH) {
    targetH = points[static_cast<std::size_t>(FindNearest(scroll->horizontalNormalizedPosition(), points))];
    LerpH = true;
  }
  if (scroll->vertical && snapInV) {
    targetV = points[static_cast<std::size_t>(FindNearest(scroll->verticalNormalizedPosition(), points))];
    LerpV = true;
  }
}

void ScrollRectSnapScript::OnDrag() {
  LerpH = false;
  LerpV = false;
}

int ScrollRectSnapScript::FindNearest(float f, const std::vector<float>& array) {
  float best = std::numeric_limits<float>::infinity();
  int index = 0;
  for (std::size_t i = 0; i < array.size(); ++i) {
    const float distance = std::fabs(array[i] - f);
    if (distance < best) {
      best = distance;
      index = static_cast<int>(i);
    }
  }
  return index;
}
