#pragma once
#include "engine/assets/Resources.h"
#include "engine/core/Types.h"

#include <functional>
#include <memory>
#include <string>

namespace tv {

// Builds scenes (assets/Scenes/<Name>.json) and templates from JSON. Unknown component types or
// fields are load errors, reported with the file and the object's path.
class SceneLoader {
public:
    // Makes this the scene manager's loader and the resource-field loader.
    static void Install();

    // Object-level keys other modules understand (the user interface's "rect").
    using KeyHandler = std::function<bool(SceneObject*, const Json&, LoadContext&)>;
    static void RegisterObjectKey(const std::string& key, KeyHandler fn);
    // Scene-level keys ("render": ambient light, fog...). Called when the scene is activated.
    using SceneKeyHandler = std::function<void(const Json&)>;
    static void RegisterSceneKey(const std::string& key, SceneKeyHandler fn);

    // Instantiates a template under a parent (nullptr: a root of the active scene), named
    // "<name>(Clone)". Returns nullptr on failure (logged).
    static SceneObject* Instantiate(const std::shared_ptr<Template>& tmpl, SceneObject* parent = nullptr);
    static SceneObject* Instantiate(const std::string& templatePath, SceneObject* parent = nullptr);
    // Copies a live object (its template-built description is not needed): clones components by
    // re-reading the JSON the object was built from. Objects built in code cannot be cloned.
    static SceneObject* Clone(SceneObject* original, SceneObject* parent = nullptr);

    // Builds one object tree, detached, from its JSON. Errors go to ctx.errors.
    static std::unique_ptr<SceneObject> Build(const Json& j, LoadContext& ctx, const std::string& where);
    // Builds from JSON text and places it (tests, tools).
    static SceneObject* InstantiateJson(const Json& j, SceneObject* parent, const std::string& source = "json");

    static std::string SceneFile(const std::string& name);
    // Whether a scene of that name can be loaded.
    static bool SceneExists(const std::string& name);
};

// The JSON each built object came from, kept so pools and clones can copy it.
class BuiltFrom : public Component {
    TV_COMPONENT(BuiltFrom)
public:
    template <class B>
    static void Reflect(B&) {}
    std::shared_ptr<const Json> json;
};

} // namespace tv
