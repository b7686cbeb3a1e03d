/*
 * Fills the licence cards already placed in the scene from Career::mLicences. Each silent show
 * collects the cards under the handler again and pairs them with licences by position, so the
 * order of the children must match the order of the licences.
 */
#include "game/career/PanelLicense.h"

#include "game/career/Career.h"
#include "game/career/LicenceItem.h"
#include "game/career/PanelWorkshop.h"
#include "game/ui/Interface.h"

void PanelLicense::Awake() {
    PanelMain::Awake();
    tv::SceneObject* handler = gameObject()->Find("Items/Panel");
    mItemHandler.Reset(handler ? handler->GetComponent<tv::RectTransform>() : nullptr);
}

void PanelLicense::ShowSilent() {
    PanelMain::ShowSilent();
    mItems.clear();
    if (tv::RectTransform* handler = mItemHandler.get())
        for (const auto& child : handler->gameObject()->children())
            if (LicenceItem* item = child->GetComponent<LicenceItem>()) mItems.emplace_back(item);
    // Stops at the shorter of the two lists: with 5 cards and 3 licences, the last 2 cards keep
    // whatever they showed before.
    for (size_t i = 0; i < Career::mLicences.size() && i < mItems.size(); ++i)
        if (LicenceItem* item = mItems[i].get()) item->Set(Career::mLicences[i]);
}

void PanelLicense::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
