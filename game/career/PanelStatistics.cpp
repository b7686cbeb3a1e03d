#include "game/career/PanelStatistics.h"

#include "engine/core/Log.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

namespace {

// Pages and the settlement release the top bar's level-1 lock.
void UnlockTopBar() {
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(true);
}

tv::Ref<PanelMain> ChildPage(tv::SceneObject* page, const char* name) {
    tv::SceneObject* o = page->Find(name);
    PanelMain* p = o ? o->GetComponent<PanelMain>() : nullptr;
    if (!p) tv::Log::Warning(std::string("Not found page: ") + name);
    return p;
}

} // namespace

void PanelStatistics::Awake() {
    PanelMain::Awake();
    // Awake again, so that the child pages hide themselves now.
    gameObject()->SetActive(true);
    mPanelMain = ChildPage(gameObject(), "PanelStatisticsMain");
    mPanelStaticticsInfo = ChildPage(gameObject(), "PanelStatisticsInfo");
}

void PanelStatistics::Start() {
    PanelMain::Start();
    gameObject()->SetActive(false);
}

void PanelStatistics::Show() {
    mPanelSelected = this;
    for (tv::Ref<PanelMain>* page : {&mPanelMain, &mPanelStaticticsInfo})
        if (PanelMain* p = page->get()) p->gameObject()->SetActive(p == mPanelMain.get());
    SelectChildPanelNoHome(mPanelMain.get());
    UnlockTopBar();
    PanelMain::Show();
}

void PanelStatistics::Hide() {
    PanelMain::Hide();
    UnlockTopBar();
}

void PanelStatistics::Back() {
    Home();
}
