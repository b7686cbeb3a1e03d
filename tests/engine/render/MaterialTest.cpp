/*
 * Checks who owns a material, how materials are read from JSON, and how materials, textures and
 * sprites are loaded by name. A renderer starts out pointing at a shared material and gets a copy
 * of its own when material() or materials() is called, so tinting one object leaves the others
 * alone. The resource cache is shared by all tests, so both fixtures clear it when they finish.
 * The loading tests also point the global asset path at a temporary folder and put it back
 * afterwards.
 */
#include "RenderFixture.h"

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <stb/stb_image_write.h>

#include <filesystem>

#include "support/TempDir.h"

using namespace tv;

namespace {

class MaterialTest : public RenderTest {
protected:
    std::shared_ptr<Material> paint, state;
    MeshRenderer *a = nullptr, *b = nullptr;
    void SetUp() override {
        RenderTest::SetUp();
        paint = std::make_shared<Material>();
        paint->color = Color(0.2f, 0.4f, 0.6f, 1);
        // Registered before the objects are made, so that the name in their JSON leads to this
        // very object. The tests compare pointers, not just colours.
        Resources::Put<Material>("Materials/TestPaint", paint);
        state = std::make_shared<Material>();
        state->color = Color(0, 1, 0, 1);
        Resources::Put<Material>("Materials/TestState", state);
        a = Make(R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Materials/TestPaint"}]})")
                ->GetComponent<MeshRenderer>();
        // A list with one entry must give the same result as the single "material" key used for
        // the first renderer.
        b = Make(R"({"name": "B", "components": [{"type": "MeshRenderer", "mesh": "box", "materials": ["Materials/TestPaint"]}]})")
                ->GetComponent<MeshRenderer>();
    }
    void TearDown() override {
        Resources::ClearCache();
        RenderTest::TearDown();
    }
};

TEST_F(MaterialTest, OwnCopyLeavesTheSharedMaterialAlone) {
    ASSERT_EQ(a->sharedMaterial(), paint);
    ASSERT_EQ(b->sharedMaterial(), paint);
    // The first call makes the copy and puts it in the renderer's slot. From then on
    // sharedMaterial() returns the copy too, so it no longer leads back to the original.
    auto own = a->material();
    EXPECT_NE(own, paint);
    // The name comes from the last part of the resource path, with a suffix that marks the copy.
    EXPECT_EQ(own->name, "TestPaint (Instance)");
    own->color = Color(1, 0, 0, 1);
    EXPECT_EQ(paint->color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(b->sharedMaterial()->color, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(a->material(), own); // one copy per renderer
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_TRUE(a->HasOwnCopy());
    EXPECT_FALSE(b->HasOwnCopy());
}

TEST_F(MaterialTest, AssigningASharedMaterialDropsTheCopy) {
    a->material()->color = Color(1, 0, 0, 1);
    // Assigning replaces the red copy, so the next call to material() starts again from the state
    // material and not from the old tint.
    a->SetSharedMaterial(state);
    EXPECT_EQ(a->sharedMaterial(), state);
    EXPECT_FALSE(a->HasOwnCopy());
    // A tint on top of the state material goes to a fresh copy of it.
    a->material()->color = Color(0, 0, 1, 1);
    EXPECT_EQ(state->color, Color(0, 1, 0, 1));
    EXPECT_EQ(a->sharedMaterial()->color, Color(0, 0, 1, 1));
    // Two renderers tinted differently show both colours at once.
    b->SetSharedMaterial(state);
    b->material()->color = Color(1, 1, 0, 1);
    EXPECT_EQ(a->sharedMaterial()->color, Color(0, 0, 1, 1));
    EXPECT_EQ(b->sharedMaterial()->color, Color(1, 1, 0, 1));
    // Back to the own look: the untinted shared material.
    a->SetSharedMaterial(paint);
    // This is the original object and not another copy, and the red tint made at the start never
    // reached it.
    EXPECT_EQ(a->sharedMaterial(), paint);
    EXPECT_EQ(paint->color, Color(0.2f, 0.4f, 0.6f, 1));
}

TEST_F(MaterialTest, MaterialsCopiesEverySlotAndSubMeshesPickTheirs) {
    auto* r = Make(R"({"name": "C", "components": [{"type": "MeshRenderer", "mesh": "box",
        "materials": ["Materials/TestPaint", {"color": [1, 0, 0]}]}]})")
                  ->GetComponent<MeshRenderer>();
    // Fatal on failure, because the checks below rely on both slots being there.
    ASSERT_EQ(r->sharedMaterials.size(), 2u);
    EXPECT_EQ(r->MaterialFor(0), paint);
    EXPECT_EQ(r->MaterialFor(1)->color, Color(1, 0, 0, 1));
    EXPECT_EQ(r->MaterialFor(5), r->MaterialFor(1)); // the last one repeats
    // Unlike material(), this gives every slot a copy of its own in one go. A second call returns
    // the same copies.
    auto all = r->materials();
    EXPECT_NE(all[0], paint);
    EXPECT_TRUE(r->HasOwnCopy(0));
    EXPECT_TRUE(r->HasOwnCopy(1));
    EXPECT_EQ(r->materials(), all);
    // A renderer without any material gets a copy of the default look, not the default itself.
    auto* bare = Make(R"({"name": "D", "components": [{"type": "MeshRenderer", "mesh": "box"}]})")->GetComponent<MeshRenderer>();
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    // The default material is shared by all renderers without one, so writing to it directly would
    // turn them all black.
    bare->material()->color = Color(0, 0, 0, 1);
    EXPECT_EQ(Material::Default()->color, Color(1, 1, 1, 1));
}

TEST(MaterialJsonTest, FieldsAndErrors) {
    std::string error;
    auto m = Material::FromJson(Json::parse(R"({"color": [1, 0.5, 0.25, 0.5], "offset": [0.1, 0.2], "scale": [2, 3],
        "transparent": true, "unlit": true, "doubleSided": true, "emission": [0.1, 0.1, 0.1], "specular": 0.7,
        "smoothness": 0.9, "renderQueue": 3})"),
                                    error);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(m->color, Color(1, 0.5f, 0.25f, 0.5f));
    EXPECT_EQ(m->mainTextureOffset, Vec2(0.1f, 0.2f));
    EXPECT_EQ(m->mainTextureScale, Vec2(2, 3));
    EXPECT_TRUE(m->transparent && m->unlit && m->doubleSided);
    EXPECT_FLOAT_EQ(m->specular, 0.7f);
    EXPECT_FLOAT_EQ(m->smoothness, 0.9f);
    EXPECT_EQ(m->renderQueue, 3);

    // Emptied so that the searches below can match nothing but messages from the second parse.
    error.clear();
    // Four mistakes in one object: an unknown key, a number out of range, a missing texture and a
    // colour with too few parts. All of them end up in the one error text, and a usable material
    // still comes back.
    m = Material::FromJson(Json::parse(R"({"colour": [1, 0, 0], "specular": 3, "texture": "Textures/Nowhere", "color": [2]})"), error);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(error.find("unknown material field colour"), std::string::npos) << error;
    EXPECT_NE(error.find("specular"), std::string::npos) << error;
    EXPECT_NE(error.find("texture not found: Textures/Nowhere"), std::string::npos) << error;
    EXPECT_NE(error.find("material color"), std::string::npos) << error;
    // A specular of 3 is dropped, not clamped to the nearest allowed value.
    EXPECT_FLOAT_EQ(m->specular, 0.25f); // bad value keeps the default
    EXPECT_EQ(m->mainTexture, nullptr);
}

// Loading from files under a temporary asset folder.
class RenderResourceTest : public RenderTest {
protected:
    tvtest::TempDir folder{"render-res"};
    // Members are initialised in the order they are declared, so the folder has to stay above the
    // path that is taken from it.
    std::string root = folder.slash(), oldAssets;
    void SetUp() override {
        RenderTest::SetUp();
        oldAssets = Application::assetsPath;
        Application::assetsPath = root;
        // Without this, a resource cached by an earlier test under the same name could be returned
        // in place of the file written here.
        Resources::ClearCache();
    }
    void TearDown() override {
        Application::assetsPath = oldAssets;
        Resources::ClearCache();
        RenderTest::TearDown();
    }
    // A failed assertion leaves just this helper. The test is marked as failed but runs on, so the
    // load that follows may fail as well.
    void Write(const std::string& rel, const std::string& bytes) { ASSERT_TRUE(Files::WriteAtomic(root + "Resources/" + rel, bytes)); }
    static std::string Png(int w, int h) {
        std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
        // Byte i holds i * 7 modulo 256, so a single byte tells where in the picture it came from.
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7);
        std::string out;
        // The writer hands over the encoded data in pieces through a plain function pointer. The
        // lambda therefore captures nothing and reaches the output string through the context
        // argument.
        stbi_write_png_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); },
                               &out, w, h, 4, px.data(), w * 4);
        return out;
    }
};

TEST_F(RenderResourceTest, MaterialWithTextureFromFiles) {
    Write("Textures/Road.png", Png(8, 4));
    // The texture is named without folder root or extension, in the same form that Load takes.
    Write("Materials/Road.mat.json", R"({"color": [0.5, 0.5, 0.5], "texture": "Textures/Road", "scale": [4, 1]})");
    auto m = Resources::Load<Material>("Materials/Road");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->mainTexture, nullptr);
    EXPECT_EQ(m->mainTexture->width, 8);
    EXPECT_EQ(m->mainTexture->height, 4);
    EXPECT_EQ(m->mainTexture->Pixels().size(), 8u * 4u * 4u);
    // Byte 7 of the file is 7 * 7 = 49. With the rows upside down this would be byte 3 * 32 + 7 =
    // 103, which holds 721 modulo 256 = 209.
    EXPECT_EQ(m->mainTexture->Pixels()[7], static_cast<uint8_t>(49)); // row 0 is the top row of the file
    EXPECT_EQ(Resources::Load<Material>("Materials/Road"), m);        // shared resource
    EXPECT_EQ(m->mainTexture, Resources::Load<Texture>("Textures/Road"));
    EXPECT_EQ(Resources::Load<Texture>("Materials/Road"), nullptr);   // wrong type gives nothing
}

TEST_F(RenderResourceTest, SpritesFromPngAndSidecar) {
    Write("Textures/UI/Atlas.png", Png(64, 32));
    Write("Textures/UI/Button.sprite.json",
          R"({"texture": "Textures/UI/Atlas", "rect": [16, 8, 32, 16], "border": [4, 4, 4, 4], "pivot": [0, 1]})");
    Write("Textures/UI/Wide.sprite.json", R"({"texture": "Textures/UI/Atlas", "rect": [48, 0, 32, 40]})");
    // A picture without a sprite description can still be loaded as a sprite, which then covers
    // all of it.
    auto whole = Resources::Load<Sprite>("Textures/UI/Atlas");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->w, 64);
    EXPECT_EQ(whole->h, 32);
    EXPECT_EQ(whole->uvRect(), Vec4(0, 0, 1, 1));
    auto button = Resources::Load<Sprite>("Textures/UI/Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->texture, whole->texture);
    // The rect is in pixels and the result holds two corners: 16 / 64 and 8 / 32 give 0.25, while
    // (16 + 32) / 64 and (8 + 16) / 32 give 0.75.
    EXPECT_EQ(button->uvRect(), Vec4(0.25f, 0.25f, 0.75f, 0.75f));
    EXPECT_EQ(button->border, Vec4(4));
    EXPECT_EQ(button->pivot, Vec2(0, 1));
    Log::BeginCapture();
    auto wide = Resources::Load<Sprite>("Textures/UI/Wide");
    // The rect is too wide and too high, yet this is reported once. From x = 48 there are 64 - 48
    // = 16 pixels left, and the height of 40 is cut to 32.
    EXPECT_EQ(Log::CountCaptured("outside its texture"), 1);
    Log::EndCapture();
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->w, 16); // clamped to the texture
    EXPECT_EQ(wide->h, 32);
}

TEST_F(RenderResourceTest, BrokenFilesGiveNothing) {
    Write("Textures/Bad.png", "not a png");
    Write("Materials/Bad.mat.json", "{ nope");
    Log::BeginCapture();
    EXPECT_EQ(Resources::Load<Texture>("Textures/Bad"), nullptr);
    EXPECT_EQ(Resources::Load<Material>("Materials/Bad"), nullptr);
    // The message names the file with its extension, although the resource was asked for without
    // it.
    EXPECT_EQ(Log::CountCaptured("Textures/Bad.png"), 1);
    EXPECT_EQ(Log::CountCaptured("Materials/Bad.mat.json"), 1);
    Log::EndCapture();
    // Four pixels of four bytes need 16 bytes, so 15 are refused. The negative width below is
    // refused as well.
    EXPECT_EQ(Texture::FromPixels(2, 2, std::vector<uint8_t>(15)), nullptr);
    EXPECT_EQ(Texture::FromPixels(-1, 2, {}), nullptr);
}

} // namespace
