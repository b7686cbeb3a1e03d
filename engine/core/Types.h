/*
 * Turns JSON values into component fields and lets content call component methods by name.
 * Types::Add runs a type's Reflect on a TypeBuilder, which wraps each member pointer in a function
 * taking a plain Component*. A field's wrapper passes the JSON to the FieldCodec chosen at compile
 * time by the member's type. Plain values are written at once, while object references leave a
 * callback in the LoadContext; RunDeferred must follow once the objects exist, and the fields must
 * keep their addresses until then.
 */
#pragma once
// Component type registry: each type declares its serialisable fields and its named handlers once.
//
//   class Level : public tv::Component {
//       TV_COMPONENT(Level)
//   public:
//       template <class B> static void Reflect(B& b) {
//           b.Field("LoadScreen", &Level::LoadScreen);
//           b.Handler("onYes", &Level::onYes);
//       }
//       tv::Ref<tv::SceneObject> LoadScreen;
//   };
//   tv::Types::Add<Level>();   // from the subsystem's registration function, never a global
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Ends in private:, so members after it are private until the next access label. kTypeName serves
// registration, where there is no instance yet; TypeName gives the same text through a Component*.
#define TV_COMPONENT(Name)                                   \
public:                                                      \
    static constexpr const char* kTypeName = #Name;          \
    const char* TypeName() const override { return #Name; } \
                                                             \
private:

namespace tv {

using Json = nlohmann::json;

// A named handler bound in content: "Type.handler", optionally "Path:Type.handler".
struct HandlerRef {
    std::string target; // object path, empty: the owner and its ancestors
    std::string type;
    std::string handler;
    std::string arg;
    Ref<SceneObject> resolved;
    bool Call(SceneObject* from) const;
};

// Collects object references while a scene or template is built; resolved when it is placed.
class LoadContext {
public:
    std::string source; // file name for messages
    SceneObject* root = nullptr;
    std::vector<std::string> errors;
    void Error(const std::string& where, const std::string& what) { errors.push_back(source + ": " + where + ": " + what); }
    void Defer(std::function<void(LoadContext&)> fn) { mDeferred.push_back(std::move(fn)); }
    // Resolves relative to the build's root first, then anywhere in the loaded scenes.
    SceneObject* ResolvePath(const std::string& path) const;
    void RunDeferred() {
        // The list is moved out before the loop, so a callback may call Defer without disturbing
        // the iteration; what it adds waits for the next RunDeferred.
        auto d = std::move(mDeferred);
        mDeferred.clear();
        for (auto& f : d) f(*this);
    }
    // Roots of a build that is not placed yet (scenes).
    std::vector<SceneObject*> pendingRoots;

private:
    std::vector<std::function<void(LoadContext&)>> mDeferred;
};

// Resource fields: the loader hook is set by the assets module.
struct ResourceHook {
    static std::function<std::shared_ptr<void>(const std::string& path, const std::type_info&)>& Loader();
};

// The second parameter gives the enable_if specialisations a place to match. A field type with no
// specialisation fails to compile, since this template has no body.
template <class T, class = void>
struct FieldCodec; // specialised below

// Accepts any JSON number and converts it to T, so 2.7 read into an int becomes 2. JSON true and
// false are not numbers and are refused.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(T& out, const Json& j, LoadContext&) {
        if (!j.is_number()) return false;
        out = j.get<T>();
        return true;
    }
};
template <>
struct FieldCodec<bool> {
    static bool Read(bool& out, const Json& j, LoadContext&) {
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer()) out = j.get<int>() != 0;
        else return false;
        return true;
    }
};
// Enums are stored by number, so renumbering the enumerators changes what existing content means.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(T& out, const Json& j, LoadContext&) {
        if (!j.is_number_integer()) return false;
        out = static_cast<T>(j.get<int>());
        return true;
    }
};
template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& out, const Json& j, LoadContext&) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};
// The array must hold exactly N numbers, and out must point at N floats in a row. Elements are
// written as they are checked, so [1, "a", 3] returns false with out[0] already 1.
template <int N>
bool ReadFloats(float* out, const Json& j) {
    if (!j.is_array() || j.size() != N) return false;
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
template <>
struct FieldCodec<Vec2> {
    static bool Read(Vec2& o, const Json& j, LoadContext&) { return ReadFloats<2>(&o.x, j); }
};
template <>
struct FieldCodec<Vec3> {
    static bool Read(Vec3& o, const Json& j, LoadContext&) { return ReadFloats<3>(&o.x, j); }
};
template <>
struct FieldCodec<Vec4> {
    static bool Read(Vec4& o, const Json& j, LoadContext&) { return ReadFloats<4>(&o.x, j); }
};
bool ReadColor(Color& out, const Json& j);
template <>
struct FieldCodec<Color> {
    static bool Read(Color& o, const Json& j, LoadContext&) { return ReadColor(o, j); }
};
template <>
struct FieldCodec<Quat> {
    // Rotations are written as three Euler degrees, not four quaternion parts. Reading into a
    // local first keeps o unchanged when the array is malformed.
    static bool Read(Quat& o, const Json& j, LoadContext&) {
        Vec3 e;
        if (!ReadFloats<3>(&e.x, j)) return false;
        o = math::Euler(e);
        return true;
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(std::vector<T>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) return false;
        out.clear();
        // Sized once before any element is read: reference elements hand their own address to a
        // deferred callback, and growing the vector step by step could move them. For the same
        // reason it must not be resized before RunDeferred.
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::Read(out[i], j[i], ctx)) return false;
        return true;
    }
};
// Object and component references: a path, resolved after the build.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (!j.is_string()) return false;
        std::string path = j.get<std::string>();
        // Only the address of out is kept, so out has to outlive the callback. The path is copied,
        // as the JSON may be gone by then.
        Ref<T>* slot = &out;
        ctx.Defer([slot, path](LoadContext& c) {
            SceneObject* o = c.ResolvePath(path);
            if (!o) {
                c.Error(path, "reference not found");
                return;
            }
            if constexpr (std::is_same_v<T, SceneObject>) {
                slot->Reset(o);
            } else {
                // Takes the object's first component that is a T. With none, the slot becomes
                // null, whereas a missing object leaves the slot untouched.
                T* comp = o->GetComponent<T>();
                if (!comp) c.Error(path, "referenced object has no such component");
                slot->Reset(comp);
            }
        });
        return true;
    }
};
template <>
struct FieldCodec<HandlerRef> {
    static bool Read(HandlerRef& out, const Json& j, LoadContext&);
};
// Resources: a path under the resource folder, loaded now.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static bool Read(std::shared_ptr<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return false;
        auto& loader = ResourceHook::Loader();
        if (!loader) return false;
        // The void pointer is cast without a check, so the loader has to return an object of the
        // type named by typeid(T). A null result is recorded as an error yet still counts as read.
        out = std::static_pointer_cast<T>(loader(j.get<std::string>(), typeid(T)));
        if (!out) ctx.Error(j.get<std::string>(), "resource not found");
        return true;
    }
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component*, const Json&, LoadContext&)> read;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, std::function<void(Component*, const std::string&)>> handlers;
    // Searches in registration order: with two fields of one name the first wins.
    const FieldInfo* FindField(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : mInfo(info) {}
    // C may be a base of T, so inherited members can be registered too. The static_cast is
    // unchecked, so c must really be a T.
    template <class C, class F>
    TypeBuilder& Field(const std::string& name, F C::*member) {
        mInfo.fields.push_back({name, [member](Component* c, const Json& j, LoadContext& ctx) {
                                    return FieldCodec<F>::Read(static_cast<T*>(c)->*member, j, ctx);
                                }});
        return *this;
    }
    // A field read by custom code.
    TypeBuilder& Custom(const std::string& name, std::function<bool(T*, const Json&, LoadContext&)> fn) {
        mInfo.fields.push_back({name, [fn](Component* c, const Json& j, LoadContext& ctx) {
                                    return fn(static_cast<T*>(c), j, ctx);
                                }});
        return *this;
    }
    template <class C>
    TypeBuilder& Handler(const std::string& name, void (C::*fn)()) {
        mInfo.handlers[name] = [fn](Component* c, const std::string&) { (static_cast<T*>(c)->*fn)(); };
        return *this;
    }
    template <class C>
    TypeBuilder& Handler(const std::string& name, void (C::*fn)(const std::string&)) {
        mInfo.handlers[name] = [fn](Component* c, const std::string& a) { (static_cast<T*>(c)->*fn)(a); };
        return *this;
    }
    template <class C>
    TypeBuilder& Handler(const std::string& name, void (C::*fn)(int)) {
        // Empty text passes 0; atoi reads leading digits, so "12" gives 12 and "abc" gives 0.
        mInfo.handlers[name] = [fn](Component* c, const std::string& a) {
            (static_cast<T*>(c)->*fn)(a.empty() ? 0 : std::atoi(a.c_str()));
        };
        return *this;
    }

private:
    TypeInfo& mInfo;
};

class Types {
public:
    template <class T>
    static TypeInfo& Add() {
        TypeInfo& info = Slot(T::kTypeName);
        // Clearing the slot makes a repeated Add start afresh instead of appending every field
        // twice.
        info = TypeInfo{};
        info.name = T::kTypeName;
        info.create = [] { return std::make_unique<T>(); };
        TypeBuilder<T> b(info);
        T::Reflect(b);
        return info;
    }
    static const TypeInfo* Find(const std::string& name);
    static std::unique_ptr<Component> Create(const std::string& name);
    // Calls a named handler of the first component of that type on the object.
    static bool CallHandler(SceneObject* obj, const std::string& type, const std::string& handler,
                            const std::string& arg = "");
    static bool CallHandler(Component* c, const std::string& handler, const std::string& arg = "");
    static std::vector<std::string> Names();

private:
    static TypeInfo& Slot(const std::string& name);
};

} // namespace tv
