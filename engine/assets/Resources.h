#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace tv {

class Resource {
public:
    virtual ~Resource() = default;
    std::string name; // file name without folder and extension
    std::string path; // resource path without extension, e.g. "Textures/UI/PanelBack"
};

class TextAsset : public Resource {
public:
    std::string text;
};

// An object template (prefab): a JSON object tree, instantiated by the scene loader.
class Template : public Resource {
public:
    nlohmann::json json;
    std::string source;
};

// Resources by path under assets/Resources/. An absent or wrong-typed resource gives nothing.
class Resources {
public:
    using AnyLoader = std::function<std::shared_ptr<Resource>(const std::string& file, const std::string& path)>;

    template <class T>
    static void RegisterLoader(const std::vector<std::string>& extensions,
                               std::function<std::shared_ptr<T>(const std::string& file, const std::string& path)> fn) {
        auto& e = Loaders()[std::type_index(typeid(T))];
        e.extensions = extensions;
        e.load = [fn](const std::string& f, const std::string& p) -> std::shared_ptr<Resource> { return fn(f, p); };
    }

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadTyped(std::type_index(typeid(T)), path));
    }
    // Load(path) for a loader that already knows the file Load would find (saves looking for it).
    template <class T>
    static std::shared_ptr<T> LoadFromFile(const std::string& path, const std::string& file) {
        return std::dynamic_pointer_cast<T>(LoadTypedFromFile(std::type_index(typeid(T)), path, file));
    }
    // The resource if it is loaded already.
    template <class T>
    static std::shared_ptr<T> Cached(const std::string& path) {
        auto it = Cache().find({std::type_index(typeid(T)), path});
        return it == Cache().end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }
    // The file Load(path) would read ("" when there is none).
    template <class T>
    static std::string FileOf(const std::string& path) {
        return FileOfTyped(std::type_index(typeid(T)), path);
    }
    // Every resource of the type directly in a folder, ordered by file name.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& r : LoadAllTyped(std::type_index(typeid(T)), folder))
            if (auto p = std::dynamic_pointer_cast<T>(r)) out.push_back(p);
        return out;
    }
    // Places a resource made at run time (generated content, tests).
    template <class T>
    static void Put(const std::string& path, std::shared_ptr<T> r) {
        r->path = path;
        auto slash = path.find_last_of('/');
        r->name = slash == std::string::npos ? path : path.substr(slash + 1);
        Cache()[{std::type_index(typeid(T)), path}] = r;
    }
    static std::shared_ptr<Resource> LoadTyped(std::type_index type, const std::string& path);
    static std::string FileOfTyped(std::type_index type, const std::string& path);
    static std::shared_ptr<Resource> LoadTypedFromFile(std::type_index type, const std::string& path, const std::string& file);
    static std::vector<std::shared_ptr<Resource>> LoadAllTyped(std::type_index type, const std::string& folder);
    // The packaged folder (assets/Resources/) first, then folders of generated content.
    static std::string Root();
    static const std::vector<std::string>& Roots();
    static void AddRoot(const std::string& folder);
    static void ClearCache();

private:
    struct LoaderEntry {
        std::vector<std::string> extensions;
        AnyLoader load;
    };
    static std::map<std::type_index, LoaderEntry>& Loaders();
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>>& Cache();
};

} // namespace tv
