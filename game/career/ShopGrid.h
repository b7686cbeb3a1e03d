#pragma once
#include "engine/ui/RectTransform.h"

// Fills a grid of 36 copies of a card template in 12 columns of 3 under `items`; earlier cards stay.
void FillShopGrid(tv::RectTransform* items, const char* templatePath);
