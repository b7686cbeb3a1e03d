/*
 * Checks that PoolManager parks released objects and hands them out again, in a small scene with
 * the roots Pool, Canvas and Other. Order items come back in the order of their release, while
 * cars are looked up by name in one list that full-size and UI cars share. A released item moves
 * under Pool and is switched off; the next create gives it a new parent and switches it on. The
 * lists are static and outlive a scene, so they can hold entries whose objects are gone, and a
 * create has to pass over those.
 */
#include "FrameTestUtil.h"

#include "game/core/Content.h"
#include "game/core/PoolManager.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<tv::Template> Prefab(const std::string& name) {
    auto t = Named<tv::Template>(name);
    t->json = {{"name", name}};
    return t;
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeScene();
        // Entries parked by an earlier test would otherwise be handed out here in place of new
        // objects.
        PoolManager::mOrderItem.clear();
        PoolManager::mCar.clear();
        Content::mPrefabOrderItem = Prefab("OrderItem");
    }
    void TearDown() override {
        PoolManager::mOrderItem.clear();
        PoolManager::mCar.clear();
        Content::mPrefabOrderItem.reset();
        tv::SceneManager::Reset();
    }
    void MakeScene() {
        tv::Scene* scene = FreshScene();
        pool = scene->CreateRoot("Pool");
        list = scene->CreateRoot("Canvas")->CreateChild("List");
        other = scene->CreateRoot("Other");
    }
    // A scene change: the parked objects go with the old scene.
    void ChangeScene() {
        // All three pointers are set again because the old scene's objects are gone; a test must
        // not use an object it got before this call.
        tv::Scene* scene = tv::SceneManager::NewEmptyScene("Main");
        pool = scene->CreateRoot("Pool");
        list = scene->CreateRoot("Canvas")->CreateChild("List");
        other = scene->CreateRoot("Other");
    }
    tv::SceneObject* pool = nullptr;
    tv::SceneObject* list = nullptr;
    tv::SceneObject* other = nullptr;
};

TEST_F(PoolTest, ReleasedEntriesComeBackFirstInFirstOut) {
    tv::SceneObject* a = PoolManager::CreateOrderItem(list);
    tv::SceneObject* b = PoolManager::CreateOrderItem(list);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "OrderItem");
    a->name = "Renamed"; // names do not matter to the first-come pools
    PoolManager::DestroyOrderItem(a);
    PoolManager::DestroyOrderItem(b);
    // Releasing an object that is already parked adds no second entry. With two entries for b, two
    // later creates would return the same object.
    PoolManager::DestroyOrderItem(b);
    ASSERT_EQ(PoolManager::mOrderItem.size(), 2u);
    EXPECT_EQ(a->parent(), pool);
    EXPECT_FALSE(a->activeSelf());

    // Values left by the last user; taking the item from the pool must set them back to position 0
    // and scale 1.
    a->transform().localPosition = tv::Vec3(5.0f);
    a->transform().localScale = tv::Vec3(3.0f);
    EXPECT_EQ(PoolManager::CreateOrderItem(other), a);
    EXPECT_EQ(PoolManager::CreateOrderItem(other), b);
    EXPECT_TRUE(PoolManager::mOrderItem.empty());
    for (auto* o : {a, b}) {
        EXPECT_TRUE(o->activeSelf());
        EXPECT_EQ(o->parent(), other);
        EXPECT_EQ(o->transform().localPosition, tv::Vec3(0.0f));
        EXPECT_EQ(o->transform().localScale, tv::Vec3(1.0f));
    }
    // The pool is empty by now, so this create has to build a new object.
    tv::SceneObject* c = PoolManager::CreateOrderItem(list);
    EXPECT_TRUE(c != a && c != b);
}

TEST_F(PoolTest, CarsAreTakenByNameAndMiniaturesNeverMix) {
    auto bike = Prefab("Car_3");
    auto mini = Prefab("UICar_3");
    tv::SceneObject* car = PoolManager::CreateCar(bike, nullptr, "Car_3");
    tv::SceneObject* ui = PoolManager::CreateCarUI(mini, list, "UICar_3");
    tv::SceneObject* car2 = PoolManager::CreateCar(Prefab("Car_2"), nullptr, "Car_2");
    PoolManager::DestroyCarUI(ui);
    PoolManager::DestroyCar(car2);
    PoolManager::DestroyCar(car);
    ASSERT_EQ(PoolManager::mCar.size(), 3u);

    car->transform().localScale = tv::Vec3(2.0f);
    EXPECT_EQ(PoolManager::CreateCar(bike, nullptr, "Car_3"), car);
    EXPECT_EQ(car->transform().localScale, tv::Vec3(2.0f)); // by-name pools keep the scale
    // Nothing parked is called Car_5, so a new car is built although UICar_3 and Car_2 are
    // waiting; those two stay in the list.
    tv::SceneObject* fresh = PoolManager::CreateCar(Prefab("Car_5"), nullptr, "Car_5");
    EXPECT_TRUE(fresh != ui && fresh != car2);
    EXPECT_EQ(fresh->name, "Car_5");
    EXPECT_EQ(PoolManager::mCar.size(), 2u);
}

TEST_F(PoolTest, DestroyedEntriesAreDroppedAndSkipped) {
    tv::SceneObject* oldItem = PoolManager::CreateOrderItem(list);
    PoolManager::DestroyOrderItem(oldItem);
    tv::SceneObject* oldCar = PoolManager::CreateCar(Prefab("Car_2"), nullptr, "Car_2");
    PoolManager::DestroyCar(oldCar);

    ChangeScene();
    // Entries of the new scene behind the dead ones.
    tv::SceneObject* item = PoolManager::CreateOrderItem(list);
    PoolManager::DestroyOrderItem(item);
    EXPECT_EQ(item->parent(), pool); // the new scene's "Pool"
    // One entry, not two: the dead item of the old scene has been dropped and only the new one is
    // parked.
    EXPECT_EQ(PoolManager::mOrderItem.size(), 1u);
    tv::SceneObject* car = PoolManager::CreateCar(Prefab("Car_2"), nullptr, "Car_2");
    // The search by name removes the dead Car_2 on its way and then builds a new car, which leaves
    // the list empty.
    EXPECT_EQ(PoolManager::mCar.size(), 0u);
    PoolManager::DestroyCar(car);

    EXPECT_EQ(PoolManager::CreateOrderItem(other), item);
    EXPECT_EQ(PoolManager::CreateCar(Prefab("Car_2"), nullptr, "Car_2"), car);

    // Dead entries in front of live ones, as after a scene change between releases.
    tv::SceneObject* doomed = PoolManager::CreateOrderItem(list);
    tv::SceneObject* keeper = PoolManager::CreateOrderItem(list);
    PoolManager::DestroyOrderItem(doomed);
    PoolManager::DestroyOrderItem(keeper);
    // Destroying a parked object leaves its entry at the head of the queue, so the next create
    // must step over it to reach keeper.
    tv::SceneObject::DestroyImmediate(doomed);
    EXPECT_EQ(PoolManager::CreateOrderItem(other), keeper);
    EXPECT_TRUE(PoolManager::mOrderItem.empty());

    tv::SceneObject* doomedCar = PoolManager::CreateCar(Prefab("Car_4"), nullptr, "Car_4");
    tv::SceneObject* keptCar = PoolManager::CreateCar(Prefab("Car_4"), nullptr, "Car_4");
    PoolManager::DestroyCar(doomedCar);
    PoolManager::DestroyCar(keptCar);
    // The same for the search by name: both entries were parked as Car_4, and the first match is
    // dead.
    tv::SceneObject::DestroyImmediate(doomedCar);
    EXPECT_EQ(PoolManager::CreateCar(Prefab("Car_4"), nullptr, "Car_4"), keptCar);
}

} // namespace
