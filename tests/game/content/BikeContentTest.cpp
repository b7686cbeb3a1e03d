// The generated bikes: reproducible, every part row placed where the assembler's naming rules
// look for it, every part model present with its collision child, and within the triangle budgets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runner/Runner.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/RepairLoader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Binary mode keeps the bytes as they are, which the reproducibility test needs. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The bike files under root (placeholders and part folders), by relative path.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    // A missing folder is skipped. Keys are relative and use forward slashes, so trees under
    // different roots can be compared key by key.
    for (const char* sub : {"Prefabs/CarPlaceholders", "Parts"}) {
        if (!fs::exists(root / sub)) continue;
        for (auto& e : fs::recursive_directory_iterator(root / sub))
            if (e.is_regular_file()) out[fs::relative(e.path(), root).generic_string()] = ReadFile(e.path());
    }
    return out;
}

// Runs the generator through the shell. The output path is quoted, normal output is dropped and
// error output stays visible. The result is true only for exit status zero.
bool Generate(const fs::path& out) {
    const std::string cmd = "python3 " + std::string(TORVANE_SOURCE_DIR) + "/tools/gen_content_bikes.py --out '" +
                            out.string() + "' > /dev/null";
    return std::system(cmd.c_str()) == 0;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A part object as the bike assembler names it from its placeholder.
struct Placed {
    std::string group; // the group object's name ("K1", "S", "N", ...)
    std::string name;  // the part object's name
    std::string model; // the part model it loads
    bool unit = false; // gets a part component
};

// Works out what one placeholder becomes. Text from the first colon on is ignored. "_X" cuts the
// rest off both the name and the model. "_Y" cuts it off the model but keeps what follows in the
// name: "S_A_Y2" loads model "S_A" and is named "S_A2". "_X" is looked for first, so it decides
// when both occur.
Placed Place(const std::string& placeholder, const std::string& parent) {
    Placed p;
    p.group = parent;
    std::string base = placeholder.substr(0, placeholder.find(':'));
    std::string part = base;
    if (auto x = base.find("_X"); x != std::string::npos) {
        p.model = part = base.substr(0, x);
    } else if (auto y = base.find("_Y"); y != std::string::npos) {
        p.model = base.substr(0, y);
        part = base.substr(0, y) + base.substr(y + 2);
    } else {
        p.model = base;
    }
    p.name = part;
    // Wheel parts get the second character of their group put before the last underscore: "K_A"
    // under "K1" becomes "K1_A". The model stays "K_A", so the wheels can share it while their
    // part names differ. The size check guards parent[1].
    if (Contains(part, "K_") && parent.size() >= 2) {
        const auto last = part.find_last_of('_');
        p.name = part.substr(0, last) + parent[1] + part.substr(last);
    }
    // Tests part and not p.name, because a renamed "K1_A" no longer contains "K_" and would not
    // count as a part.
    for (const char* k : {"K_", "S_", "P_", "O_", "R_", "W_"})
        if (Contains(part, k)) p.unit = true;
    return p;
}

// Flattens a placeholder tree into the part objects it produces. Groups whose name does not begin
// with an underscore are ignored, and the underscore is dropped from the rest, so "_K1" gives
// group "K1".
std::vector<Placed> Assemble(const json& root) {
    std::vector<Placed> out;
    for (const auto& g : root.value("children", json::array())) {
        const std::string gname = g.value("name", "");
        if (gname.empty() || gname[0] != '_') continue;
        const std::string object = gname.substr(1);
        for (const auto& c : g.value("children", json::array())) {
            // This group is one level deeper: its children are the groups, and their children the
            // placeholders.
            if (gname == "_D") {
                for (const auto& d : c.value("children", json::array()))
                    out.push_back(Place(d.value("name", ""), c.value("name", "")));
            } else {
                out.push_back(Place(c.value("name", ""), object));
            }
        }
    }
    return out;
}

fs::path Built() { return fs::path(TORVANE_GENERATED_DIR) / "Resources"; }
// One bike's placeholder file stands for the whole generated content.
bool HasBuilt() { return fs::exists(Built() / "Prefabs/CarPlaceholders/C_1.prefab.json"); }

// The process id keeps test processes that run side by side out of each other's folders.
fs::path TempDir(const char* what) {
    return fs::temp_directory_path() / ("torvane-" + std::string(what) + "-" + std::to_string(getpid()));
}

// The bikes the build generated (or, without a build's content, a generation of our own).
class BikeContentTest : public ::testing::Test {
protected:
    // Stays empty when the build's files are used. The clean-up relies on that to delete a folder
    // of our own and not the build's.
    static fs::path sOwn;
    // Relative path to file bytes, read once for the whole suite.
    static std::map<std::string, std::string> sFiles;

    // Runs once for the suite, so at most one generation serves the tests that share sFiles. A
    // failed generation returns before the bike table is loaded.
    static void SetUpTestSuite() {
        if (HasBuilt()) {
            sFiles = Tree(Built());
        } else {
            sOwn = TempDir("bikes");
            // Process ids are reused, so an earlier run may have left a folder of the same name.
            fs::remove_all(sOwn);
            fs::create_directories(sOwn);
            ASSERT_TRUE(Generate(sOwn)) << "the bike generator failed";
            sFiles = Tree(sOwn);
        }
        CarData::Init();
    }
    static void TearDownTestSuite() {
        if (!sOwn.empty()) fs::remove_all(sOwn);
    }

    // A missing path gives a null value, and text that does not parse gives a discarded one, as
    // exceptions are off. Neither is an object, so check is_object() before calling value(), which
    // throws on other types.
    static json Json(const std::string& path) {
        auto it = sFiles.find(path);
        return it == sFiles.end() ? json() : json::parse(it->second, nullptr, false);
    }
    static json Placeholders(const std::string& model) { return Json("Prefabs/CarPlaceholders/" + model + ".prefab.json"); }
    static json PartModel(const std::string& model, const std::string& name) {
        return Json("Parts/" + model + "/" + name + ".prefab.json");
    }
};

fs::path BikeContentTest::sOwn;
std::map<std::string, std::string> BikeContentTest::sFiles;

TEST_F(BikeContentTest, OutputIsByteForByteReproducible) {
    ASSERT_FALSE(sFiles.empty());
    const fs::path again = TempDir("bikes-again");
    fs::remove_all(again);
    fs::create_directories(again);
    // The result is kept and asserted after the folder is removed, so a failed run leaves nothing
    // behind.
    const bool ok = Generate(again);
    auto second = Tree(again);
    fs::remove_all(again);
    ASSERT_TRUE(ok);
    // The sizes catch extra files in the second tree; the loop catches missing and changed ones.
    EXPECT_EQ(second.size(), sFiles.size());
    std::vector<std::string> differ;
    for (auto& [path, bytes] : sFiles) {
        auto it = second.find(path);
        if (it == second.end() || it->second != bytes) differ.push_back(path);
    }
    EXPECT_TRUE(differ.empty()) << differ.size() << " files differ, first: " << (differ.empty() ? "" : differ[0]);
}

TEST_F(BikeContentTest, EveryPartRowIsOnePartObjectOfItsGroup) {
    ASSERT_EQ(CarData::mList.size(), 6u);
    for (const auto& car : CarData::mList) {
        SCOPED_TRACE(car->mTypeName);
        const json root = Placeholders(car->mTypeName);
        ASSERT_TRUE(root.is_object());
        EXPECT_EQ(root.value("name", ""), car->mTypeName);
        const auto placed = Assemble(root);
        // Keeps a list of groups for each name, so a part placed twice shows up as two entries
        // where exactly one is expected.
        std::map<std::string, std::vector<std::string>> groupsByName;
        for (const auto& p : placed)
            if (p.unit) groupsByName[p.name].push_back(p.group);
        for (const auto& row : car->mUnits) {
            auto it = groupsByName.find(row.mName);
            // Premium variants have a row but no place on the bike, so finding one among the
            // placed parts is the error.
            if (row.mPremium == PremiumState::Part) {
                EXPECT_TRUE(it == groupsByName.end()) << "premium variant placed on the bike: " << row.mName;
                continue;
            }
            ASSERT_TRUE(it != groupsByName.end()) << "no part object " << row.mName;
            EXPECT_EQ(it->second, std::vector<std::string>{row.mGroup}) << row.mName;
        }
        // Nothing placed as a part that the table does not know.
        for (const auto& [name, groups] : groupsByName) {
            bool known = false;
            for (const auto& row : car->mUnits) known |= row.mName == name;
            EXPECT_TRUE(known) << "part object without a row: " << name;
        }
        // Neutral and construction pieces are not mistaken for parts, and the body has what the
        // workshop taps: the body, engine and chassis colliders.
        int neutrals = 0, constructions = 0;
        for (const auto& p : placed) {
            if (p.unit) continue;
            // "N_" takes precedence over "C_", so a piece with both in its name counts as neutral
            // only.
            neutrals += Contains(p.name, "N_") || Contains(p.name, "D_");
            constructions += Contains(p.name, "C_") && !Contains(p.name, "N_");
            EXPECT_EQ(p.group, "N") << p.name;
        }
        EXPECT_GE(neutrals, 8);
        EXPECT_GE(constructions, 1);
    }
}

TEST_F(BikeContentTest, EveryPartModelExistsWithItsCollisionChild) {
    for (const auto& car : CarData::mList) {
        const std::string& model = car->mTypeName;
        SCOPED_TRACE(model);
        std::set<std::string> models;
        for (const auto& row : car->mUnits) models.insert(row.mPart);
        // The rows bring in premium variants that are not placed, and the placeholders bring in
        // the neutral pieces that have no row. Together they cover the models a bike can load.
        for (const auto& p : Assemble(Placeholders(model))) models.insert(p.model);
        std::map<std::string, int> bodyColliders;
        for (const auto& name : models) {
            const json t = PartModel(model, name);
            ASSERT_TRUE(t.is_object()) << "no part model " << name;
            EXPECT_EQ(t.value("name", ""), name);
            EXPECT_EQ(t.value("layer", 0), 8) << name;
            std::vector<std::string> colliders;
            for (const auto& c : t.value("children", json::array())) {
                const std::string cn = c.value("name", "");
                EXPECT_EQ(c.value("layer", 0), 8) << name << "/" << cn;
                if (!Contains(cn, "Kolizja")) continue;
                std::string stripped = cn;
                // Removes the prefix as often as it occurs: "Kolizja_Silnik" becomes "Silnik". A
                // plain "Kolizja" has no underscore after it and stays.
                for (auto at = stripped.find("Kolizja_"); at != std::string::npos; at = stripped.find("Kolizja_"))
                    stripped.erase(at, 8);
                colliders.push_back(stripped);
                ASSERT_TRUE(c.contains("components")) << name << "/" << cn;
                EXPECT_EQ(c["components"][0].value("type", ""), "MeshRenderer") << name << "/" << cn;
            }
            // The group is a dummy: the unit flag depends on the name alone.
            const bool unit = Place(name, "K1").unit;
            if (unit) {
                // the part's collision object, under a name the bike's tap and part setup know
                ASSERT_EQ(colliders.size(), 1u) << name;
                EXPECT_TRUE(colliders[0] == "Kolizja" || colliders[0] == "Kolo" || colliders[0] == "Swiatla")
                    << name << " collider " << colliders[0];
            }
            for (const auto& c : colliders) bodyColliders[c]++;
        }
        // operator[] gives 0 for a name that was not seen, so a missing collider fails the
        // comparison like a duplicate does.
        EXPECT_EQ(bodyColliders["Karoseria"], 1);
        EXPECT_EQ(bodyColliders["Silnik"], 1);
        EXPECT_EQ(bodyColliders["Podwozie"], 1);
        for (const char* m : {"SzkloSzyba_Metal_mat", "SzybaRozbita1_Plastik_mat"})
            EXPECT_TRUE(sFiles.count("Parts/" + model + "/Materials/" + m + ".mat.json")) << m;
    }
}

TEST_F(BikeContentTest, EveryPartModelHasARepairStandPlacement) {
    // The colon is part of the search, so "S_A" is not satisfied by a longer name such as "S_AB".
    const std::string table = ReadFile(fs::path(TORVANE_SOURCE_DIR) / "assets/Resources/RepairPositions.txt");
    for (const auto& car : CarData::mList)
        for (const auto& row : car->mUnits)
            EXPECT_TRUE(Contains(table, (row.mPart + ":").c_str())) << row.mPart;
}

// Loads the build's generated bikes through the engine, as the game does.
class BikeLoadTest : public ::testing::Test {
protected:
    // Empty until the content check has passed. TearDown runs even after a skip, and the empty
    // path tells it that no engine was started.
    fs::path dir;
    void SetUp() override {
        if (!HasBuilt()) GTEST_SKIP() << "no generated content in the build";
        tv::Log::SetEcho(false);
        dir = TempDir("bikeload");
        fs::remove_all(dir);
        tv::RunOptions o;
        o.dataDir = dir.string();
        o.seed = 1;
        o.dt = 0.02f;
        ASSERT_TRUE(tv::Runner::StartHeadless(o, tv::GameHooks{}));
        tv::SceneManager::NewEmptyScene("Bikes");
    }
    void TearDown() override {
        if (dir.empty()) return;
        tv::Runner::Shutdown();
        fs::remove_all(dir);
    }
};

// Leaves out collision objects together with what hangs below them, so the budgets cover visible
// geometry. Three indices make one triangle.
size_t Triangles(tv::SceneObject* o) {
    if (Contains(o->name, "Kolizja")) return 0;
    size_t n = 0;
    if (auto* r = o->GetComponent<tv::MeshRenderer>(); r && r->sharedMesh()) n += r->sharedMesh()->indices.size() / 3;
    for (const auto& c : o->children()) n += Triangles(c.get());
    return n;
}

TEST_F(BikeLoadTest, BikesLoadWithoutErrorsWithinTheirTriangleBudgets) {
    CarData::Init();
    for (const auto& car : CarData::mList) {
        const std::string& model = car->mTypeName;
        SCOPED_TRACE(model);
        // Covers the bike and its part models, so one list holds the messages of both.
        tv::Log::BeginCapture();
        tv::SceneObject* bike = tv::SceneLoader::Instantiate("Prefabs/CarPlaceholders/" + model);
        std::vector<tv::SceneObject*> parts;
        for (auto& t : tv::Resources::LoadAll<tv::Template>("Parts/" + model))
            parts.push_back(tv::SceneLoader::Instantiate(t));
        std::vector<std::string> errors;
        for (const auto& l : tv::Log::EndCapture())
            if (l.level != tv::LogLevel::Info) errors.push_back(l.text);
        EXPECT_TRUE(errors.empty()) << errors.size() << " problems, first: " << (errors.empty() ? "" : errors[0]);
        ASSERT_NE(bike, nullptr);
        // Not an equality, because the folder also holds models without a row, such as the neutral
        // pieces.
        EXPECT_GE(parts.size(), car->mParts.size());
        const size_t total = Triangles(bike);
        EXPECT_GE(total, 15000u);
        EXPECT_LE(total, 40000u);
        for (auto* p : parts) {
            ASSERT_NE(p, nullptr);
            const size_t n = Triangles(p);
            EXPECT_GE(n, 300u) << p->name;
            EXPECT_LE(n, 3000u) << p->name;
            // every renderer has its mesh and a material per sub-mesh
            std::vector<tv::SceneObject*> todo{p};
            // Walks the part with its own stack, collision children included, unlike the triangle
            // count.
            while (!todo.empty()) {
                auto* o = todo.back();
                todo.pop_back();
                if (auto* r = o->GetComponent<tv::MeshRenderer>()) {
                    ASSERT_TRUE(r->sharedMesh()) << o->name;
                    // A mesh without sub-meshes is drawn as one piece and still needs one
                    // material.
                    EXPECT_EQ(r->sharedMaterials.size(), std::max<size_t>(1, r->sharedMesh()->subMeshes.size())) << o->name;
                }
                for (const auto& c : o->children()) todo.push_back(c.get());
            }
            tv::SceneObject::DestroyImmediate(p);
        }
        tv::SceneObject::DestroyImmediate(bike);
    }
}

// The points of a part's largest visible piece (the sub-mesh of the most triangles), in the
// part's own space: its body, without the hoses and levers that hang off it.
void BodyPoints(tv::SceneObject* o, const tv::Mat4& toPart, std::vector<tv::Vec3>& out, size_t& most) {
    // A collision object ends the walk here, so its children are not looked at either.
    if (Contains(o->name, "Kolizja")) return;
    if (auto* r = o->GetComponent<tv::MeshRenderer>(); r && r->sharedMesh()) {
        const tv::Mesh& mesh = *r->sharedMesh();
        std::vector<tv::Mesh::SubMesh> pieces = mesh.subMeshes;
        // A mesh without sub-meshes counts as a single piece over all its indices.
        if (pieces.empty()) pieces.push_back({0, static_cast<uint32_t>(mesh.indices.size())});
        for (const auto& piece : pieces) {
            // most is shared through the recursion and counts indices. A later piece replaces the
            // points only when it is strictly larger, so the first one wins a tie.
            if (piece.count <= most) continue;
            most = piece.count;
            out.clear();
            for (uint32_t i = piece.start; i < piece.start + piece.count; ++i)
                out.push_back(tv::Vec3(toPart * tv::Vec4(mesh.vertices[mesh.indices[i]], 1.0f)));
        }
    }
    // The child's local matrix goes on the right, so a point passes through the child before its
    // parents. The walk starts from identity and leaves out the root's own transform, which keeps
    // the points in part space.
    for (const auto& c : o->children()) BodyPoints(c.get(), toPart * c->transform().LocalMatrix(), out, most);
}

// Volume of the axis-aligned box around the turned points. With no points each side is -2e9 and
// the volume -8e27; the stand test then asks for more than 0.97 times that, about -7.8e27, and
// fails, so a part without geometry does not slip through.
float BoxVolume(const std::vector<tv::Vec3>& points, const tv::Quat& turn) {
    tv::Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& p : points) {
        const tv::Vec3 q = turn * p;
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const tv::Vec3 d = hi - lo;
    return d.x * d.y * d.z;
}

// On the stand a part sits level: with its table turn, tipping its body a little forward, back or
// to either side never packs it into a noticeably smaller box, as it would if it leaned.
TEST_F(BikeLoadTest, PartsSitLevelOnTheRepairStand) {
    CarData::Init();
    // Loads the placements from the source tree, so the rotations asked for below come from that
    // table.
    RepairLoader::LoadText(ReadFile(fs::path(TORVANE_SOURCE_DIR) / "assets/Resources/RepairPositions.txt"));
    tv::Log::BeginCapture();
    for (const auto& car : CarData::mList) {
        for (auto& t : tv::Resources::LoadAll<tv::Template>("Parts/" + car->mTypeName)) {
            // The parts built leaning as they sit on the bike.
            if (!Contains(t->name, "Szczeki") && !Contains(t->name, "Amor") && !Contains(t->name, "Chlodnica")) continue;
            tv::SceneObject* part = tv::SceneLoader::Instantiate(t);
            ASSERT_NE(part, nullptr);
            std::vector<tv::Vec3> points;
            size_t most = 0;
            BodyPoints(part, tv::Mat4(1.0f), points, most);
            const tv::Quat seat = tv::math::Euler(RepairLoader::GetRotationEuler(t->name));
            const float level = BoxVolume(points, seat);
            // Tipping is tried about x and z. A turn about the upright y axis would spin the part
            // on the table without making it lean.
            for (const tv::Vec3& axis : {tv::Vec3(1, 0, 0), tv::Vec3(0, 0, 1)})
                for (float deg : {-30.0f, -20.0f, -10.0f, 10.0f, 20.0f, 30.0f}) {
                    // The tip is multiplied on the left, so it is applied after the seat turn and
                    // about the stand's axes, not the part's own.
                    const float tipped = BoxVolume(points, glm::angleAxis(glm::radians(deg), axis) * seat);
                    // The 3 percent leave room for bodies that are not true boxes: at a level
                    // volume of 100 a tipped one must stay above 97. A part seated leaning by 20
                    // degrees would shrink when tipped 20 degrees back.
                    EXPECT_GT(tipped, level * 0.97f) << t->name << " tipped " << deg << " about " << axis.x << axis.z;
                }
            tv::SceneObject::DestroyImmediate(part);
        }
    }
    // The captured lines are dropped, since this test judges the boxes and not the messages.
    tv::Log::EndCapture();
}

} // namespace
