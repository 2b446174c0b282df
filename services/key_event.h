// Names kept for analytics events and parameters that the game may post.
#pragma once

#include <string_view>

class KeyEvent {
public:
  KeyEvent() = delete;
  static constexpr std::string_view level_pass = "level_pass";
  static constexpr std::string_view level_ui = "level_ui";
  static constexpr std::string_view level_fail = "level_fail";
};

class KeyParam {
public:
  KeyParam() = delete;
  static constexpr std::string_view level_pass_ingame = "level_pass_ingame";
  static constexpr std::string_view level_pass_ui = "level_pass_ui";
  static constexpr std::string_view level_fail_ingame = "level_fail_ingame";
};
