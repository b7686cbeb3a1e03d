#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

struct Listener {
    virtual ~Listener() = default;
    virtual int Heard() const { return 7; }
};
class Base : public Component {};
class Leaf : public Base {};
class Other : public Component {};
// The component part is not the first base: a cast must move the pointer.
class Mixed : public Listener, public Base {};

// The answers of a lookup are remembered per concrete class; whichever order the types are
// asked in, every object must still get the answer a dynamic_cast would give.
TEST(ComponentLookupTest, AnswersMatchTheClassHierarchyInAnyOrder) {
    SceneManager::Reset();
    SceneManager::NewEmptyScene("T");
    SceneObject leafObj("L"), otherObj("O"), mixedObj("M"), bothObj("B");
    Leaf* leaf = leafObj.AddComponent<Leaf>();
    Other* other = otherObj.AddComponent<Other>();
    Mixed* mixed = mixedObj.AddComponent<Mixed>();
    Other* bothOther = bothObj.AddComponent<Other>();
    Leaf* bothLeaf = bothObj.AddComponent<Leaf>();

    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(otherObj.GetComponent<Base>(), nullptr);
        EXPECT_EQ(leafObj.GetComponent<Base>(), leaf);
        EXPECT_EQ(leafObj.GetComponent<Leaf>(), leaf);
        EXPECT_EQ(leafObj.GetComponent<Other>(), nullptr);
        EXPECT_EQ(leafObj.GetComponent<Listener>(), nullptr);
        EXPECT_EQ(otherObj.GetComponent<Other>(), other);
        EXPECT_EQ(mixedObj.GetComponent<Base>(), static_cast<Base*>(mixed));
        ASSERT_EQ(mixedObj.GetComponent<Listener>(), static_cast<Listener*>(mixed));
        EXPECT_EQ(mixedObj.GetComponent<Listener>()->Heard(), 7);
        EXPECT_EQ(mixedObj.GetComponent<Leaf>(), nullptr);
        EXPECT_EQ(bothObj.GetComponent<Base>(), bothLeaf);
        EXPECT_EQ(bothObj.GetComponent<Component>(), bothOther);
        EXPECT_EQ(bothObj.GetComponents<Base>().size(), 1u);
        EXPECT_EQ(bothObj.GetComponents<Component>().size(), 2u);
        EXPECT_EQ(ComponentCast<Listener>(leaf), nullptr);
        EXPECT_EQ(ComponentCast<Listener>(mixed), static_cast<Listener*>(mixed));
    }
    SceneManager::Reset();
}

} // namespace
