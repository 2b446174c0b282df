// The picture names that the menu scenes give their images; the program says how each is drawn.
#pragma once

#include <array>
#include <string_view>

namespace menus::pictures {

// A dialog over the screen: the front end draws it modal (dims what is behind, takes every tap).
inline constexpr std::string_view kPanel = "panel";
inline constexpr std::string_view kButton = "button";          // a plain push button
inline constexpr std::string_view kButtonSmall = "button_small";
inline constexpr std::string_view kCard = "card";              // a difficulty or set button's face
inline constexpr std::string_view kCardClear = "card_clear";   // a transparent face (a band left unset)
inline constexpr std::array<std::string_view, 4> kCardBackgrounds{"card_0", "card_1", "card_2", "card_3"};
inline constexpr std::string_view kCell = "cell";              // a puzzle button's face
inline constexpr std::string_view kLockCover = "lock_cover";   // the cover of a locked button
inline constexpr std::string_view kLock = "lock";              // a padlock icon
inline constexpr std::string_view kStar = "star";
inline constexpr std::string_view kStarTray = "star_tray";
inline constexpr std::string_view kCheck = "check";
inline constexpr std::string_view kCoin = "coin";
inline constexpr std::string_view kVideo = "video";
inline constexpr std::string_view kPageDot = "page_dot";       // a page of the scroller
inline constexpr std::string_view kPageDotOn = "page_dot_on";  // the page shown
inline constexpr std::string_view kPusherUp = "pusher_up";
inline constexpr std::string_view kPusherDown = "pusher_down";
inline constexpr std::string_view kPusherLeft = "pusher_left";
inline constexpr std::string_view kPusherRight = "pusher_right";
inline constexpr std::string_view kPusherHead = "pusher_head";
inline constexpr std::string_view kBlock = "block";
inline constexpr std::string_view kTarget = "target";
// The settings toggles' faces: sound on, sound off, vibration on, off, animation on, off.
inline constexpr std::array<std::string_view, 6> kToggleFaces{"sound_on",     "sound_off",     "vibration_on",
                                                              "vibration_off", "animation_on", "animation_off"};

}  // namespace menus::pictures
