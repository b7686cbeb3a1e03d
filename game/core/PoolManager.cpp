/*
 * Recycles scene objects rather than building a new one each time. A Destroy wrapper parks an
 * object, switched off, in the list for its kind, and the matching Create wrapper hands it out
 * again or instantiates a prefab when nothing suitable is parked. The lists and the cached parking
 * object are static, so they outlive a scene while the objects in them may not; both paths
 * therefore purge dead entries before searching a list. An object must go back to the list it came
 * from, since nothing here records its kind.
 */
#include "game/core/PoolManager.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Content.h"

#include <algorithm>

// Found by name on the first Destroy and kept. Unloading its scene can destroy the object behind
// it, in which case Destroy looks it up again.
tv::Ref<tv::SceneObject> PoolManager::mPool;
PoolManager::Pool PoolManager::mOrderItem;
PoolManager::Pool PoolManager::mAuctionItem;
PoolManager::Pool PoolManager::mTaskItem;
PoolManager::Pool PoolManager::mParkingItem;
PoolManager::Pool PoolManager::mServiceItem;
// Shared by CreateCar and CreateCarUI, so within this list the object's name is all that tells
// entries apart.
PoolManager::Pool PoolManager::mCar;
PoolManager::Pool PoolManager::mShopItem;
PoolManager::Pool PoolManager::mBuildingElement;
PoolManager::Pool PoolManager::mFacebookItem;
PoolManager::Pool PoolManager::mLevelItem;
PoolManager::Pool PoolManager::mChooseItem;
PoolManager::Pool PoolManager::mUnitItem;
PoolManager::Pool PoolManager::mDetachedItem;

namespace {

// Objects of an unloaded scene are gone for good.
void DropDestroyed(PoolManager::Pool& objects) {
    // Null has to be tested before IsDestroyed is called through the Ref. Once this has run,
    // callers can dereference whatever entries are left.
    std::erase_if(objects, [](const tv::Ref<tv::SceneObject>& r) { return !r || r->IsDestroyed(); });
}

// Interface elements place themselves by their anchored position, not the local one.
void PlaceAtZero(tv::SceneObject* obj) {
    obj->transform().localPosition = tv::Vec3(0.0f);
    if (auto* rect = obj->GetComponent<tv::RectTransform>()) rect->anchoredPosition = tv::Vec2(0.0f);
}

// The search restarts after each removal, so "Car_2(Clone)(Clone)" ends as "Car_2". The Create
// that takes a name compares exactly, and a leftover suffix would keep a parked object from being
// found again.
void StripClone(tv::SceneObject* obj) {
    static const std::string clone = "(Clone)";
    for (auto at = obj->name.find(clone); at != std::string::npos; at = obj->name.find(clone))
        obj->name.erase(at, clone.size());
}

} // namespace

// The prefab matters only when the list is empty, because a parked object is returned without
// checking which template it came from. Only placement, scale and name are reset, so the caller
// has to refill the rest. Returns null when instantiating fails.
tv::SceneObject* PoolManager::Create(Pool& objects, const std::shared_ptr<tv::Template>& prefab,
                                     tv::SceneObject* parent) {
    DropDestroyed(objects);
    tv::SceneObject* obj = nullptr;
    if (!objects.empty()) {
        // Oldest first: after parking A and then B, the next call returns A. The entry leaves the
        // list as it is handed out, so a second caller can't receive the same object.
        obj = objects.front().get();
        objects.erase(objects.begin());
        obj->SetActive(true);
    } else {
        obj = tv::SceneLoader::Instantiate(prefab, parent);
        if (!obj) return nullptr;
    }
    // A reused object may still hang under "Pool" at this point; a new one was already given this
    // parent.
    obj->SetParent(parent, false);
    obj->transform().localScale = tv::Vec3(1.0f);
    PlaceAtZero(obj);
    StripClone(obj);
    return obj;
}

// With only "Car_2" parked, a request for "Car_3" makes a new instance. That instance is not
// renamed to the requested name: it keeps its own, less any "(Clone)", and can be found again
// later only if the two agree.
tv::SceneObject* PoolManager::Create(Pool& objects, const std::shared_ptr<tv::Template>& prefab,
                                     tv::SceneObject* parent, const std::string& name) {
    DropDestroyed(objects);
    tv::SceneObject* obj = nullptr;
    auto it = std::find_if(objects.begin(), objects.end(),
                           [&](const tv::Ref<tv::SceneObject>& r) { return r->name == name; });
    if (it != objects.end()) {
        obj = it->get();
        objects.erase(it);
        obj->SetActive(true);
    } else {
        obj = tv::SceneLoader::Instantiate(prefab, parent);
        if (!obj) return nullptr;
    }
    obj->SetParent(parent, false);
    PlaceAtZero(obj);
    StripClone(obj);
    return obj;
}

// Null or already destroyed objects are ignored, so cleanup code may pass them.
void PoolManager::Destroy(Pool& objects, tv::SceneObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    if (!mPool || mPool->IsDestroyed()) {
        mPool = tv::SceneManager::Find("Pool");
        if (!mPool) tv::Log::Warning("Not found scene object: Pool");
    }
    // Without a "Pool" object the item stays under its current parent, but it is still switched
    // off and listed for reuse.
    if (tv::SceneObject* pool = mPool.get()) obj->SetParent(pool, true);
    obj->SetActive(false);
    DropDestroyed(objects);
    // Listing an object twice would let two later Create calls give the same object to two owners.
    if (std::none_of(objects.begin(), objects.end(), [&](const tv::Ref<tv::SceneObject>& r) { return r == obj; }))
        objects.emplace_back(obj);
}

// The wrappers from here on tie each list to its prefab. A Create wrapper and its Destroy
// counterpart must name the same list, or items of one kind would come out as another.
tv::SceneObject* PoolManager::CreateOrderItem(tv::SceneObject* parent) {
    return Create(mOrderItem, Content::mPrefabOrderItem, parent);
}
tv::SceneObject* PoolManager::CreateAuctionItem(tv::SceneObject* parent) {
    return Create(mAuctionItem, Content::mPrefabAuctionItem, parent);
}
tv::SceneObject* PoolManager::CreateTaskItem(tv::SceneObject* parent) {
    return Create(mTaskItem, Content::mPrefabTaskItem, parent);
}
tv::SceneObject* PoolManager::CreateParkingItem(tv::SceneObject* parent) {
    return Create(mParkingItem, Content::mPrefabParkingItem, parent);
}
tv::SceneObject* PoolManager::CreateServiceItem(tv::SceneObject* parent) {
    return Create(mServiceItem, Content::mPrefabServiceItem, parent);
}
tv::SceneObject* PoolManager::CreateLevelItem(tv::SceneObject* parent) {
    return Create(mLevelItem, Content::mPrefabLevelItem, parent);
}
tv::SceneObject* PoolManager::CreateUnitItem(tv::SceneObject* parent) {
    return Create(mUnitItem, Content::mPrefabUnitItem, parent);
}
tv::SceneObject* PoolManager::CreateDetachedItem(tv::SceneObject* parent) {
    return Create(mDetachedItem, Content::mPrefabDetachedItem, parent);
}
tv::SceneObject* PoolManager::CreateFacebookItem(tv::SceneObject* parent) {
    return Create(mFacebookItem, Content::mPrefabFacebookItem, parent);
}
tv::SceneObject* PoolManager::CreateChooseItem(tv::SceneObject* parent) {
    return Create(mChooseItem, Content::mPrefabChooseItem, parent);
}
tv::SceneObject* PoolManager::CreateShopItem(const std::shared_ptr<tv::Template>& prefab, tv::SceneObject* parent) {
    return Create(mShopItem, prefab, parent);
}
tv::SceneObject* PoolManager::CreateCar(const std::shared_ptr<tv::Template>& prefab, tv::SceneObject* parent,
                                        const std::string& name) {
    return Create(mCar, prefab, parent, name);
}
tv::SceneObject* PoolManager::CreateCarUI(const std::shared_ptr<tv::Template>& prefab, tv::SceneObject* parent,
                                          const std::string& name) {
    return Create(mCar, prefab, parent, name);
}
tv::SceneObject* PoolManager::CreateBuildingElement(const std::shared_ptr<tv::Template>& prefab,
                                                    tv::SceneObject* parent, const std::string& name) {
    return Create(mBuildingElement, prefab, parent, name);
}

// The parameter is called prefab, but what these wrappers take is the live instance to park, not a
// template.
void PoolManager::DestroyOrderItem(tv::SceneObject* prefab) { Destroy(mOrderItem, prefab); }
void PoolManager::DestroyAuctionItem(tv::SceneObject* prefab) { Destroy(mAuctionItem, prefab); }
void PoolManager::DestroyTaskItem(tv::SceneObject* prefab) { Destroy(mTaskItem, prefab); }
void PoolManager::DestroyParkingItem(tv::SceneObject* prefab) { Destroy(mParkingItem, prefab); }
void PoolManager::DestroyServiceItem(tv::SceneObject* prefab) { Destroy(mServiceItem, prefab); }
void PoolManager::DestroyLevelItem(tv::SceneObject* prefab) { Destroy(mLevelItem, prefab); }
void PoolManager::DestroyUnitItem(tv::SceneObject* prefab) { Destroy(mUnitItem, prefab); }
void PoolManager::DestroyDetachedItem(tv::SceneObject* prefab) { Destroy(mDetachedItem, prefab); }
void PoolManager::DestroyFacebookItem(tv::SceneObject* prefab) { Destroy(mFacebookItem, prefab); }
void PoolManager::DestroyChooseItem(tv::SceneObject* prefab) { Destroy(mChooseItem, prefab); }
void PoolManager::DestroyShopItem(tv::SceneObject* prefab) { Destroy(mShopItem, prefab); }
void PoolManager::DestroyCar(tv::SceneObject* prefab) { Destroy(mCar, prefab); }
void PoolManager::DestroyCarUI(tv::SceneObject* prefab) { Destroy(mCar, prefab); }
void PoolManager::DestroyBuildingElement(tv::SceneObject* prefab) { Destroy(mBuildingElement, prefab); }
