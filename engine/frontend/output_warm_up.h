// The work a new window size brings, spread over the frames after a full-screen toggle, before
// the first frame at the new size is drawn: the toggle's events delivered (the software renderer
// makes the window's pixels anew), the new pixels faulted in, a piece at a time, the texture the
// frame is kept in made at the new size, in a frame of its own (1 to 3 ms), then the frame
// recorded at the new scale, its pictures and texts made as many a frame as fit, and its top half
// drawn ahead; the frame after draws the rest and shows it.
// Until then nothing new is presented, and the window shows what the window system shows of it
// during any change of size.
//
// Why: on the software renderer the window's pixels are new memory after every change of size
// (on X11 a new shared-memory image), and the first writes into each of its pages cost more than
// drawing the frame (a 1280 x 1024 window: about 3 ms of page faults); making them costs 1 to 2 ms
// (on X11 a shared-memory image); the pictures and texts at a new scale cost about as much again.
// Paid at once, with the window system's own calls (on X11 without a window manager SDL polls for
// 100 ms for one to answer: about 3 ms of CPU) and the drawing, they made one frame of about
// 11 ms.
#pragma once

#include <cstddef>
#include <functional>

namespace engine::frontend {

class Window;

class OutputWarmUp {
public:
  explicit OutputWarmUp(Window& window);

  // The window's size was just changed (in this frame): the frames that follow warm up before one
  // is drawn.
  void start();
  // Forgets the warm-up: a frame is drawn now anyway (a capture), and does what was left.
  void cancel() { stage_ = Stage::Done; }
  bool active() const { return stage_ != Stage::Done; }
  // Called where the frame would be drawn. Does the next pieces of the warm-up while the process's
  // CPU clock is below `deadline` (seconds, CLOCK_PROCESS_CPUTIME_ID; at least one piece in each
  // frame but the one of the change). `fit()` makes what the frame is kept in fit the new size, at
  // the start of a frame; `prepare(deadline)` records the frame, making its pictures and texts
  // until the deadline; true once it left none. Returns true when this frame is not to be drawn:
  // the warm-up is not over, or it worked in this frame.
  bool step(double deadline, const std::function<void()>& fit, const std::function<bool(double)>& prepare);

private:
  enum class Stage { Done, Resize, Pages, Fit, Prepare };
  // Faults in the next chunk of the window's pixels; false once all are in.
  bool faultInNext();

  Window& window_;
  bool software_ = false;  // the renderer draws into the window's pixels in memory
  Stage stage_ = Stage::Done;
  bool changedThisFrame_ = false;
  unsigned char* pixels_ = nullptr;  // the window's pixels, from the first page that holds them
  std::size_t size_ = 0, done_ = 0;
};

}  // namespace engine::frontend
