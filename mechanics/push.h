// A marker component of the board pieces that carries no behaviour.
#pragma once

#include "engine/component.h"

class push : public engine::Component {};
