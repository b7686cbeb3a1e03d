/*
 * Checks how Content finds materials, sprites, parts and sounds, and how often a failed lookup
 * reaches the log. Tests put named dummies into Content's static lists or into the Resources
 * cache, call a getter and compare the result. The cache is cleared before and after each test, so
 * an object put there by one test can't satisfy a lookup in the next. Log capture starts after
 * Content::Init, so the counts cover only what the test body does.
 */
#include "FrameTestUtil.h"

#include "engine/render/Material.h"
#include "game/core/Content.h"

#include <gtest/gtest.h>

namespace {

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshScene();
        tv::Resources::ClearCache();
        Content::Init();
        tv::Log::BeginCapture();
    }
    void TearDown() override {
        tv::Log::EndCapture();
        tv::Resources::ClearCache();
    }
};

TEST_F(ContentTest, InitLoadsTheNineStateMaterials) {
    struct Case {
        const char* name;
        // A reference to the static field itself, bound after SetUp has run Content::Init.
        const std::shared_ptr<tv::Material>& field;
        bool transparent;
    } cases[] = {
        {"Selected", Content::mMaterialSelected, false},       {"SelectedGlass", Content::mMaterialSelectedGlass, true},
        {"DetachAttach", Content::mMaterialDetachAttach, false}, {"DetachAttachGlass", Content::mMaterialDetachAttachGlass, true},
        {"NeedDetach", Content::mMaterialNeedDetach, false},   {"NeedDetachGlass", Content::mMaterialNeedDetachGlass, true},
        {"Missing", Content::mMaterialMissing, true},          {"Detached", Content::mMaterialDetached, false},
        {"Diagnosed", Content::mMaterialDiagnosed, false},
    };
    for (auto& c : cases) {
        ASSERT_NE(c.field, nullptr) << c.name;
        EXPECT_EQ(c.field->name, c.name);
        EXPECT_EQ(c.field->transparent, c.transparent) << c.name;
        // Alpha must agree with the flag: below 1 exactly for the transparent materials.
        EXPECT_EQ(c.field->color.a < 1.0f, c.transparent) << c.name;
    }
    EXPECT_EQ(tv::Log::CountCaptured("Material "), 0);
}

TEST_F(ContentTest, MissesLogOncePerNameAndGiveNothing) {
    Content::mIcons = Sprites({"Client_5", "Client_6", "Client_6"});
    // Named gives both Client_6 sprites the same path, so the later one is marked to tell the two
    // apart.
    Content::mIcons[2]->path = "second";
    auto icon = Content::GetIcon("Client_6");
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->path, "second"); // first in load order wins

    // Three rounds of the same misses, yet each name may be logged once only.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Content::GetIcon("Client_99"), nullptr);
        EXPECT_EQ(Content::GetItemUI("UICar_9"), nullptr);
        EXPECT_EQ(Content::GetTool("Hammer"), nullptr);
    }
    // The lower-case spelling counts as a name of its own, so it gets its own log line.
    EXPECT_EQ(Content::GetIcon("client_6"), nullptr); // case matters
    EXPECT_EQ(tv::Log::CountCaptured("Not found sprite Icon: Client_99"), 1);
    EXPECT_EQ(tv::Log::CountCaptured("Not found sprite Icon: client_6"), 1);
    EXPECT_EQ(tv::Log::CountCaptured("Not found UI object: UICar_9"), 1);
    EXPECT_EQ(tv::Log::CountCaptured("Not found workshop tool: Hammer"), 1);

    // A new start of the scene reports again.
    Content::Init();
    EXPECT_EQ(Content::GetIcon("Client_99"), nullptr);
    // One line from the loop above and one after Init, which forgets the names already reported.
    EXPECT_EQ(tv::Log::CountCaptured("Not found sprite Icon: Client_99"), 2);
}

TEST_F(ContentTest, UnitPicturesShareTheComputerAndAirConditioningPictures) {
    // Any part name containing Komputer gets KomputerA, even Komputer_B, which has an exact match
    // in the list. The Klimatyzator name gets KlimatyzatorX in the same way. Other names need an
    // exact match, so Akumulator_2 finds nothing although Akumulator is there.
    Content::mUnits = Sprites({"Akumulator", "KomputerA", "Komputer_B", "KlimatyzatorX", "Klimatyzator_2"});
    struct Case {
        const char* part;
        const char* picture; // nullptr: none
    } cases[] = {
        {"Komputer_B", "KomputerA"},          {"Stary_Komputer", "KomputerA"},
        {"Klimatyzator_2", "KlimatyzatorX"},  {"Akumulator", "Akumulator"},
        {"Akumulator_2", nullptr},            {"", nullptr},
    };
    for (auto& c : cases) {
        auto s = Content::GetUnitUI(c.part);
        if (!c.picture) EXPECT_EQ(s, nullptr) << c.part;
        else {
            ASSERT_NE(s, nullptr) << c.part;
            EXPECT_EQ(s->name, c.picture) << c.part;
        }
    }
    // Unlike icons and tools, a part without a picture is a normal result and stays out of the
    // log.
    EXPECT_EQ(tv::Log::CountCaptured("Not found"), 0);
}

TEST_F(ContentTest, PathLoadersLogOnlyForBadModelOrBuilding) {
    auto part = Named<tv::Template>("Kolo");
    part->json = {{"name", "Kolo"}};
    // The key is the path that GetPart builds from the car's name and the part's name. The shelf's
    // W2 likewise comes from building number 2.
    tv::Resources::Put("Parts/Car_2/Kolo", part);
    auto shelf = Named<tv::Template>("Shelf");
    tv::Resources::Put("Workshops/W2/Shelf", shelf);

    EXPECT_EQ(Content::GetPart("Kolo", CarState::Car_2), part);
    // A valid car or building that merely lacks the object gives null silently. GetCar and
    // GetCarWindowMaterial are silent even for None and Count.
    EXPECT_EQ(Content::GetPart("Nic", CarState::Car_2), nullptr);
    EXPECT_EQ(Content::GetCar(CarState::None), nullptr);
    EXPECT_EQ(Content::GetCarWindowMaterial(CarState::Count, true), nullptr);
    EXPECT_EQ(Content::GetBuildingElement(2, "Shelf"), shelf);
    EXPECT_EQ(Content::GetBuildingElement(1, "Shelf"), nullptr);
    EXPECT_EQ(tv::Log::CountCaptured("Not found"), 0);

    // None and Count are not real cars, so these calls do log, but the shared part name brings two
    // misses down to one line.
    EXPECT_EQ(Content::GetPart("Kolo", CarState::None), nullptr);
    EXPECT_EQ(Content::GetPart("Kolo", CarState::Count), nullptr);
    EXPECT_EQ(tv::Log::CountCaptured("Not found car part: Kolo"), 1);
    // Buildings 3 and 0 are out of range and get logged, while building 1 above was valid and only
    // lacked the shelf. Different object names give one line each.
    EXPECT_EQ(Content::GetBuildingElement(3, "Shelf"), nullptr);
    EXPECT_EQ(Content::GetBuildingElement(0, "Lamp"), nullptr);
    EXPECT_EQ(tv::Log::CountCaptured("Not found workshop object: Shelf"), 1);
    EXPECT_EQ(tv::Log::CountCaptured("Not found workshop object: Lamp"), 1);
}

TEST_F(ContentTest, SoundsAreFoundByTheValueName) {
    // The longer name comes first, so a prefix or substring match would return the wrong clip.
    Content::mSounds = {Named<tv::AudioClip>("Incorrect_old"), Named<tv::AudioClip>("Incorrect")};
    auto clip = Content::GetAudio(SoundType::Incorrect);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Incorrect");
    EXPECT_EQ(Content::GetAudio(SoundType::Tap), nullptr);
    EXPECT_EQ(Content::GetAudio(SoundType::Tap), nullptr);
    EXPECT_EQ(tv::Log::CountCaptured("Not found sound: Tap"), 1);
}

} // namespace
