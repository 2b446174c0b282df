// The drag events of a scroll area, received by components on the scroll area's own object.
#pragma once

namespace engine {

// Derive a component from this as well as from Component, and put it on the object of a
// ScrollRect: the scroll area calls these after it has handled each event itself.
class DragListener {
public:
  virtual ~DragListener() = default;
  virtual void onBeginDrag() {}
  virtual void onDrag() {}
  virtual void onEndDrag() {}
};

}  // namespace engine
