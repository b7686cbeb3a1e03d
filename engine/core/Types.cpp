/*
 * Holds the type registry and turns text from content into calls on live components. A handler
 * string is split and checked against the registry when it is read, while its target object is
 * looked up later through the LoadContext. HandlerRef::Call then picks the object and passes on to
 * Types::CallHandler, which finds the component and runs the registered function. Types must
 * therefore be registered before content that names their handlers is read.
 */
#include "engine/core/Types.h"

#include <cstdlib>

namespace tv {
namespace {
// A local static is built on first use, so registration does not depend on the order of globals.
// Map nodes do not move, so a TypeInfo pointer from Find stays valid as more types are added.
std::map<std::string, TypeInfo>& Registry() {
    static std::map<std::string, TypeInfo> r;
    return r;
}
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::function<std::shared_ptr<void>(const std::string&, const std::type_info&)>& ResourceHook::Loader() {
    static std::function<std::shared_ptr<void>(const std::string&, const std::type_info&)> fn;
    return fn;
}

bool ReadColor(Color& out, const Json& j) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
        float v[4] = {1, 1, 1, 1};
        // Each step reads two digits after the '#': "#ff8000" gives 255/255, 128/255 and 0, and
        // alpha keeps its 1 because the loop ends before a fourth pair.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldCodec<HandlerRef>::Read(HandlerRef& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    out = HandlerRef{};
    // The argument is cut off first so that it may itself hold ':' or '.'. "Menu/Ok:Level.onYes|3"
    // gives arg "3", target "Menu/Ok", type "Level" and handler "onYes".
    if (auto bar = s.find('|'); bar != std::string::npos) {
        out.arg = s.substr(bar + 1);
        s = s.substr(0, bar);
    }
    if (auto colon = s.find(':'); colon != std::string::npos) {
        out.target = s.substr(0, colon);
        s = s.substr(colon + 1);
    }
    auto dot = s.find('.');
    if (dot == std::string::npos) return false;
    out.type = s.substr(0, dot);
    out.handler = s.substr(dot + 1);
    const TypeInfo* t = Types::Find(out.type);
    // An unknown name is recorded in ctx and still returns true, since the text was well formed;
    // false is kept for a wrong shape.
    if (!t) {
        ctx.Error(s, "unknown handler type");
        return true;
    }
    if (!t->handlers.count(out.handler)) {
        ctx.Error(s, "unknown handler");
        return true;
    }
    if (!out.target.empty()) {
        HandlerRef* slot = &out;
        std::string path = out.target;
        ctx.Defer([slot, path](LoadContext& c) {
            SceneObject* o = c.ResolvePath(path);
            if (!o) c.Error(path, "handler target not found");
            slot->resolved.Reset(o);
        });
    }
    return true;
}

bool HandlerRef::Call(SceneObject* from) const {
    if (!target.empty()) {
        SceneObject* o = resolved.get();
        if (!o) {
            Log::Warning("Handler target gone: " + target);
            return false;
        }
        return Types::CallHandler(o, type, handler, arg);
    }
    // Without a target the nearest object holding the type wins, starting at from itself. A null
    // from skips the loop and ends in the warning.
    for (SceneObject* o = from; o; o = o->parent())
        if (o->GetComponentByType(type)) return Types::CallHandler(o, type, handler, arg);
    Log::Warning("No " + type + " for handler " + handler + " from " + (from ? from->Path() : "?"));
    return false;
}

SceneObject* LoadContext::ResolvePath(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (path[0] != '/') {
        if (root) {
            if (auto* o = root->Find(path)) return o;
            // The root itself may be named first.
            auto slash = path.find('/');
            // With a root named "Menu", the path "Menu/Ok" is first tried as a child path, then
            // matches here and looks up "Ok". Without a slash, substr keeps the whole path.
            std::string first = path.substr(0, slash);
            if (root->name == first) {
                if (slash == std::string::npos) return root;
                if (auto* o = root->Find(path.substr(slash + 1))) return o;
            }
        }
        for (SceneObject* r : pendingRoots) {
            auto slash = path.find('/');
            if (r->name == path.substr(0, slash)) {
                if (slash == std::string::npos) return r;
                if (auto* o = r->Find(path.substr(slash + 1))) return o;
            }
            if (auto* o = r->Find(path)) return o;
        }
    } else {
        // An absolute path skips root and is matched against pending roots by name. Roots sharing
        // a name are tried in turn until one holds the rest.
        auto rest = path.substr(1);
        auto slash = rest.find('/');
        for (SceneObject* r : pendingRoots)
            if (r->name == rest.substr(0, slash)) {
                if (slash == std::string::npos) return r;
                if (auto* o = r->Find(rest.substr(slash + 1))) return o;
            }
    }
    return SceneManager::Find(path);
}

TypeInfo& Types::Slot(const std::string& name) { return Registry()[name]; }

const TypeInfo* Types::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

std::unique_ptr<Component> Types::Create(const std::string& name) {
    const TypeInfo* t = Find(name);
    return t ? t->create() : nullptr;
}

bool Types::CallHandler(SceneObject* obj, const std::string& type, const std::string& handler, const std::string& arg) {
    if (!obj) return false;
    Component* c = obj->GetComponentByType(type);
    if (!c) {
        Log::Warning("No component " + type + " on " + obj->Path());
        return false;
    }
    return CallHandler(c, handler, arg);
}

// The handler is looked up under the component's own TypeName. An unregistered type returns false
// with no warning.
bool Types::CallHandler(Component* c, const std::string& handler, const std::string& arg) {
    const TypeInfo* t = Find(c->TypeName());
    if (!t) return false;
    auto it = t->handlers.find(handler);
    if (it == t->handlers.end()) {
        Log::Warning(std::string("No handler ") + c->TypeName() + "." + handler);
        return false;
    }
    it->second(c, arg);
    return true;
}

std::vector<std::string> Types::Names() {
    std::vector<std::string> n;
    for (auto& [k, v] : Registry()) n.push_back(k);
    return n;
}

} // namespace tv
