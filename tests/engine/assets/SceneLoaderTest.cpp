#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

// Instances and clones keep the JSON they came from without copying it: a template's own JSON, kept
// alive by them after the template leaves the cache.
TEST(SceneLoader, InstancesAndClonesShareTheirTemplatesJson) {
    SceneLoader::Install();
    SceneManager::NewEmptyScene("Share");
    auto tmpl = std::make_shared<Template>();
    tmpl->json = Json::parse(R"({"name": "Crate", "children": [{"name": "Lid"}, {"name": "Box"}]})");
    Resources::Put<Template>("Test/Crate", tmpl);

    SceneObject* a = SceneLoader::Instantiate("Test/Crate");
    SceneObject* b = SceneLoader::Instantiate(tmpl);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "Crate(Clone)");
    EXPECT_EQ(a->GetComponent<BuiltFrom>()->json.get(), &tmpl->json);
    EXPECT_EQ(b->GetComponent<BuiltFrom>()->json.get(), &tmpl->json);

    const Json* json = &tmpl->json;
    Resources::ClearCache();
    tmpl.reset();
    SceneObject* c = SceneLoader::Clone(a);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetComponent<BuiltFrom>()->json.get(), json);
    ASSERT_EQ(c->children().size(), 2u);
    EXPECT_EQ(c->children()[1]->name, "Box");
    EXPECT_EQ(c->name, "Crate(Clone)(Clone)");
    SceneManager::Reset();
}

} // namespace
