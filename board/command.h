// A move as a command that could be undone. Declared for the undo control; nothing implements it,
// so moves are neither recorded nor undone.
#pragma once

namespace engine {
class GameObject;
}

class Command {
public:
  virtual ~Command() = default;
  virtual void Execute(engine::GameObject* boxtrans, Command* command) = 0;
  virtual void Undo(engine::GameObject* boxTrans) { (void)boxTrans; }
};
