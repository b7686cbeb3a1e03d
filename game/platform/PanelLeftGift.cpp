/*
 * Passes its updates on to AdsGift, keeping no state itself.
 */
#include "game/platform/PanelLeftGift.h"

#include "game/platform/AdsGift.h"

void PanelLeftGift::Update() { AdsGift::FollowTutorial(); }
