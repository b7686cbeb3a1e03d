#include "game/ride/MixPlayer.h"

void MixPlayer::Start() {}
void MixPlayer::PlayNext() {}
tv::Routine MixPlayer::StartSequence() { co_return; }
