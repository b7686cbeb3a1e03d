/*
 * Adds the user-interface component types to the engine's type registry, one explicit call per
 * class, then registers a dump section. The calls run in groups: the basic screen panels, career
 * and shop pages with their entries, jobs, mini-games, platform pages, workshop panels and small
 * visual behaviours. Each call passes nothing but a type, so no data moves from one to the next.
 */
#include "game/frame/RegisterPanels.h"

#include "engine/core/Types.h"
#include "game/career/BuildingItem.h"
#include "game/career/LevelItem.h"
#include "game/career/LicenceItem.h"
#include "game/career/PanelBuy.h"
#include "game/career/PanelEndStatistic.h"
#include "game/career/PanelEndTask.h"
#include "game/career/PanelItemsUpgrade.h"
#include "game/career/PanelLevel.h"
#include "game/career/PanelLicense.h"
#include "game/career/PanelParts.h"
#include "game/career/PanelShop.h"
#include "game/career/PanelShopChassis.h"
#include "game/career/PanelShopEngine.h"
#include "game/career/PanelShopWheels.h"
#include "game/career/PanelStatistics.h"
#include "game/career/PanelStatisticsInfo.h"
#include "game/career/PanelStatisticsMain.h"
#include "game/career/PanelTasks.h"
#include "game/career/StatisticsItem.h"
#include "game/career/TaskItem.h"
#include "game/career/PanelTools.h"
#include "game/career/PanelWorkshop.h"
#include "game/career/PanelWorkshopMain.h"
#include "game/career/PanelWorkshopUpgrade.h"
#include "game/career/ShopGroupItem.h"
#include "game/career/ShopItem.h"
#include "game/career/WorkshopElement.h"
#include "game/jobs/PanelAuction.h"
#include "game/jobs/PanelAuctions.h"
#include "game/jobs/PanelEndOrder.h"
#include "game/jobs/PanelOrders.h"
#include "game/jobs/PanelParking.h"
#include "game/jobs/PanelStartOrder.h"
#include "game/minigames/PanelTutorial.h"
#include "game/minigames/ToolItem.h"
#include "game/minigames/PanelVulcanizationAir.h"
#include "game/platform/PanelCredits.h"
#include "game/platform/PanelGameSettings.h"
#include "game/platform/PanelLeftGift.h"
#include "game/platform/PanelMoreGames.h"
#include "game/platform/PanelOptions.h"
#include "game/platform/PanelOptionsMain.h"
#include "game/platform/PanelQuestionGift.h"
#include "game/platform/PanelRank.h"
#include "game/ride/garage.h"
#include "game/ui/AdjustColor.h"
#include "game/ui/FPS.h"
#include "game/ui/Interface.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelBottom.h"
#include "game/ui/PanelInfo.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelMiniGames.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelSide.h"
#include "game/ui/PanelTest.h"
#include "game/ui/PanelTop.h"
#include "game/ui/PostProcesManager.h"
#include "game/ui/Rotate.h"
#include "game/ui/ScrollIndicators.h"
#include "game/ui/SlicedImage.h"
#include "game/workshop/PanelAttachDetach.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeft.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/PanelMissingChoose.h"
#include "game/workshop/PanelReplace.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/PanelService.h"

// A new panel takes two edits: its header among the includes, because the template needs the class
// declared, and a line here. Leaving out the line still compiles, so the compiler will not point
// to a forgotten panel.
void RegisterPanelTypes() {
    // The base panel and the basic screen parts, with the question and info panels and the
    // Interface class through which other code reaches the panels.
    tv::Types::Add<Panel>();
    tv::Types::Add<PanelMain>();
    tv::Types::Add<PanelSide>();
    tv::Types::Add<PanelBottom>();
    tv::Types::Add<PanelTop>();
    tv::Types::Add<PanelQuestion>();
    tv::Types::Add<PanelInfo>();
    tv::Types::Add<Interface>();
    // Career, shop and workshop-upgrade pages. Chassis, engine and wheels each have a shop class
    // of their own, so registering PanelShop does not cover them.
    tv::Types::Add<PanelBuy>();
    tv::Types::Add<PanelEndStatistic>();
    tv::Types::Add<PanelEndTask>();
    tv::Types::Add<PanelItemsUpgrade>();
    tv::Types::Add<PanelLevel>();
    tv::Types::Add<PanelLicense>();
    tv::Types::Add<PanelParts>();
    tv::Types::Add<PanelShop>();
    tv::Types::Add<PanelShopChassis>();
    tv::Types::Add<PanelShopEngine>();
    tv::Types::Add<PanelShopWheels>();
    tv::Types::Add<PanelStatistics>();
    tv::Types::Add<PanelStatisticsInfo>();
    tv::Types::Add<PanelStatisticsMain>();
    tv::Types::Add<PanelTasks>();
    tv::Types::Add<PanelTools>();
    tv::Types::Add<PanelWorkshop>();
    tv::Types::Add<PanelWorkshopMain>();
    tv::Types::Add<PanelWorkshopUpgrade>();
    // The entries shown in lists are components too. Adding a page registers that page's type
    // alone, so each entry class needs its own line.
    tv::Types::Add<BuildingItem>();
    tv::Types::Add<WorkshopElement>();
    tv::Types::Add<LicenceItem>();
    tv::Types::Add<LevelItem>();
    tv::Types::Add<TaskItem>();
    tv::Types::Add<StatisticsItem>();
    tv::Types::Add<ShopGroupItem>();
    tv::Types::Add<ShopItem>();
    // The tools page holds the tool cards.
    tv::Types::Add<ToolItem>();
    // Job pages. PanelAuction and PanelAuctions are two different classes, and both must be
    // listed; the same holds for PanelOrders beside PanelStartOrder and PanelEndOrder.
    tv::Types::Add<PanelAuction>();
    tv::Types::Add<PanelAuctions>();
    tv::Types::Add<PanelEndOrder>();
    tv::Types::Add<PanelOrders>();
    tv::Types::Add<PanelParking>();
    tv::Types::Add<PanelStartOrder>();
    // Mini-game panels; the tool entry from the same folder is registered above, with the career
    // entries.
    tv::Types::Add<PanelTutorial>();
    tv::Types::Add<PanelVulcanizationAir>();
    // Settings, credits, gift and rank pages from the platform folder. PanelOptions and
    // PanelOptionsMain are again separate types.
    tv::Types::Add<PanelCredits>();
    tv::Types::Add<PanelGameSettings>();
    tv::Types::Add<PanelLeftGift>();
    tv::Types::Add<PanelMoreGames>();
    tv::Types::Add<PanelOptions>();
    tv::Types::Add<PanelOptionsMain>();
    tv::Types::Add<PanelQuestionGift>();
    tv::Types::Add<PanelRank>();
    tv::Types::Add<PanelMiniGames>();
    // The panel that the developer keys and cheat() in Level refresh.
    tv::Types::Add<PanelTest>();
    // Workshop panels, each followed by its entry class where one is listed.
    tv::Types::Add<PanelAttachDetach>();
    tv::Types::Add<PanelDetached>();
    // No included header carries this name, so the class comes in through one of the others, as do
    // ChooseItem and UnitItem below. Removing an include that looks unused can therefore break
    // these lines.
    tv::Types::Add<DetachedItem>();
    tv::Types::Add<PanelLeft>();
    tv::Types::Add<PanelLeftRepair>();
    tv::Types::Add<PanelMissingChoose>();
    tv::Types::Add<ChooseItem>();
    tv::Types::Add<PanelReplace>();
    tv::Types::Add<UnitItem>();
    tv::Types::Add<PanelRight>();
    tv::Types::Add<PanelRightSingle>();
    tv::Types::Add<PanelService>();
    // Small behaviours rather than pages.
    tv::Types::Add<AdjustColor>();
    tv::Types::Add<FPS>();
    tv::Types::Add<PostProcesManager>();
    tv::Types::Add<Rotate>();
    tv::Types::Add<ScrollIndicators>();
    tv::Types::Add<SlicedImage>();
    // The lower-case name is the class's actual spelling, and C++ tells the two cases apart.
    tv::Types::Add<garage>();
    // Not a type: this adds the dump section and is separate from the registration of Interface
    // above.
    Interface::RegisterDump();
}
