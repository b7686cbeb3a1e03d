/*
 * Shows one part on a catalogue card and dims it while the player's level is too low. Awake finds
 * the child widgets, Set fills them from the part, and SetNew and SetBaseColor tint the background
 * afterwards.
 */
#include "game/career/ShopItem.h"

#include <string>

#include "game/career/CareerCards.h"
#include "game/core/Content.h"
#include "game/core/Player.h"
#include "game/texts/Localization.h"
#include "game/vehicles/UnitData.h"

using namespace career_cards;

void ShopItem::Awake() {
    tv::SceneObject* root = gameObject();
    mImage.Reset(root->GetComponent<tv::Image>());
    mIcon.Reset(ChildComponent<tv::Image>(root, "Icon"));
    mName.Reset(ChildComponent<tv::Text>(root, "Name"));
    mIconLevel.Reset(ChildComponent<tv::Image>(root, "Level"));
    mLevel.Reset(ChildComponent<tv::Text>(root, "Level/Count"));
}

void ShopItem::Set(const UnitData& part) {
    // Set may run before Awake has found the widgets; an empty mImage is the sign of that.
    if (!mImage) Awake();
    mPart = &part;
    // A part of level 4 is locked at player level 3 and open at level 4.
    const bool locked = Player::mLevel < part.mLevel;
    SetText(mName.get(), Localization::Get(part.mUnitName));
    if (tv::Image* i = mIcon.get()) {
        i->sprite = Content::GetUnitUI(part.mIcon);
        i->color = locked ? tv::Color(1.0f, 1.0f, 1.0f, 0.25f) : tv::Color(1.0f, 1.0f, 1.0f, 1.0f);
        i->SetNativeSize();
    }
    if (tv::Image* i = mImage.get()) i->sprite = locked ? Content::mButtonDisabled : Content::mButtonNormal;
    SetText(mLevel.get(), std::to_string(part.mLevel));
    SetShown(mIconLevel.get(), locked);
}

// Tints the background only, so the icon keeps the faded look of a locked part.
void ShopItem::SetNew() { SetColor(mImage.get(), tv::Color(0.5f, 0.5f, 0.5f, 1.0f)); }

void ShopItem::SetBaseColor() { SetColor(mImage.get(), tv::Color(1.0f, 1.0f, 1.0f, 1.0f)); }
