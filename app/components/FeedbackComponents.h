#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The haptics, provided as HapticsService: it follows the haptics setting, is armed by each user
// expansion and ticks when it settles, ticks when the pointer arrives, and an island that closes first
// disarms it.
ComponentFactory hapticsComponent();

// The lock, unlock and welcome sounds, provided as FeedbackSoundService over the program's cues; the
// lock and unlock sounds follow the lock-screen sounds setting.
ComponentFactory feedbackSoundsComponent();

}  // namespace nimbrel
