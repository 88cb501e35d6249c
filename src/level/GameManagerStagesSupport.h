#pragma once
// The stage steps for the level driver's own stage files.

#include "audio/Haptics.h"
#include "level/GameManager.h"
#include "level/StageSteps.h"
