/*
 * Makes the ride known to the engine: one function registers the look-preset loader and the
 * component types, the other hooks the ride into the dump. Both just fill registries. A component
 * added to the ride needs its header included here and its own Add line.
 */
#include "game/ride/RegisterRide.h"

#include "engine/core/Dump.h"
#include "engine/core/Types.h"
#include "game/ride/AddCar.h"
#include "game/ride/CarControls.h"
#include "game/ride/CarSpawner.h"
#include "game/ride/CoinEffect.h"
#include "game/ride/EnvironmentSpawner.h"
#include "game/ride/KeepNeerAngel.h"
#include "game/ride/Manager.h"
#include "game/ride/MixPlayer.h"
#include "game/ride/MoveObject.h"
#include "game/ride/RiverBoats.h"
#include "game/ride/RoadTransitions.h"
#include "game/ride/SceenConfig.h"
#include "game/ride/ScrollTexture.h"
#include "game/ride/SimpleCarWheel.h"
#include "game/ride/SimpleReciver.h"
#include "game/ride/Wheel.h"

void RegisterRideTypes() {
    SceenConfig::RegisterLoader();
    tv::Types::Add<Manager>();
    tv::Types::Add<CarControls>();
    tv::Types::Add<AddCar>();
    tv::Types::Add<Wheel>();
    tv::Types::Add<CoinEffect>();
    tv::Types::Add<SimpleReciver>();
    tv::Types::Add<CarSpawner>();
    tv::Types::Add<MoveObject>();
    tv::Types::Add<SimpleCarWheel>();
    tv::Types::Add<ScrollTexture>();
    tv::Types::Add<RoadTransitions>();
    tv::Types::Add<EnvironmentSpawner>();
    tv::Types::Add<RiverBoats>();
    tv::Types::Add<MixPlayer>();
    tv::Types::Add<KeepNeerAngel>();
}

// Passes DumpRide as a function pointer under the "ride" key, so registering it does not run it.
void RegisterRideDump() { tv::Dump::Register("ride", &DumpRide); }
