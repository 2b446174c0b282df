// The request to close the app, made by the start screen's exit panel; the program's loop polls
// it and ends after the frame in which it was made.
#pragma once

class ApplicationQuit {
public:
  ApplicationQuit() = delete;

  // Asks the program to close.
  static void Quit() { requested_ = true; }
  static bool requested() { return requested_; }
  // Forgets the request (for a program that runs the game again, and for tests).
  static void reset() { requested_ = false; }

private:
  static inline bool requested_ = false;
};
