// A running engine with a recording key-value store, and the progress store's class-wide state
// reset as at program start.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "progress/storage_local.h"
#include "progress/tests/recording_store.h"

namespace progress_test {

class StoreFixture : public ::testing::Test {
protected:
  StoreFixture() {
    // The previous test's engine destroyed its store object, which marks the class as quitting.
    StorageLocal::resetForTesting();
    engine::Log::setEchoToStderr(false);
    auto owned = std::make_unique<RecordingStore>();
    kv = owned.get();
    engine.setStore(std::move(owned));
  }
  ~StoreFixture() override { engine::Log::setEchoToStderr(true); }

  StorageLocal& store() { return *StorageLocal::Instance(); }

  engine::Engine engine;
  RecordingStore* kv = nullptr;
};

}  // namespace progress_test
