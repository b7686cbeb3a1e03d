/*
 * Checks that mesh JSON is turned into vertex, index and sub-mesh data, that malformed meshes are
 * refused with a message, and that mesh renderers find such files by resource path. The parser
 * tests hand text straight to MeshFile::Parse and need no graphics. The load tests write files
 * into a temporary folder, add it as a resource root and build scene objects that name the meshes.
 * Those tests share the static resource cache and roots, so the root must be added before the
 * first lookup and the cache is emptied afterwards.
 */
#include "RenderFixture.h"

#include "engine/render/MeshFile.h"
#include "engine/render/MeshRenderer.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace tv;

namespace {

// A unit square at z = 0 with four vertices and two triangles, each in its own sub-mesh. It is the
// reference for the spelling test and the content of the file the load tests read, so changing a
// value here changes what they expect.
const char* kQuad = R"({"positions": [0,0,0, 1,0,0, 1,1,0, 0,1,0],
  "normals": [0,0,-1, 0,0,-1, 0,0,-1, 0,0,-1], "uvs": [0,0, 1,0, 1,1, 0,1],
  "indices": [0,1,2, 0,2,3], "submeshes": [[0,3],[3,3]]})";

TEST(MeshFile, ReadsVerticesTrianglesAndSubMeshes) {
    std::string error;
    auto m = MeshFile::Parse(kQuad, error);
    ASSERT_TRUE(m) << error;
    // The sizes are asserted, not just expected, because the element reads further down would run
    // past a vector that came out too short.
    ASSERT_EQ(m->vertices.size(), 4u);
    EXPECT_EQ(m->indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(m->subMeshes.size(), 2u);
    // A sub-mesh pair is start and count in indices, not in triangles: [3,3] begins at the fourth
    // index and covers the second triangle.
    EXPECT_EQ(m->subMeshes[1].start, 3u);
    EXPECT_EQ(m->subMeshes[1].count, 3u);
    EXPECT_FLOAT_EQ(m->uv[2].y, 1.0f);
    EXPECT_FLOAT_EQ(m->boundsMax.y, 1.0f);
    // without normals they are computed, one per vertex
    auto n = MeshFile::Parse(R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2]})", error);
    ASSERT_TRUE(n) << error;
    // The short file has no "uvs" either, yet uv still gets one entry per vertex, so code that
    // indexes it by vertex stays in range.
    EXPECT_EQ(n->normals.size(), 3u);
    EXPECT_EQ(n->uv.size(), 3u);
}

TEST(MeshFile, RefusesFilesThatWouldReadOutsideTheMesh) {
    // The entries without a note break one rule apiece. One normal or two uvs do not match three
    // vertices; the sub-mesh [0,6] runs past the 3 indices and [1,3] would end at 4. The index
    // 18446744073709551616 is 2^64, one more than 64 bits hold. With 6e36 the positions fit a
    // float, but their cross product is about 3.6e73, far above the float limit of about 3.4e38;
    // the uv -1e39 is outside that range as well.
    const char* bad[] = {
        "not json",
        R"([1, 2, 3])",
        R"({"positions": [0,0,0, 1,0,0, 0,1,0]})",                                       // no triangles
        R"({"positions": [0,0,0, 1,0], "indices": [0,0,0]})",                            // half a vertex
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,3]})",                   // index past the end
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,-1]})",                  // negative index
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1]})",                     // not whole triangles
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "normals": [0,0,1]})",
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "uvs": [0,0, 1,0]})",
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "submeshes": [[0,6]]})",
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "submeshes": [[3,0],[1,3]]})",
        R"({"positions": [0,0,0, 1,0,0, 0,1,"x"], "indices": [0,1,2]})",
        R"({"positions": [0,0,0, 1e300,0,0, 0,1,0], "indices": [0,1,2]})",            // beyond a float
        R"({"positions": [0,0,0, 6e36,0,0, 0,6e36,0], "indices": [0,1,2]})",          // normals overflow
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "uvs": [0,0, 1,0, 0,-1e39]})",
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "colour": [1]})",
        R"({"": 1, "positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2]})",             // an empty key is a key
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2.0]})",                  // an index is a whole number
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,18446744073709551616]})",
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "submeshes": [[0,3.5]]})",
        R"({"positions": [0,0,0, 1,0,0, 0,1,1e400], "indices": [0,1,2]})",               // beyond a double
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2,]})",
        R"({"positions": [0,0,0, 1,0,0, 0,1,01], "indices": [0,1,2]})",
        R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2]} x)",
    };
    for (const char* text : bad) {
        // A fresh string for every case, so a message left by an earlier one cannot satisfy the
        // check that this failure was explained.
        std::string error;
        EXPECT_FALSE(MeshFile::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The writers' plain form is read by a fast path; every other spelling of the same JSON must read the same.
TEST(MeshFile, ReadsEverySpellingOfTheSameMesh) {
    std::string error;
    // The reference comes from the same parser, so this test shows that the spellings agree; the
    // actual values are checked in ReadsVerticesTrianglesAndSubMeshes.
    const auto want = MeshFile::Parse(kQuad, error);
    ASSERT_TRUE(want) << error;
    const char* same[] = {
        "{\"positions\":[0,0,0,1,0,0,1,1,0,0,1,0],\"normals\":[0,0,-1,0,0,-1,0,0,-1,0,0,-1],\"uvs\":[0,0,1,0,1,1,0,1],"
        "\"indices\":[0,1,2,0,2,3],\"submeshes\":[[0,3],[3,3]]}",
        " \t\r\n{ \"submeshes\" : [ [ 0 , 3 ] , [ 3 , 3 ] ] , \"indices\" : [ 0 , 1 , 2 , 0 , 2 , 3 ] ,\n"
        " \"uvs\": [0.0,-0, 1e0,0, 10E-1,1.0, 0,1], \"normals\": [0,0,-1, 0,0,-1, 0,0,-1, 0,0,-1],\n"
        " \"positions\": [0,0,0, 1,0,0, 1,1,0, 0,1,0] }\n",
        // an escaped key, and a key given twice (the last one holds)
        R"({"po\u0073itions": [0,0,0, 1,0,0, 1,1,0, 0,1,0], "normals": [0,0,-1, 0,0,-1, 0,0,-1, 0,0,-1],
            "uvs": [0,0, 1,0, 1,1, 0,1], "indices": [9,9,9], "indices": [0,1,2, 0,2,3], "submeshes": [[0,3],[3,3]]})",
        // a number too small for a double reads as zero
        R"({"positions": [0,0,0, 1,0,0, 1,1,0, 0,1,1e-400], "normals": [0,0,-1, 0,0,-1, 0,0,-1, 0,0,-1],
            "uvs": [0,0, 1,0, 1,1, 0,1], "indices": [0,1,2, 0,2,3], "submeshes": [[0,3],[3,3]]})",
    };
    for (const char* text : same) {
        const auto m = MeshFile::Parse(text, error);
        ASSERT_TRUE(m) << text << ": " << error;
        EXPECT_EQ(m->vertices, want->vertices) << text;
        EXPECT_EQ(m->normals, want->normals) << text;
        EXPECT_EQ(m->uv, want->uv) << text;
        EXPECT_EQ(m->indices, want->indices) << text;
        ASSERT_EQ(m->subMeshes.size(), 2u) << text;
        EXPECT_EQ(m->subMeshes[1].start, 3u) << text;
    }
}

// Adds mesh files on disk to the null-graphics fixture, for tests that go through Resources.
class MeshFileLoad : public RenderTest {
protected:
    tvtest::TempDir tmp{"meshfile"};
    // Must stay below tmp: members are initialised in the order they are declared, and this one
    // asks tmp for its path.
    std::filesystem::path dir = tmp.path();
    void SetUp() override {
        RenderTest::SetUp();
        // The folder has to exist first, since an ofstream creates a file but not its directory.
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before the root is added.
        std::filesystem::create_directories(dir / "Meshes");
        std::ofstream(dir / "Meshes" / "Quad.mesh.json") << kQuad;
        // Valid JSON, but index 9 points past the single vertex, so the failure comes from the
        // mesh checks and not from reading the text.
        std::ofstream(dir / "Meshes" / "Broken.mesh.json") << R"({"positions": [0,0,0], "indices": [0,0,9]})";
        Resources::AddRoot(dir.string());
    }
    void TearDown() override {
        // The cache is static and would otherwise hand these meshes to later tests after their
        // folder is gone.
        Resources::ClearCache();
        RenderTest::TearDown();
    }
};

TEST_F(MeshFileLoad, RenderersNameMeshFilesByPath) {
    auto* o = Make(R"({"name": "Q", "components": [{"type": "MeshRenderer", "mesh": "Meshes/Quad"}]})");
    ASSERT_TRUE(o);
    auto* r = o->GetComponent<MeshRenderer>();
    // The component is tested before its mesh, so a missing renderer fails the test here instead
    // of crashing it.
    ASSERT_TRUE(r && r->mesh);
    EXPECT_EQ(r->mesh->indices.size(), 6u);
    Log::BeginCapture();
    // A broken file gives a null mesh and exactly one log line at error level, so the reason is
    // reported once and not repeated by the layers above the parser.
    EXPECT_FALSE(Resources::Load<Mesh>("Meshes/Broken"));
    const auto lines = Log::EndCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
}

// A renderer built inactive reads its mesh file when first enabled or asked for it; a name without a
// file is still an error of the build.
TEST_F(MeshFileLoad, InactiveRenderersReadTheirMeshWhenNeeded) {
    // Two inactive objects name the same file, one for each way of triggering the read: hidden
    // gets activated, asked stays inactive and is queried.
    auto* hidden = Make(R"({"name": "H", "active": false, "components": [{"type": "MeshRenderer", "mesh": "Meshes/Quad"}]})");
    auto* asked = Make(R"({"name": "A", "active": false, "components": [{"type": "MeshRenderer", "mesh": "Meshes/Quad"}]})");
    ASSERT_TRUE(hidden && asked);
    auto* r = hidden->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->mesh, nullptr);
    // Cached only looks and does not load, so this check cannot itself cause the read it rules
    // out. It has to come before SetActive.
    EXPECT_EQ(Resources::Cached<Mesh>("Meshes/Quad"), nullptr) << "not read yet";
    hidden->SetActive(true);
    ASSERT_TRUE(r->mesh);
    EXPECT_EQ(r->mesh->indices.size(), 6u);
    // sharedMesh() gives the mesh although its object is still inactive. The pointers are
    // compared, so the second renderer must share the mesh already read and not hold a copy.
    EXPECT_EQ(asked->GetComponent<MeshRenderer>()->sharedMesh(), r->mesh);

    Log::BeginCapture();
    // Nothing activates this object, so the one message must come from building it: the name is
    // looked up at once even though reading is put off.
    Make(R"({"name": "M", "active": false, "components": [{"type": "MeshRenderer", "mesh": "Meshes/Nowhere"}]})");
    EXPECT_EQ(Log::CountCaptured("no primitive or mesh named Meshes/Nowhere"), 1);
    Log::EndCapture();
}

} // namespace
