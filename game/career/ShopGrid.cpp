/*
 * Loads a card template once and places copies of it column by column under the container,
 * widening the container as columns are added.
 */
#include "game/career/ShopGrid.h"

#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"

void FillShopGrid(tv::RectTransform* items, const char* templatePath) {
    if (!items) return;
    auto prefab = tv::Resources::Load<tv::Template>(templatePath);
    if (!prefab) {
        tv::Log::Warning(std::string("Not found grid card: ") + templatePath);
        return;
    }
    float x = -160.0f, y = -80.0f, w = 90.0f;
    for (int i = 0; i < 36; ++i) {
        tv::SceneObject* card = tv::SceneLoader::Instantiate(prefab, items->gameObject());
        if (!card) return;
        card->transform().localScale = tv::Vec3(1.0f);
        items->sizeDelta = tv::Vec2(0.0f);
        items->sizeDelta = tv::Vec2(w, 0.0f);
        // Cards 0, 3, 6 and so on open a column: card 0 lands at (50, -80), card 1 at (50, -210),
        // card 3 at (260, -80). Twelve columns take the width from 90 to 2610.
        if (i % 3 == 0) {
            x += 210.0f;
            y = -80.0f;
            w += 210.0f;
        } else {
            y -= 130.0f;
        }
        if (auto* rect = card->GetComponent<tv::RectTransform>()) rect->anchoredPosition = tv::Vec2(x, y);
    }
    items->sizeDelta = tv::Vec2(w, 0.0f);
}
