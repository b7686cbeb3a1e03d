#include "UiTestSupport.h"

#include "engine/ui/Selectable.h"
#include "game/career/PanelEndStatistic.h"
#include "game/career/PanelEndTask.h"
#include "game/career/PanelLevel.h"
#include "game/minigames/PanelTutorial.h"
#include "game/ui/Panel.h"

#include <string>
#include <vector>

namespace {

bool NoModal() { return Panel::ShowedCount() == 0; }
bool BlockActive() { return Interface::mRaycastBlock->gameObject()->activeSelf(); }

std::vector<Panel*> ModalPanels(tv::SceneObject* root) {
    std::vector<Panel*> out;
    std::vector<tv::SceneObject*> open{root};
    while (!open.empty()) {
        tv::SceneObject* o = open.back();
        open.pop_back();
        for (const auto& c : o->components())
            // The tutorial's message box is no dialog: it blocks nothing and the tutorial closes it.
            if (auto* panel = dynamic_cast<Panel*>(c.get()); panel && !dynamic_cast<PanelTutorial*>(panel))
                out.push_back(panel);
        for (const auto& child : o->children()) open.push_back(child.get());
    }
    return out;
}

// Every modal panel of the interface, shown on its own, is closed by a tap on one of its own
// controls: none can lock the game.
TEST_F(InterfaceFixture, EveryModalPanelClosesByATapOnItsOwnControl) {
    ASSERT_NE(root, nullptr);
    const auto panels = ModalPanels(root);
    ASSERT_GE(panels.size(), 10u);
    for (Panel* panel : panels) {
        const std::string name = panel->gameObject()->name;
        // The pressure gauge is not modal: the tyre game closes it.
        if (name == "PanelVulcanizationAir") continue;
        SCOPED_TRACE(name);
        panel->Show();
        Settle();
        ASSERT_TRUE(panel->IsListed());
        bool closed = false;
        for (tv::Button* button : panel->gameObject()->GetComponentsInChildren<tv::Button>()) {
            if (!button->gameObject()->activeInHierarchy()) continue;
            Tap(button->gameObject());
            Settle();
            if (!panel->IsListed() && !panel->gameObject()->activeSelf()) {
                closed = true;
                break;
            }
        }
        EXPECT_TRUE(closed) << name << " has no control that closes it";
        if (!closed) panel->HideSilent();
        EXPECT_TRUE(NoModal());
        EXPECT_FALSE(BlockActive());
    }
}

// Until their own contents land, the level, finished-task and statistic pop-ups close on a tap
// anywhere on them, once per showing.
TEST_F(InterfaceFixture, PopUpsCloseOnATapAnywhereOnThem) {
    for (Panel* panel : {static_cast<Panel*>(Interface::mPanelLevel.get()), static_cast<Panel*>(Interface::mPanelEndTask.get()),
                         static_cast<Panel*>(Interface::mPanelEndStatistics.get())}) {
        ASSERT_NE(panel, nullptr);
        SCOPED_TRACE(panel->gameObject()->name);
        panel->Show();
        Settle();
        auto* rect = panel->GetComponent<tv::RectTransform>();
        ASSERT_NE(rect, nullptr);
        auto centre = tv::UiSystem::ScreenCenterOf(panel->gameObject());
        ASSERT_TRUE(centre.has_value());
        // Near a corner, away from the title.
        const tv::Vec2 at = *centre + tv::Vec2(rect->sizeDelta.x * 0.4f, -rect->sizeDelta.y * 0.35f) * 0.5f;
        tv::UiSystem::PointerDown(0, at);
        tv::UiSystem::PointerUp(0, at);
        EXPECT_TRUE(panel->IsHiding());
        // A second tap while it closes does nothing more.
        Frame();
        tv::UiSystem::PointerDown(0, at);
        tv::UiSystem::PointerUp(0, at);
        Settle();
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        EXPECT_TRUE(NoModal());
        EXPECT_FALSE(BlockActive());
    }
}

} // namespace
