/*
 * Keeps a process-wide list of the enabled line components and hands it out as a view, with no
 * filtering by runtime.
 */
#include "engine/render/LineView.h"

#include "engine/assets/TypeRegistry.h"

#include <vector>

namespace engine {
namespace {

std::vector<LineView*>& EnabledLines() {
  static std::vector<LineView*> lines = [] {
    std::vector<LineView*> v;
    v.reserve(64);
    return v;
  }();
  return lines;
}

}  // namespace

// The span points into the live list, so enabling or disabling a line while holding it can leave
// it stale; fetch it afresh after such changes.
std::span<LineView* const> LineView::AllEnabled() {
  return EnabledLines();
}

void LineView::OnEnabled() {
  EnabledLines().push_back(this);
}

void LineView::OnDisabled() {
  std::erase(EnabledLines(), this);
}

}  // namespace engine

ENGINE_FIELDS(engine::LineView, engine::Component) {
  using engine::LineView;
  t.Field("width", &LineView::width);
  t.Field("colour", &LineView::colour);
  t.Field("intensity", &LineView::intensity);
  t.Field("additive", &LineView::additive);
}
