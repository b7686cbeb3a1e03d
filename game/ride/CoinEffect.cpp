#include "game/ride/CoinEffect.h"

void CoinEffect::OnEnable() {}
void CoinEffect::Update() {}
