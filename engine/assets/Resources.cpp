/*
 * Finds, loads and caches resources by type and by path without extension. A request tries the
 * cache, then the files under each root, then hands the file to the type's loader; the result is
 * named and stored. The type is part of the cache key, so one path can hold both a text and a
 * template. Failures are not stored and are tried again on the next request. The cache shares
 * ownership, so a resource stays loaded at least until ClearCache or until its entry is replaced.
 */
#include "engine/assets/Resources.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <filesystem>

namespace tv {
namespace fs = std::filesystem;

// The table is created on first use, so a loader can be registered even during static
// initialisation. The built-in entries go in before the caller sees the table, so a later
// RegisterLoader for the same type replaces them.
std::map<std::type_index, Resources::LoaderEntry>& Resources::Loaders() {
    static std::map<std::type_index, LoaderEntry> l;
    static bool builtIn = false;
    if (!builtIn) {
        builtIn = true;
        l[std::type_index(typeid(TextAsset))] = {{".txt", ".json", ".csv"}, [](const std::string& f, const std::string&) {
            auto text = Files::ReadAll(f);
            if (!text) return std::shared_ptr<Resource>();
            auto t = std::make_shared<TextAsset>();
            t->text = std::move(*text);
            return std::static_pointer_cast<Resource>(t);
        }};
        // The whole ".prefab.json" is the extension, so "Door.prefab.json" is the template "Door".
        // As a TextAsset the same file is "Door.prefab", since only ".json" is cut off there.
        l[std::type_index(typeid(Template))] = {{".prefab.json"}, [](const std::string& f, const std::string&) {
            auto text = Files::ReadAll(f);
            if (!text) return std::shared_ptr<Resource>();
            auto j = ParseJson(*text);
            if (j.is_discarded() || !j.is_object()) {
                Log::Error("Template is not valid JSON: " + f);
                return std::shared_ptr<Resource>();
            }
            auto t = std::make_shared<Template>();
            t->json = std::move(j);
            t->source = f;
            return std::static_pointer_cast<Resource>(t);
        }};
    }
    return l;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>>& Resources::Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Resource>> c;
    return c;
}

std::string Resources::Root() { return Application::assetsPath + "Resources/"; }

namespace {
std::vector<std::string>& ExtraRoots() {
    static std::vector<std::string> r{TORVANE_GENERATED_DIR "/Resources/"};
    return r;
}
} // namespace

// Rebuilt on each call, so it follows the current assetsPath and added roots. All callers share
// the returned vector, and another call refills it: do not call Roots() while iterating over it.
const std::vector<std::string>& Resources::Roots() {
    static std::vector<std::string> all;
    all.clear();
    all.push_back(Root());
    for (auto& r : ExtraRoots()) all.push_back(r);
    return all;
}

void Resources::AddRoot(const std::string& folder) {
    std::string f = folder;
    // Paths are joined to roots by plain concatenation, so the slash has to be there.
    if (!f.empty() && f.back() != '/') f += '/';
    ExtraRoots().push_back(f);
}

// Resources held elsewhere stay alive, but the next Load makes a new object. Those placed with Put
// are dropped as well.
void Resources::ClearCache() { Cache().clear(); }

std::string Resources::FileOfTyped(std::type_index type, const std::string& path) {
    auto lit = Loaders().find(type);
    if (lit == Loaders().end()) return {};
    // The root counts before the extension: a ".csv" in the first root beats a ".txt" in the
    // second.
    for (const auto& root : Roots())
        for (const auto& ext : lit->second.extensions) {
            std::string file = root + path + ext;
            if (Files::Exists(file)) return file;
        }
    return {};
}

std::shared_ptr<Resource> Resources::LoadTyped(std::type_index type, const std::string& path) {
    if (auto it = Cache().find(std::make_pair(type, path)); it != Cache().end()) return it->second;
    const std::string file = FileOfTyped(type, path);
    return file.empty() ? nullptr : LoadTypedFromFile(type, path, file);
}

std::shared_ptr<Resource> Resources::LoadTypedFromFile(std::type_index type, const std::string& path, const std::string& file) {
    auto key = std::make_pair(type, path);
    auto& cache = Cache();
    // Checked here too, because LoadFromFile and LoadAllTyped come in without passing through
    // LoadTyped.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto lit = Loaders().find(type);
    if (lit == Loaders().end()) return nullptr;
    auto r = lit->second.load(file, path);
    if (!r) return nullptr;
    r->path = path;
    auto slash = path.find_last_of('/');
    r->name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Stored only once it is complete with path and name. The loader may have loaded other
    // resources into the cache by now; map insertions leave the reference valid.
    cache[key] = r;
    return r;
}

std::vector<std::shared_ptr<Resource>> Resources::LoadAllTyped(std::type_index type, const std::string& folder) {
    std::vector<std::shared_ptr<Resource>> out;
    auto& loaders = Loaders();
    auto lit = loaders.find(type);
    // Each name's file as LoadTyped would find it (the first root, then the first extension), from the
    // listings: no probing of every root and extension per name.
    std::map<std::string, std::pair<size_t, std::string>> files; // name -> (root * extensions + extension, file)
    std::string prefix = folder.empty() ? "" : folder + "/";
    if (lit != loaders.end()) {
        const auto& exts = lit->second.extensions;
        const auto& roots = Roots();
        for (size_t ri = 0; ri < roots.size(); ++ri) {
            std::error_code ec;
            fs::path dir = fs::path(roots[ri]) / folder;
            // A root without this folder is normal and is skipped; the error_code form keeps this
            // test from throwing.
            if (!fs::is_directory(dir, ec)) continue;
            for (auto& e : fs::directory_iterator(dir, ec)) {
                if (!e.is_regular_file()) continue;
                std::string fname = e.path().filename().string();
                for (size_t ei = 0; ei < exts.size(); ++ei) {
                    const auto& ext = exts[ei];
                    // The strict size test keeps a file called just ".txt" from becoming a
                    // resource with an empty name.
                    if (fname.size() > ext.size() && fname.compare(fname.size() - ext.size(), ext.size(), ext) == 0) {
                        // Lower ranks win, in the order FileOfTyped searches. With three
                        // extensions, the last one in root 0 has rank 2 and the first one in root
                        // 1 has rank 3, so root 0 wins.
                        const size_t rank = ri * exts.size() + ei;
                        auto [it, added] = files.try_emplace(fname.substr(0, fname.size() - ext.size()), rank,
                                                             roots[ri] + prefix + fname);
                        // Directory listings come in no fixed order, so a better file may turn up
                        // later: "a.txt" (rank 0) replaces "a.csv" (rank 2).
                        if (!added && rank < it->second.first) it->second = {rank, roots[ri] + prefix + fname};
                        break;
                    }
                }
            }
        }
    }
    // Resources put at run time under the folder.
    std::vector<std::string> names;
    for (auto& [k, v] : Cache())
        if (k.first == type && k.second.rfind(prefix, 0) == 0 && k.second.find('/', prefix.size()) == std::string::npos)
            names.push_back(k.second.substr(prefix.size()));
    for (auto& [n, f] : files) names.push_back(n);
    std::sort(names.begin(), names.end());
    // A name both cached and on disk is listed twice until here; unique removes only neighbours,
    // so the sort must come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (auto& n : names) {
        const auto f = files.find(n);
        // For a name with a file, a cached resource still wins inside LoadTypedFromFile. Names
        // without one came from the cache, where LoadTyped finds them.
        auto r = f != files.end() ? LoadTypedFromFile(type, prefix + n, f->second.second) : LoadTyped(type, prefix + n);
        if (r) out.push_back(r);
    }
    return out;
}

} // namespace tv
