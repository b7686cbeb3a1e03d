/*
 * Adds the workshop's component classes, and the service card's ServiceItem, to the tv::Types
 * registry, one call per class.
 */
#include "game/workshop/RegisterWorkshop.h"

#include "engine/core/Types.h"
#include "game/vehicles/CarBuilder.h"
#include "game/vehicles/RepairLoader.h"
#include "game/workshop/Door.h"
#include "game/workshop/PanelService.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/UnitRepair.h"
#include "game/workshop/Workshop.h"

// Add is a template instantiated here for each class, which is why the headers that define the
// classes are included above.
void RegisterWorkshopTypes() {
    tv::Types::Add<Unit>();
    tv::Types::Add<SingleCar>();
    tv::Types::Add<Door>();
    tv::Types::Add<CarBuilder>();
    tv::Types::Add<Workshop>();
    tv::Types::Add<rotateCar>();
    tv::Types::Add<Snap>();
    tv::Types::Add<UnitRepair>();
    tv::Types::Add<RepairLoader>();
    tv::Types::Add<ServiceItem>();
}
