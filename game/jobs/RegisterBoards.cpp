/*
 * Adds the order, auction and parking list entries to the component registry in one call.
 */
#include "game/jobs/RegisterBoards.h"

#include "engine/core/Types.h"
#include "game/jobs/PanelAuctions.h"
#include "game/jobs/PanelOrders.h"
#include "game/jobs/PanelParking.h"

void RegisterBoardTypes() {
    tv::Types::Add<OrderItem>();
    tv::Types::Add<AuctionItem>();
    tv::Types::Add<ParkingItem>();
}
