// Hides a gold change panel at the end of its animation.
#include "menus/gold_instant_anim.h"

#include "engine/game_object.h"

void GoldInstantAnim::DisableThisPanel() { gameObject().setActive(false); }
