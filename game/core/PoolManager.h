#pragma once
#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <vector>

// Deactivated scene objects kept for reuse under the scene object "Pool": list entries of the
// panels, the bikes and their miniatures, the pieces of the workshop buildings.
class PoolManager {
public:
    using Pool = std::vector<tv::Ref<tv::SceneObject>>;

    static tv::Ref<tv::SceneObject> mPool;
    static Pool mOrderItem;
    static Pool mAuctionItem;
    static Pool mTaskItem;
    static Pool mParkingItem;
    static Pool mServiceItem;
    static Pool mCar;
    static Pool mShopItem;
    static Pool mBuildingElement;
    static Pool mFacebookItem;
    static Pool mLevelItem;
    static Pool mChooseItem;
    static Pool mUnitItem;
    static Pool mDetachedItem;

    // The first live pooled object (whatever its name), else a new instance of prefab; placed
    // under parent at local position zero and scale one, "(Clone)" taken out of its name.
    static tv::SceneObject* Create(Pool& objects, const std::shared_ptr<tv::Template>& prefab,
                                   tv::SceneObject* parent);
    // The first live pooled object named name, else a new instance; local position zero, the
    // scale left as it is.
    static tv::SceneObject* Create(Pool& objects, const std::shared_ptr<tv::Template>& prefab,
                                   tv::SceneObject* parent, const std::string& name);
    // Parks obj, inactive, under "Pool" and lists it once.
    static void Destroy(Pool& objects, tv::SceneObject* obj);

    static tv::SceneObject* CreateOrderItem(tv::SceneObject* parent);
    static tv::SceneObject* CreateAuctionItem(tv::SceneObject* parent);
    static tv::SceneObject* CreateTaskItem(tv::SceneObject* parent);
    static tv::SceneObject* CreateParkingItem(tv::SceneObject* parent);
    static tv::SceneObject* CreateServiceItem(tv::SceneObject* parent);
    static tv::SceneObject* CreateLevelItem(tv::SceneObject* parent);
    static tv::SceneObject* CreateUnitItem(tv::SceneObject* parent);
    static tv::SceneObject* CreateDetachedItem(tv::SceneObject* parent);
    static tv::SceneObject* CreateFacebookItem(tv::SceneObject* parent);
    static tv::SceneObject* CreateChooseItem(tv::SceneObject* parent);
    static tv::SceneObject* CreateShopItem(const std::shared_ptr<tv::Template>& prefab, tv::SceneObject* parent);
    static tv::SceneObject* CreateCar(const std::shared_ptr<tv::Template>& prefab, tv::SceneObject* parent,
                                      const std::string& name);
    static tv::SceneObject* CreateCarUI(const std::shared_ptr<tv::Template>& prefab, tv::SceneObject* parent,
                                        const std::string& name);
    static tv::SceneObject* CreateBuildingElement(const std::shared_ptr<tv::Template>& prefab,
                                                  tv::SceneObject* parent, const std::string& name);

    static void DestroyOrderItem(tv::SceneObject* prefab);
    static void DestroyAuctionItem(tv::SceneObject* prefab);
    static void DestroyTaskItem(tv::SceneObject* prefab);
    static void DestroyParkingItem(tv::SceneObject* prefab);
    static void DestroyServiceItem(tv::SceneObject* prefab);
    static void DestroyLevelItem(tv::SceneObject* prefab);
    static void DestroyUnitItem(tv::SceneObject* prefab);
    static void DestroyDetachedItem(tv::SceneObject* prefab);
    static void DestroyFacebookItem(tv::SceneObject* prefab);
    static void DestroyChooseItem(tv::SceneObject* prefab);
    static void DestroyShopItem(tv::SceneObject* prefab);
    static void DestroyCar(tv::SceneObject* prefab);
    static void DestroyCarUI(tv::SceneObject* prefab);
    static void DestroyBuildingElement(tv::SceneObject* prefab);
};
