/*
 * Draws textures from real image files offscreen and reads the picture back, to check when pixels
 * are decoded, dropped and loaded again. Each test writes a PNG into a temporary assets folder,
 * loads it through Resources, builds a camera and a textured quad, and compares the colour at the
 * centre of the frame. Closing and reopening graphics stands for a lost context. Tests are skipped
 * where no OpenGL context can be made.
 */
#include "RenderFixture.h"

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"

#include "support/TempDir.h"

#include <stb/stb_image_write.h>

using namespace tv;

namespace {

// Textures read from files are decoded when first drawn and keep no pixels once uploaded; a
// lost context uploads them again from their file.
class TextureUploadTest : public ::testing::Test {
protected:
    static constexpr int W = 64, H = 48;
    tvtest::TempDir folder{"tex-upload"};
    std::string oldAssets;
    void SetUp() override {
        Log::SetEcho(false);
        oldAssets = Application::assetsPath;
        Application::assetsPath = folder.slash();
        // Emptied here and in TearDown, so a texture from another assets folder cannot answer for
        // the same name.
        Resources::ClearCache();
        // The skip comes after the assets path has changed; TearDown still runs then and restores
        // it.
        if (!Open()) GTEST_SKIP() << "no offscreen OpenGL context here";
        SceneLoader::Install();
        RegisterRenderTypes();
        QualitySettings::SetLevel(1);
    }
    void TearDown() override {
        SceneManager::Reset();
        Graphics::Close();
        RenderSettings::Reset();
        Resources::ClearCache();
        Application::assetsPath = oldAssets;
    }
    // Used by SetUp and again in mid-test to make a new context. On failure graphics is closed, so
    // no half-open state is left.
    static bool Open() {
        if (Graphics::Open(GraphicsMode::Offscreen, W, H, "test") && Graphics::HasContext()) return true;
        Graphics::Close();
        return false;
    }
    void Write(const std::string& rel, const std::string& bytes) {
        // Resource names are relative to the Resources folder inside the assets folder, so
        // "Textures/Green.png" is later loaded as "Textures/Green".
        ASSERT_TRUE(Files::WriteAtomic(folder.slash() + "Resources/" + rel, bytes));
    }
    // Makes an opaque 8 x 8 picture of one colour, so the result does not depend on filtering or
    // on which part of the quad is sampled.
    static std::string Png(uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> px(8 * 8 * 4);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
        std::string out;
        // The encoder hands its bytes to this callback, with &out coming back as the first
        // argument. The length is passed to append because PNG data contains zero bytes.
        stbi_write_png_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); },
                               &out, 8, 8, 4, px.data(), 8 * 4);
        return out;
    }
    // A camera looking at an unlit quad filling the picture, textured with the file.
    void Scene(const char* texture) {
        // The old scene goes first, so the new quad and camera are the only ones drawn. The black
        // background tells a missing quad apart from a white or coloured one.
        SceneManager::Reset();
        SceneManager::NewEmptyScene("Tex");
        auto make = [](const std::string& json) { SceneLoader::InstantiateJson(Json::parse(json), nullptr, "tex"); };
        make(R"({"name": "Cam", "tag": "MainCamera", "pos": [0, 0, -2],
            "components": [{"type": "Camera", "clearFlags": "color", "backgroundColor": [0, 0, 0]}]})");
        make(std::string(R"({"name": "Quad", "rot": [-90, 0, 0], "components": [{"type": "MeshRenderer",
            "mesh": {"primitive": "plane", "size": [8, 8]}, "material": {"unlit": true, "doubleSided": true, "texture": ")") +
             texture + R"("}}]})");
    }
    static Color Centre() {
        Renderer::RenderFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Graphics::ReadPixels(px, w, h));
        // Too few bytes would make the read below go past the end; a default colour is returned
        // instead.
        if (px.size() < static_cast<size_t>(W * H * 4)) return {};
        // The middle is column 32 of row 24, which starts at byte (24 * 64 + 32) * 4 = 6272.
        const uint8_t* p = &px[(static_cast<size_t>(H / 2) * W + W / 2) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

TEST_F(TextureUploadTest, FileTexturesDecodeWhenDrawnAndAgainAfterALostContext) {
    Write("Textures/Green.png", Png(0, 255, 0));
    auto tex = Resources::Load<Texture>("Textures/Green");
    ASSERT_NE(tex, nullptr);
    // The size is known straight after loading although no pixels have been decoded yet.
    EXPECT_EQ(tex->width, 8);
    EXPECT_EQ(tex->height, 8);
    EXPECT_TRUE(tex->pixels.empty());
    Scene("Textures/Green");
    EXPECT_EQ(Centre(), Color(0, 1, 0, 1));
    EXPECT_TRUE(tex->pixels.empty());

    // tex is still held from before and has no pixels in memory, so the second green frame must
    // come from decoding the file again.
    Graphics::Close();
    ASSERT_TRUE(Open());
    Scene("Textures/Green");
    EXPECT_EQ(Centre(), Color(0, 1, 0, 1));

    // Asked for, the pixels stay with the texture.
    ASSERT_EQ(tex->Pixels().size(), 8u * 8u * 4u);
    // Byte 1 is the green part of the first pixel. The source file name is cleared once the pixels
    // are kept, as the texture no longer needs the file.
    EXPECT_EQ(tex->Pixels()[1], 255);
    EXPECT_TRUE(tex->sourceFile.empty());
}

TEST_F(TextureUploadTest, AFileThatDoesNotDecodeDrawsWhite) {
    std::string png = Png(255, 0, 0);
    // A PNG ends with a 12-byte end chunk, so cutting 20 bytes also removes the checksum and the
    // last 4 bytes of the compressed picture. The size at the front is untouched, which is why
    // loading still succeeds.
    png.resize(png.size() - 20); // a sound header, a cut body
    Write("Textures/Cut.png", png);
    auto tex = Resources::Load<Texture>("Textures/Cut");
    ASSERT_NE(tex, nullptr);
    Scene("Textures/Cut");
    EXPECT_EQ(Centre(), Color(1, 1, 1, 1));
    EXPECT_EQ(Centre(), Color(1, 1, 1, 1));
    EXPECT_TRUE(tex->Pixels().empty());
}

} // namespace
