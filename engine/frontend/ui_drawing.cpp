// UI images as triangles.
#include "engine/frontend/ui_drawing.h"

#include <algorithm>

#include "engine/frontend/hash.h"
#include "engine/ui/image.h"

namespace engine::frontend {
namespace {

constexpr float kFeather = 1.0f;

// The inset is a share of the box taken from each side: 0.1 of a 200 x 100 box leaves 160 x 80.
// The corner radius scales with `unit` instead.
std::vector<Vec2> placed(const Picture& picture, const Box& box, float unit) {
  const Vec2 inset = box.size * picture.inset;
  const Vec2 size = box.size - inset * 2.0f;
  // This radius only sets how finely curves are divided; a circle uses half its longer side.
  const float curve =
      picture.shape == ShapeKind::Circle ? std::max(size.x, size.y) * 0.5f : picture.cornerRadius * unit;
  std::vector<Vec2> points = shapeOutline(picture.shape, size, picture.cornerRadius * unit, segmentsFor(curve));
  const Vec2 c = box.center();
  for (Vec2& p : points) p = p + c;
  return points;
}

}  // namespace

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Appends in painting order: backdrop, body, then edge. An empty box or a disabled image adds
// nothing, not even the backdrop.
void imageTriangles(Triangles& out, const Image& image, const Picture& picture, const Box& box, float unit, Color tint,
                    const Box& canvas, bool backdrop) {
  if (!image.enabled || box.size.x <= 0.0f || box.size.y <= 0.0f) return;
  if (backdrop && picture.modal && picture.backdrop.a > 0.0f) {
    Color dim = picture.backdrop;
    // The backdrop fades with the image's alpha but ignores `tint`.
    dim.a *= image.color.a;
    const Vec2 lo = canvas.min, hi = canvas.max();
    fillPolygon(out, {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, {dim}, 0.0f);
  }
  const Color color = multiply(multiply(picture.tint, image.color), tint);
  // Symbols return early, so fill amount and edge do not apply to them.
  if (picture.shape == ShapeKind::Padlock || picture.shape == ShapeKind::Check) {
    const Vec2 size = box.size - box.size * (2.0f * picture.inset);
    if (color.a > 0.0f) symbolTriangles(out, picture.shape, box.center(), size, color);
    return;
  }
  const std::vector<Vec2> points = placed(picture, box, unit);
  if (color.a > 0.0f && image.fillAmount() > 0.0f) {
    // Built apart from `out`, because the cut must not touch triangles that are already there.
    Triangles body;
    fillPolygon(body, points, {color}, kFeather);
    body = clipToFill(body, box, image.fillMethod, image.fillAmount());
    out.insert(out.end(), body.begin(), body.end());
  }
  // The edge is not cut: an image filled to 0.4 still shows its whole outline. It takes only alpha
  // from the image and tint.
  if (picture.edgeWidth > 0.0f && picture.edgeColor.a > 0.0f) {
    Color edge = picture.edgeColor;
    edge.a *= image.color.a * tint.a;
    strokePolygon(out, points, picture.edgeWidth * unit, edge, kFeather);
  }
}

// Any further field that imageTriangles comes to use must be mixed in here, or a changed image
// would keep its old triangles.
std::uint64_t imageName(const Image& image, const Picture& picture, const Box& box, float unit, Color tint,
                        const Box& canvas) {
  std::uint64_t h = kHashSeed ^ 0x1d8e4e27c47d124full;  // apart from the world's shapes
  // Hashes raw bytes, so a value passed here must have no padding.
  const auto mix = [&h](const auto& v) { mixBytes(h, &v, sizeof v); };
  mix(static_cast<int>(picture.shape));
  mix(picture.tint);
  mix(picture.cornerRadius);
  mix(picture.inset);
  mix(picture.edgeColor);
  mix(picture.edgeWidth);
  mix(static_cast<int>(picture.modal));
  mix(picture.backdrop);
  mix(static_cast<int>(image.enabled));
  mix(image.color);
  mix(static_cast<int>(image.fillMethod.value()));
  mix(image.fillAmount());
  mix(box);
  mix(unit);
  mix(tint);
  mix(canvas);
  return h;
}

}  // namespace engine::frontend
