/*
 * Checks the geometry of generated meshes, the reading of primitive specs, the recalculation of
 * normals and bounds, and the world bounds of a renderer. One parameterised test runs the same
 * counts, bounds, uv and winding checks over a table of shapes; the spec tests cover sharing and
 * refusal. Winding is tested by comparing the normal computed from a triangle's corners with the
 * normals stored at its vertices. The renderer test is the one that needs a scene, so it uses the
 * null-graphics fixture; the others call the mesh code directly.
 */
#include "RenderFixture.h"

using namespace tv;

namespace {

// One row of the table: the spec as JSON text and the mesh it must give. The counts are exact, so
// a change to how a shape is divided shows up here even when it still looks right.
struct PrimitiveCase {
    const char* spec;
    size_t vertices, indices;
    Vec3 min, max;
    bool convex; // every face points away from the centre
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Parses first, so the specs passed in must be well-formed JSON; the errors under test are then
// those of Primitives::FromSpec.
std::shared_ptr<Mesh> FromSpec(const char* spec, std::string& error) {
    return Primitives::FromSpec(Json::parse(spec), error);
}

TEST_P(PrimitiveTest, CountsBoundsNormalsUvsAndWinding) {
    const PrimitiveCase& c = GetParam();
    std::string error;
    auto m = FromSpec(c.spec, error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->vertices.size(), c.vertices);
    EXPECT_EQ(m->indices.size(), c.indices);
    // Later loops use a vertex index to read normals, so a shorter array has to stop the test
    // here.
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    ASSERT_EQ(m->uv.size(), m->vertices.size());
    ExpectNear(m->boundsMin, c.min);
    ExpectNear(m->boundsMax, c.max);
    // Lighting relies on unit normals; the tolerance leaves room for float rounding.
    for (const Vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // Texture coordinates must stay within 0 to 1, with a little slack for rounding at the seams.
    for (const Vec2& uv : m->uv) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1 + 1e-5f);
        EXPECT_GE(uv.y, -1e-5f);
        EXPECT_LE(uv.y, 1 + 1e-5f);
    }
    const Vec3 centre = (m->boundsMin + m->boundsMax) * 0.5f;
    // Bad triangles are counted and checked once at the end, so a shape wound the wrong way gives
    // one failure and not thousands.
    int wrong = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        const Vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]], d = m->vertices[m->indices[i + 2]];
        // Front faces are clockwise seen from the front: their normal is (b - a) x (c - a).
        const Vec3 fn = glm::cross(b - a, d - a);
        // Triangles with no area, such as those that collapse at a pole, have no direction. Their
        // dot product would be 0 and count as wrong.
        if (glm::length(fn) < 1e-9f) continue;
        // The sum of the three normals points the way the surface faces as a whole. Its length
        // does not matter, because only the sign of the dot product is used.
        const Vec3 vn = m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]];
        if (glm::dot(fn, vn) <= 0.0f) ++wrong;
        // The line from the centre to the middle of the triangle must agree with its normal. Flat
        // shapes are marked false because they contain their own centre, which makes the product
        // 0, and the torus because the inside of its ring faces the centre.
        if (c.convex && glm::dot(fn, (a + b + d) / 3.0f - centre) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

// A box has 24 vertices and not 8, as every face needs its own normal at the corners, and 6 faces
// x 2 triangles x 3 gives 36 indices. A plane with 2 segments is a 3 x 3 grid of 9 vertices with 4
// cells of 6 indices, so 24. The torus reaches 0.5 + 0.2 = 0.7 sideways, and the capsule's height
// of 2 includes its round ends.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{R"("box")", 24, 36, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        PrimitiveCase{R"({"primitive": "box", "size": [2, 1, 4]})", 24, 36, {-1, -0.5f, -2}, {1, 0.5f, 2}, true},
        PrimitiveCase{R"({"primitive": "plane", "size": [2, 3], "segments": 2})", 9, 24, {-1, 0, -1.5f}, {1, 0, 1.5f}, false},
        PrimitiveCase{R"({"primitive": "quad", "size": [2, 1]})", 4, 6, {-1, -0.5f, 0}, {1, 0.5f, 0}, false},
        PrimitiveCase{R"({"primitive": "cylinder", "radius": 0.3, "height": 1, "segments": 24})", 102, 288,
                      {-0.3f, -0.5f, -0.3f}, {0.3f, 0.5f, 0.3f}, true},
        PrimitiveCase{R"({"primitive": "cone", "radius": 0.5, "height": 2})", 98, 144, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        PrimitiveCase{R"("sphere")", 425, 2304, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        PrimitiveCase{R"({"primitive": "torus", "radius": 0.5, "tube": 0.2})", 561, 3072, {-0.7f, -0.2f, -0.7f},
                      {0.7f, 0.2f, 0.7f}, false},
        PrimitiveCase{R"({"primitive": "capsule", "radius": 0.5, "height": 2})", 450, 2448, {-0.5f, -1, -0.5f},
                      {0.5f, 1, 0.5f}, true},
        PrimitiveCase{R"({"primitive": "extrusion", "points": [[0, 0], [0, 1], [1, 1], [1, 0]], "depth": 0.5})", 24, 36,
                      {0, 0, -0.25f}, {1, 1, 0.25f}, true}));

TEST(PrimitiveSpecTest, EqualSpecsShareOneMesh) {
    std::string e;
    auto a = FromSpec(R"("box")", e);
    auto b = FromSpec(R"({"primitive": "box", "size": [1, 1, 1]})", e);
    auto c = FromSpec(R"({"primitive": "box", "size": 1})", e);
    auto d = FromSpec(R"({"primitive": "box", "size": [1, 2, 1]})", e);
    // These compare shared pointers, so equal contents are not enough: the short name, the full
    // size and the single number must all lead to the same mesh object.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_NE(a, d);
}

TEST(PrimitiveSpecTest, BadSpecsAreErrors) {
    // The list covers unknown names and fields, a missing "primitive", numbers out of range, a
    // fractional count and outlines that enclose nothing usable. The last entry is neither a name
    // nor an object.
    const char* bad[] = {
        R"("teapot")",
        R"({"radius": 1})",
        R"({"primitive": "cylinder", "radius": 0.3, "colour": 1})",
        R"({"primitive": "cylinder", "segments": 2})",
        R"({"primitive": "sphere", "radius": -1})",
        R"({"primitive": "box", "size": [1, 0, 1]})",
        R"({"primitive": "torus", "segments": 1.5})",
        R"({"primitive": "extrusion", "points": [[0, 0], [1, 1]]})",
        R"({"primitive": "extrusion", "points": [[0, 0], [1, 1], [1, 0], [0, 1]]})", // crosses itself
        R"({"primitive": "extrusion", "points": [[0, 0], [1, 0], [2, 0]]})",        // no area
        R"(42)",
    };
    for (const char* spec : bad) {
        std::string error;
        EXPECT_EQ(FromSpec(spec, error), nullptr) << spec;
        EXPECT_FALSE(error.empty()) << spec;
    }
}

// Adds up the triangles lying wholly in the plane at z, each as half the length of its edge cross
// product. The comparison is exact, which works for the caps at -0.5 and 0.5 because floats hold
// both values exactly.
float Area(const Mesh& m, float z) {
    float a = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 p = m.vertices[m.indices[i]], q = m.vertices[m.indices[i + 1]], r = m.vertices[m.indices[i + 2]];
        if (p.z != z || q.z != z || r.z != z) continue;
        a += 0.5f * glm::length(glm::cross(q - p, r - p));
    }
    return a;
}

TEST(PrimitiveSpecTest, ConcaveOutlineInEitherWindingFillsItsArea) {
    // An L: area 3 of the 2 x 2 square.
    std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // The first pass takes the outline counter-clockwise, the second reversed. Area alone would
    // not notice a cap facing the wrong way, so the winding of the -Z cap is checked too.
    for (int pass = 0; pass < 2; ++pass) {
        auto m = Primitives::Extrusion(l, 1.0f);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(Area(*m, -0.5f), 3.0f, 1e-4f);
        EXPECT_NEAR(Area(*m, 0.5f), 3.0f, 1e-4f);
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            const Vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]], c = m->vertices[m->indices[i + 2]];
            if (a.z == -0.5f && b.z == -0.5f && c.z == -0.5f) {
                EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f); // faces -Z
            }
        }
        std::reverse(l.begin(), l.end());
    }
}

TEST(MeshTest, RecalculateNormalsAndBounds) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}};
    m.indices = {0, 1, 2, 0, 1, 7}; // the second triangle is out of range and ignored
    // Kept so the test can see that recalculating the normals raises the revision, the sign that
    // the mesh has changed.
    const uint64_t rev = m.revision;
    // For the first triangle the edges are (0,1,0) and (1,0,0), and their cross product is
    // (0,0,-1). Index 7 has no vertex among the four, so the second triangle must be skipped
    // before anything is read.
    m.RecalculateNormals();
    EXPECT_GT(m.revision, rev);
    ASSERT_EQ(m.normals.size(), 4u);
    ExpectNear(m.normals[0], Vec3(0, 0, -1)); // clockwise seen from -Z faces -Z
    ExpectNear(m.normals[3], Vec3(0, 1, 0));  // unused vertex: a unit default
    m.RecalculateBounds();
    ExpectNear(m.boundsMin, Vec3(0, 0, 0));
    // The bounds take in every vertex, even (5,5,5), which no triangle uses.
    ExpectNear(m.boundsMax, Vec3(5, 5, 5));
    Mesh empty;
    empty.RecalculateBounds();
    // Without vertices the box collapses to zero, so no extreme starting values are left in it.
    ExpectNear(empty.boundsMax, Vec3(0));
}

class RendererBoundsTest : public RenderTest {};

TEST_F(RendererBoundsTest, WorldBoundsFollowTheTransform) {
    SceneObject* o = Make(R"({"name": "B", "pos": [1, 2, 3], "rot": [0, 90, 0], "scale": [2, 1, 1],
        "components": [{"type": "MeshRenderer", "mesh": "box"}]})");
    const Bounds b = o->GetComponent<MeshRenderer>()->bounds();
    ExpectNear(b.center, Vec3(1, 2, 3));
    // The unit box has half sizes 0.5; scaling makes them (1, 0.5, 0.5), and the quarter turn
    // about Y then swaps X and Z to give (0.5, 0.5, 1).
    ExpectNear(b.extents, Vec3(0.5f, 0.5f, 1.0f));
    // Z may reach 3 + 1 = 4, so 3.9 is inside; X ends at 1 + 0.5 = 1.5, so 1.9 is outside. Without
    // the rotation both answers would be reversed.
    EXPECT_TRUE(b.Contains({1, 2, 3.9f}));
    EXPECT_FALSE(b.Contains({1.9f, 2, 3}));
}

} // namespace
