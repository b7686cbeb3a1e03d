#pragma once
// The bike models, part groups, premium roles and wrenches are shared by every subsystem.
#include "game/core/SharedTypes.h"
