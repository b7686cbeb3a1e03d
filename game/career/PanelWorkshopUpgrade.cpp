/*
 * Pairs building cards with the career's buildings by position whenever the page is shown.
 * ShowSilent collects the cards from the scene, fills them, writes the bonus line and then calls
 * SetSelected, which works on the card list built there. Back returns to the main page of the
 * workshop menu.
 */
#include "game/career/PanelWorkshopUpgrade.h"

#include <string>

#include "game/career/Building.h"
#include "game/career/BuildingItem.h"
#include "game/career/Career.h"
#include "game/career/PanelWorkshop.h"
#include "game/core/Player.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"

void PanelWorkshopUpgrade::ShowSilent() {
    PanelMain::ShowSilent();
    mItems.clear();
    for (const auto& child : gameObject()->children()) {
        if (child->name == "Info") continue;
        if (BuildingItem* item = child->GetComponent<BuildingItem>()) mItems.emplace_back(item);
    }
    // Card i gets building i, so the scene order of the cards must follow Career::mBuildings; a
    // surplus on either side stays unpaired.
    for (size_t i = 0; i < mItems.size() && i < Career::mBuildings.size(); ++i)
        if (BuildingItem* item = mItems[i].get()) item->Set(Career::mBuildings[i]);
    tv::SceneObject* info = gameObject()->Find("Info");
    mInfo.Reset(info ? info->GetComponent<tv::Text>() : nullptr);
    if (tv::Text* t = mInfo.get())
        t->SetText(Localization::Get(TranslateState::BonusWorkshop) + "  <color=orange>" +
                   std::to_string(Player::mWorkshopBonus) + "% </color>");
    SetSelected();
}

// Compares card positions with Building::mSelected; an index that matches no card leaves them
// white.
void PanelWorkshopUpgrade::SetSelected() {
    for (size_t i = 0; i < mItems.size(); ++i)
        if (BuildingItem* item = mItems[i].get())
            if (tv::Image* image = item->ButtonImage())
                image->color = static_cast<int>(i) == Building::mSelected ? tv::Color(0.0f, 1.0f, 0.0f, 1.0f)
                                                                          : tv::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void PanelWorkshopUpgrade::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
