/*
 * Turns scene and template JSON into object trees. A scene load runs as a job that parses its file
 * in the first step and then builds one root per step through Build, which recurses into templates
 * and children; Place does the same in one go for templates and clones. Either way a LoadContext
 * gathers the errors and the postponed lookups, and those lookups run before the OnResolve hooks.
 * Handlers for extra keys sit in two static maps and have to be registered before JSON that uses
 * them is loaded.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <map>

namespace tv {
namespace {

// An object's "name", or `def` where the JSON is no object or its name no text.
std::string NameOf(const Json& j, const std::string& def) {
    if (!j.is_object()) return def;
    auto it = j.find("name");
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

// Constructed on first use, so a registration made during another file's static initialization
// finds the map ready.
std::map<std::string, SceneLoader::KeyHandler>& ObjectKeys() {
    static std::map<std::string, SceneLoader::KeyHandler> m;
    return m;
}
std::map<std::string, SceneLoader::SceneKeyHandler>& SceneKeys() {
    static std::map<std::string, SceneLoader::SceneKeyHandler> m;
    return m;
}

// Keys the loader handles itself or, like "comment", skips. The handler lookup passes them over,
// so a handler registered under one of these names is not called, and a new built-in key missing
// here would be reported as unknown.
const char* kObjectKeys[] = {"name", "active", "tag", "layer", "pos", "rot", "scale", "components", "children",
                             "template", "comment"};

bool IsBuiltInKey(const std::string& k) {
    for (const char* b : kObjectKeys)
        if (k == b) return true;
    return false;
}

// On an object built from a template, an entry of a type the template already has sets that
// component's fields; otherwise every entry adds a component.
void ApplyComponent(SceneObject* obj, const Json& cj, LoadContext& ctx, const std::string& where, bool overrides) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        ctx.Error(where, "component without a type");
        return;
    }
    const std::string type = cj["type"].get<std::string>();
    const TypeInfo* info = Types::Find(type);
    if (!info) {
        ctx.Error(where, "unknown component type " + type);
        return;
    }
    // Fields an overriding entry leaves out keep the values the template gave them.
    Component* c = overrides ? obj->GetComponentByType(type) : nullptr;
    if (!c) c = obj->AttachComponent(info->create());
    for (auto it = cj.begin(); it != cj.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || key == "comment") continue;
        if (key == "enabled") {
            if (it->is_boolean()) c->SetEnabled(it->get<bool>());
            else ctx.Error(where, type + ".enabled is not a bool");
            continue;
        }
        // An unknown or bad field is reported and passed over, so the rest of the component still
        // gets its values.
        const FieldInfo* f = info->FindField(key);
        if (!f) {
            ctx.Error(where, "unknown field " + type + "." + key);
            continue;
        }
        if (!f->read(c, *it, ctx)) ctx.Error(where, "bad value for " + type + "." + key + ": " + it->dump());
    }
}

// Writes only what j contains, so the same code fills a fresh object and lays changes over one
// built from a template.
void ApplyObjectKeys(SceneObject* obj, const Json& j, LoadContext& ctx, const std::string& where, bool overrides) {
    if (j.contains("name") && j["name"].is_string()) obj->name = j["name"].get<std::string>();
    if (j.contains("tag") && j["tag"].is_string()) obj->tag = j["tag"].get<std::string>();
    if (j.contains("layer") && j["layer"].is_number_integer()) obj->layer = j["layer"].get<int>();
    if (j.contains("pos") && !ReadFloats<3>(&obj->transform().localPosition.x, j["pos"])) ctx.Error(where, "bad pos");
    if (j.contains("rot")) {
        // Read into a local first, so the transform keeps its rotation when the value is bad.
        Vec3 e;
        if (ReadFloats<3>(&e.x, j["rot"])) obj->transform().localRotation = math::Euler(e);
        else ctx.Error(where, "bad rot");
    }
    if (j.contains("scale")) {
        if (j["scale"].is_number()) obj->transform().localScale = Vec3(j["scale"].get<float>());
        else if (!ReadFloats<3>(&obj->transform().localScale.x, j["scale"])) ctx.Error(where, "bad scale");
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsBuiltInKey(it.key())) continue;
        auto h = ObjectKeys().find(it.key());
        if (h == ObjectKeys().end()) {
            ctx.Error(where, "unknown key " + it.key());
            continue;
        }
        if (!h->second(obj, *it, ctx)) ctx.Error(where, "bad value for " + it.key());
    }
    if (j.contains("components")) {
        if (!j["components"].is_array()) ctx.Error(where, "components is not a list");
        else
            for (auto& cj : j["components"]) ApplyComponent(obj, cj, ctx, where, overrides);
    }
    // Comes after the components, so the state is set on an object that already has those its JSON
    // lists. Build attaches the children listed in j later still.
    if (j.contains("active")) {
        if (j["active"].is_boolean()) obj->SetActive(j["active"].get<bool>());
        else ctx.Error(where, "active is not a bool");
    }
}

// Goes from the top down: an object's components run their hooks before those of its children.
void RunResolveHooks(SceneObject* obj) {
    for (auto& c : obj->components()) c->OnResolve();
    for (auto& ch : obj->children()) RunResolveHooks(ch.get());
}

// Logs the errors one by one and returns them joined by newlines; an empty result means there were
// none.
std::string ReportErrors(const LoadContext& ctx) {
    std::string all;
    for (auto& e : ctx.errors) {
        Log::Error("Load error: " + e);
        all += e + "\n";
    }
    return all;
}

// Stage 0 reads and checks the file, stage 1 builds the roots. Resolve takes its root list from
// the scene, so the roots from TakeRoots must have been added there first. mJson is kept until
// then because Resolve still reads the scene-level keys from it.
class JsonSceneJob : public SceneBuildJob {
public:
    explicit JsonSceneJob(std::string name) : mName(std::move(name)) {}

    // Returns progress up to 1. Parsing counts for 0.05 and the roots share the remaining 0.95:
    // with four of them, the first brings it to 0.05 + 0.95 / 4 = 0.2875. An empty list gives
    // 0.05, then 1 on the next call, without dividing by zero.
    float Advance() override {
        if (mDone) return 1.0f;
        if (mStage == 0) {
            const std::string file = SceneLoader::SceneFile(mName);
            auto text = Files::ReadAll(file);
            if (!text) {
                Fail("scene file missing: " + file);
                return 1.0f;
            }
            mJson = ParseJson(*text);
            if (mJson.is_discarded() || !mJson.is_object() || !mJson.contains("objects") || !mJson["objects"].is_array()) {
                Fail("scene file is not a scene: " + file);
                return 1.0f;
            }
            mCtx.source = file;
            mTotal = mJson["objects"].size();
            mStage = 1;
            return 0.05f;
        }
        // One root object per step.
        if (mNext < mTotal) {
            const Json& oj = mJson["objects"][mNext];
            auto obj = SceneLoader::Build(oj, mCtx, "/" + NameOf(oj, "?"));
            if (obj) {
                // The raw pointer outlasts the move below, which changes the owner but not the
                // address. A root that could not be built is left out and the job goes on; its
                // errors wait in mCtx for Resolve.
                mCtx.pendingRoots.push_back(obj.get());
                mRoots.push_back(std::move(obj));
            }
            ++mNext;
        }
        if (mNext >= mTotal) mDone = true;
        return mTotal ? 0.05f + 0.95f * static_cast<float>(mNext) / static_cast<float>(mTotal) : 1.0f;
    }
    bool Done() const override { return mDone; }
    bool Failed() const override { return mFailed; }
    std::vector<std::unique_ptr<SceneObject>> TakeRoots() override { return std::move(mRoots); }
    void Resolve(Scene& scene) override {
        // Replaces the pointers gathered while building with the roots the scene really holds. The
        // lookups need that list, the hooks need the lookups done, and the scene-level handlers
        // run last.
        mCtx.pendingRoots.clear();
        for (auto& r : scene.roots()) mCtx.pendingRoots.push_back(r.get());
        mCtx.RunDeferred();
        ReportErrors(mCtx);
        for (auto& r : scene.roots()) RunResolveHooks(r.get());
        for (auto it = mJson.begin(); it != mJson.end(); ++it) {
            if (it.key() == "objects" || it.key() == "name") continue;
            auto h = SceneKeys().find(it.key());
            if (h != SceneKeys().end()) h->second(*it);
            else Log::Error("Load error: " + mCtx.source + ": unknown scene key " + it.key());
        }
    }

private:
    // Sets done as well, so the stepping ends and Advance returns 1 from then on. Only Failed
    // tells this apart from a finished load.
    void Fail(const std::string& why) {
        Log::Error(why);
        mFailed = mDone = true;
    }
    std::string mName;
    Json mJson;
    LoadContext mCtx;
    size_t mTotal = 0, mNext = 0;
    int mStage = 0;
    bool mDone = false, mFailed = false;
    std::vector<std::unique_ptr<SceneObject>> mRoots;
};

} // namespace

// "Menu" gives assetsPath followed by "Scenes/Menu.json". No separator is put in between, so
// assetsPath has to end with one.
std::string SceneLoader::SceneFile(const std::string& name) { return Application::assetsPath + "Scenes/" + name + ".json"; }

bool SceneLoader::SceneExists(const std::string& name) { return Files::Exists(SceneFile(name)); }

// Registering a key again replaces its earlier handler.
void SceneLoader::RegisterObjectKey(const std::string& key, KeyHandler fn) { ObjectKeys()[key] = std::move(fn); }
void SceneLoader::RegisterSceneKey(const std::string& key, SceneKeyHandler fn) { SceneKeys()[key] = std::move(fn); }

void SceneLoader::Install() {
    Types::Add<BuiltFrom>();
    SceneManager::SetLoader([](const std::string& name) -> std::unique_ptr<SceneBuildJob> {
        if (!SceneExists(name)) return nullptr;
        return std::make_unique<JsonSceneJob>(name);
    });
    ResourceHook::Loader() = [](const std::string& path, const std::type_info& type) -> std::shared_ptr<void> {
        return Resources::LoadTyped(std::type_index(type), path);
    };
}

// Returns null when the JSON is no object or its template cannot be used; lesser mistakes leave an
// object and an entry in ctx.errors. The caller has to run ctx.RunDeferred once the tree is built.
// The path grows by a name per level: child "Title" of scene root "Menu" is reported under
// /Menu/Title.
std::unique_ptr<SceneObject> SceneLoader::Build(const Json& j, LoadContext& ctx, const std::string& where) {
    if (!j.is_object()) {
        ctx.Error(where, "object is not a JSON object");
        return nullptr;
    }
    std::unique_ptr<SceneObject> obj;
    if (j.contains("template")) {
        if (!j["template"].is_string()) {
            ctx.Error(where, "template is not a path");
            return nullptr;
        }
        const std::string tpath = j["template"].get<std::string>();
        auto tmpl = Resources::Load<Template>(tpath);
        if (!tmpl) {
            ctx.Error(where, "template not found: " + tpath);
            return nullptr;
        }
        // A context of its own gives the template its own source and root, apart from those of the
        // JSON that uses it.
        LoadContext inner;
        inner.source = tmpl->source;
        obj = Build(tmpl->json, inner, where);
        if (!obj) {
            for (auto& e : inner.errors) ctx.errors.push_back(e);
            return nullptr;
        }
        inner.root = obj.get();
        // References inside the template resolve within it, once placed.
        for (auto& e : inner.errors) ctx.errors.push_back(e);
        // The deferred work runs after this call has returned, so the context moves to the heap
        // and the lambda shares its ownership. The outer roots are copied only when the lambda
        // runs, since more may be added until then.
        auto innerShared = std::make_shared<LoadContext>(std::move(inner));
        innerShared->root = obj.get();
        ctx.Defer([innerShared](LoadContext& outer) {
            innerShared->pendingRoots = outer.pendingRoots;
            innerShared->RunDeferred();
            for (auto& e : innerShared->errors) outer.errors.push_back(e);
            innerShared->errors.clear();
        });
    } else {
        obj = std::make_unique<SceneObject>(NameOf(j, "Object"));
    }
    // Runs on the finished template, so the keys in j win over the template's. Children listed in
    // j are added next to the template's own, not merged with them.
    ApplyObjectKeys(obj.get(), j, ctx, where, j.contains("template"));
    if (j.contains("children")) {
        if (!j["children"].is_array()) ctx.Error(where, "children is not a list");
        else
            for (auto& cj : j["children"]) {
                auto child = Build(cj, ctx, where + "/" + NameOf(cj, "?"));
                if (child) obj->AddChild(std::move(child));
            }
    }
    return obj;
}

namespace {
// Builds from JSON that the object keeps (shared, never copied: a template's own, or a clone's original's).
SceneObject* Place(std::shared_ptr<const Json> keep, SceneObject* parent, const std::string& source) {
    LoadContext ctx;
    ctx.source = source;
    auto obj = SceneLoader::Build(*keep, ctx, NameOf(*keep, "?"));
    if (!obj) {
        ReportErrors(ctx);
        return nullptr;
    }
    // References are resolved and hooks run while the tree is still detached; only then does it
    // join a parent or the scene. Errors found here are logged, but the object is kept.
    ctx.root = obj.get();
    ctx.RunDeferred();
    if (!ReportErrors(ctx).empty()) Log::Error("Instantiated with errors: " + source);
    // Handed over only now because Build read through this pointer. Just the top object of the
    // tree receives the JSON, and Clone looks for it there.
    obj->AddComponent<BuiltFrom>()->json = std::move(keep);
    RunResolveHooks(obj.get());
    // Fetched before ownership moves away. With neither a parent nor an active scene, the tree is
    // destroyed on return and the caller gets nullptr.
    SceneObject* raw = obj.get();
    if (parent) parent->AddChild(std::move(obj));
    else if (Scene* s = SceneManager::ActiveScene()) s->AddRoot(std::move(obj));
    else {
        Log::Error("Instantiate without a scene: " + source);
        return nullptr;
    }
    return raw;
}
} // namespace

SceneObject* SceneLoader::InstantiateJson(const Json& j, SceneObject* parent, const std::string& source) {
    // Copied once, because the object keeps the JSON and may outlive the caller's j.
    return Place(std::make_shared<const Json>(j), parent, source);
}

SceneObject* SceneLoader::Instantiate(const std::shared_ptr<Template>& tmpl, SceneObject* parent) {
    if (!tmpl) return nullptr;
    // Points at the template's json but shares ownership of the whole template, which therefore
    // stays in memory as long as an object built from it does.
    SceneObject* o = Place(std::shared_ptr<const Json>(tmpl, &tmpl->json), parent, tmpl->source);
    if (o) o->name = NameOf(tmpl->json, tmpl->name) + "(Clone)";
    return o;
}

SceneObject* SceneLoader::Instantiate(const std::string& templatePath, SceneObject* parent) {
    auto t = Resources::Load<Template>(templatePath);
    if (!t) return nullptr;
    return Instantiate(t, parent);
}

// Starts again from the JSON, so changes made to the original since it was built are not carried
// over, except its name: one renamed "Boss" gives "Boss(Clone)". The clone shares the same JSON
// and can be cloned in turn.
SceneObject* SceneLoader::Clone(SceneObject* original, SceneObject* parent) {
    if (!original) return nullptr;
    auto* from = original->GetComponent<BuiltFrom>();
    if (!from || !from->json) {
        Log::Error("Cannot clone an object built in code: " + original->name);
        return nullptr;
    }
    SceneObject* o = Place(from->json, parent, original->name);
    if (o) o->name = original->name + "(Clone)";
    return o;
}

} // namespace tv
