// A test fixture for the UI widgets: a real engine, with the log kept off stderr.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
  UiTest() { engine::Log::setEchoToStderr(false); }
  ~UiTest() override { engine::Log::setEchoToStderr(true); }

  engine::GameObject& make(const char* name, engine::GameObject* parent = nullptr) {
    return e.createObject(name, parent);
  }
  // Runs frames of 1/60 s.
  void frames(int n) { e.run(n, 1.0f / 60.0f); }

  engine::Engine e;
};

}  // namespace ui_test
