#pragma once

#include "toolkit/utils/RandomPoolElement.h"

/// One weighted section difficulty of a level's pool: `element` is the difficulty.
struct DifficultyPoolElem : Varn::LumoToolkit::RandomPoolElement<int> {};
