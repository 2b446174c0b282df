// A puzzle number and a lock flag that a button template may carry; nothing reads or acts on them.
#pragma once

#include "engine/component.h"

class LockLevelScript : public engine::Component {
public:
  int Level = 0;
  bool isLock = false;
};
