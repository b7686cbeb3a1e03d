/*
 * Tests text drawn as a flat mesh in the scene. TextMesh setters only record a change; the late
 * update, run here through Frame, rebuilds the mesh held by the MeshRenderer on the same object. A
 * test therefore sets values, steps a frame and then reads vertices, material or the mesh's
 * revision counter. Without a font the tests are skipped.
 */
#include "UiTestUtil.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"

#include <limits>

using namespace tv;
using namespace uitest;

namespace {

class TextMeshTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (!FontLibrary::Available()) GTEST_SKIP() << "no fonts installed";
    }
    // Steps one frame before returning, so the caller gets a mesh that is already built.
    TextMesh* Make(const std::string& text, float size = 0.5f) {
        auto* o = SceneManager::ActiveScene()->CreateRoot("Gauge");
        auto* t = o->AddComponent<TextMesh>();
        t->SetText(text);
        t->SetSize(size);
        Frame();
        return t;
    }
    // Gives the live mesh, not a copy: rebuilds write into the same object, so a reference taken
    // earlier shows later text too.
    static Mesh& MeshOf(TextMesh* t) {
        auto* r = t->gameObject()->GetComponent<MeshRenderer>();
        EXPECT_NE(r, nullptr);
        EXPECT_NE(r->mesh, nullptr);
        return *r->mesh;
    }
    // A quad is two triangles, hence six indices.
    static size_t Quads(TextMesh* t) { return MeshOf(t).indices.size() / 6; }
};

TEST_F(TextMeshTest, OneQuadPerVisibleGlyphCentredAndScaledToTheLineHeight) {
    struct Case {
        const char* text;
        size_t quads;
    };
    // Blanks and line breaks make no quad: " A  B " gives 2. Empty text gives 0, with the renderer
    // and mesh still present.
    for (const Case& c : {Case{"8", 1}, Case{"120.3", 5}, Case{"9:5", 3}, Case{" A  B ", 2}, Case{"1\n2", 2}, Case{"", 0}}) {
        SCOPED_TRACE(c.text);
        TextMesh* t = Make(c.text);
        Mesh& m = MeshOf(t);
        EXPECT_EQ(Quads(t), c.quads);
        EXPECT_EQ(m.vertices.size(), c.quads * 4);
        EXPECT_EQ(m.uv.size(), m.vertices.size());
        EXPECT_EQ(m.normals.size(), m.vertices.size());
        SceneObject::DestroyImmediate(t->gameObject());
    }

    TextMesh* small = Make("88", 0.5f);
    TextMesh* big = Make("88", 1.0f);
    const Mesh& a = MeshOf(small);
    const Mesh& b = MeshOf(big);
    // The line is centred, not the ink, so y gets more slack than x.
    const Vec3 centre = (a.boundsMin + a.boundsMax) * 0.5f;
    EXPECT_NEAR(centre.x, 0.0f, 0.02f) << "centred across";
    EXPECT_NEAR(centre.y, 0.0f, 0.1f) << "centred on the line";
    EXPECT_LT(a.boundsMax.y - a.boundsMin.y, 0.5f) << "a digit is lower than a line";
    EXPECT_GT(a.boundsMax.y - a.boundsMin.y, 0.2f);
    EXPECT_NEAR((b.boundsMax.x - b.boundsMin.x), 2.0f * (a.boundsMax.x - a.boundsMin.x), 1e-3f);
    EXPECT_EQ(a.boundsMin.z, 0.0f);
    EXPECT_EQ(a.boundsMax.z, 0.0f);
}

TEST_F(TextMeshTest, QuadsFaceMinusZAndSampleTheirGlyphUpright) {
    TextMesh* t = Make("I");
    Mesh& m = MeshOf(t);
    ASSERT_EQ(m.indices.size(), 6u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 p0 = m.vertices[m.indices[i]], p1 = m.vertices[m.indices[i + 1]], p2 = m.vertices[m.indices[i + 2]];
        // The cross product of two edges gives the side a triangle faces by its winding; both
        // triangles must agree with the stored normals.
        const Vec3 n = glm::cross(p1 - p0, p2 - p0);
        EXPECT_LT(n.z, 0.0f) << "front faces point along the normals, -z";
    }
    for (const Vec3& n : m.normals) EXPECT_EQ(n, Vec3(0, 0, -1));

    auto* r = t->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_EQ(r->sharedMaterials.size(), 1u);
    const auto& mat = r->sharedMaterials[0];
    EXPECT_TRUE(mat->transparent);
    EXPECT_TRUE(mat->unlit);
    ASSERT_NE(mat->mainTexture, nullptr);
    EXPECT_FALSE(r->castShadows);

    // Texture coordinates run up from the bottom (the mesh shader flips rows): the top of the quad
    // samples the top of the glyph, and the middle of an "I" is ink.
    size_t top = 0, bottom = 0;
    for (size_t i = 1; i < 4; ++i) {
        if (m.vertices[i].y > m.vertices[top].y) top = i;
        if (m.vertices[i].y < m.vertices[bottom].y) bottom = i;
    }
    EXPECT_GT(m.uv[top].y, m.uv[bottom].y);
    Vec2 mid{0.0f};
    // Four corners weighted by a quarter each give the centre of the glyph in the atlas.
    for (const Vec2& uv : m.uv) mid += uv * 0.25f;
    Texture& atlas = *mat->mainTexture;
    const int px = static_cast<int>(mid.x * static_cast<float>(atlas.width));
    // Pixel rows count from the top while uv.y counts from the bottom: in an atlas 512 high, uv.y
    // 0.75 is row 128.
    const int py = static_cast<int>((1.0f - mid.y) * static_cast<float>(atlas.height));
    ASSERT_TRUE(atlas.alphaOnly);
    EXPECT_GT(atlas.Pixels()[static_cast<size_t>(py) * static_cast<size_t>(atlas.width) + static_cast<size_t>(px)], 128);
}

TEST_F(TextMeshTest, RebuildsOnlyWhenTextSizeOrColourChange) {
    TextMesh* t = Make("12.5");
    Mesh& m = MeshOf(t);
    auto* r = t->gameObject()->GetComponent<MeshRenderer>();
    const uint64_t built = m.revision;
    for (int i = 0; i < 5; ++i) Frame();
    // Setting the value already held must not mark the mesh as changed.
    t->SetText("12.5");
    t->SetSize(t->size());
    t->SetColor(t->color());
    Frame();
    EXPECT_EQ(m.revision, built) << "nothing changed";

    t->SetText("7");
    // Still the four glyphs of "12.5", the dot included.
    EXPECT_EQ(Quads(t), 4u) << "the mesh follows at the late update";
    Frame();
    EXPECT_EQ(Quads(t), 1u);
    EXPECT_EQ(m.revision, built + 1);

    t->SetColor(Color(1, 0, 0, 0.5f));
    Frame();
    EXPECT_EQ(m.revision, built + 2);
    EXPECT_EQ(r->sharedMaterials[0]->color, Color(1, 0, 0, 0.5f));

    // Make used 0.5, so 1.5 is three times the size and the width grows by the same factor.
    const float wide = m.boundsMax.x - m.boundsMin.x;
    t->SetSize(1.5f);
    Frame();
    EXPECT_EQ(m.revision, built + 3);
    EXPECT_NEAR(m.boundsMax.x - m.boundsMin.x, wide * 3.0f, 1e-3f);

    t->SetText("");
    Frame();
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.indices.empty());
    EXPECT_TRUE(r->sharedMaterials.empty());
    EXPECT_EQ(t->gameObject()->GetComponents<MeshRenderer>().size(), 1u) << "one renderer, reused";
}

TEST_F(TextMeshTest, UsesTheRendererAlreadyThereAndShowsItsTextInDumps) {
    auto* o = SceneManager::ActiveScene()->CreateRoot("Clock");
    o->AddComponent<MeshRenderer>();
    auto* t = o->AddComponent<TextMesh>();
    t->SetText("9:5");
    Frame();
    EXPECT_EQ(o->GetComponents<MeshRenderer>().size(), 1u);
    EXPECT_EQ(Quads(t), 3u);
    // The "?" makes a missing text show up as a plain mismatch.
    EXPECT_EQ(UiSystem::TextOf(o).value_or("?"), "9:5");
}

TEST_F(TextMeshTest, NoQuadsForASizeThatCannotBeDrawn) {
    // NaN compares false with zero either way, so a check for size <= 0 alone would let it
    // through.
    for (float size : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        TextMesh* t = Make("88", size);
        EXPECT_EQ(Quads(t), 0u) << size;
        SceneObject::DestroyImmediate(t->gameObject());
    }
}

} // namespace
