/*
 * Routes touches and the mouse to interface elements, lays out and draws the root canvases, and
 * answers where elements lie on screen. Its state lives in one static world. Each frame, Update
 * drops ended touches, lays out, turns input into pointer calls and then refreshes the controls;
 * Draw lays out again before painting. One tree walk serves both painting and hit testing, so both
 * see the same nodes and clips. Hit results are cached until the scene generation, the canvas
 * order or a value the walk read changes. Handlers may start or end pointers, so the pointer code
 * works from copies or looks its entry up again after calling them.
 */
#include "engine/anim/AnimProperties.h"
#include "engine/assets/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiInternal.h"

#include <algorithm>
#include <map>

namespace tv {

bool UiSystem::readInput = true;
// Compared with the straight distance from the press point, not the path travelled: a move from
// (100,100) to (106,108) is exactly 10 away and starts the drag.
float UiSystem::dragThreshold = 10.0f;

namespace {

// What one pointer id is doing. The press and drag objects are chosen at the press and can differ.
// The pressed list holds the controls whose press count was raised, so each raise can be matched
// by one lowering.
struct Pointer {
    Vec2 pos{0.0f};
    Vec2 pressPos{0.0f};
    bool down = false;
    bool dragging = false;
    // Set at the press and cleared when a drag on a different object takes the pointer over.
    bool eligibleForClick = false;
    Ref<SceneObject> press;
    Ref<SceneObject> drag;
    std::vector<Ref<Selectable>> pressed;
};

struct ScreenClip {
    bool on = false;
    Vec2 min{0.0f}, max{0.0f}; // screen pixels, bottom-left origin
    // Edges count as inside, and a clip that is off lets every point through.
    bool Contains(const Vec2& p) const { return !on || (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y); }
};

struct Entry {
    Graphic* graphic;
    UiNode node;
    float alpha;
    // What the groups above and on the object allow; the graphic's own raycastTarget is a separate
    // condition, tested in Hits.
    bool raycast;
    ScreenClip clip;
};

// The root canvases in drawing order, kept while the trees and their sort orders stay.
struct CanvasOrder {
    uint64_t generation = 0;
    // Compared with UiWorld::tracking, so a canvas that comes or goes makes the list stale even if
    // the generation stays.
    uint64_t tracking = 0;
    std::vector<Canvas*> list;
    // The values the list was sorted by, index for index with it, to notice a sortOrder written
    // directly.
    std::vector<int> sortOrders;
};

// The raycast targets of every canvas, topmost first, with what the walk that found them read:
// good while the trees stay (the scene's generation) and those values stay.
struct HitCache {
    bool valid = false;
    uint64_t generation = 0;
    std::vector<Canvas*> canvases;
    std::vector<Entry> targets;
    std::vector<SceneObject*> nodes; // below a canvas: their rectangles and transforms place what is under them
    std::vector<RectTransform*> rects;
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<ScrollRect*> scrolls;
    // Bytes written by TakeHitState right after the walk and compared with the present values on
    // later calls.
    ui::StateBytes state;
    struct Query {
        Vec2 pos;
        SceneObject* hit;
    };
    std::vector<Query> queries; // the last answers, for the points asked again
};

struct UiWorld {
    Vec2 screen{1280.0f, 720.0f};
    std::vector<Ref<Canvas>> canvases;
    uint64_t tracking = 0; // changes as canvases come and go
    std::vector<Ref<Selectable>> selectables;
    std::map<int, Pointer> pointers;
    CanvasOrder order;
    HitCache hits;
    std::vector<ui::LayoutCache> layouts; // one a root canvas, in drawing order
    // Scratch space for RefreshSelectables, cleared on each run and kept to reuse its storage. The
    // pointers are only compared, never followed.
    std::vector<Selectable*> hovered;
};

UiWorld& U() {
    // Built on the first call, so tracking functions can be called at any time without depending
    // on the order of static initialization.
    static UiWorld w;
    return w;
}

// ---------------------------------------------------------------- tree walk

struct WalkState {
    // Handed down by value, so what one subtree changes does not reach its siblings.
    float alpha = 1.0f;
    bool raycast = true;
    ScreenClip clip;
};

// Scroll views it asked go to `asked`, when given.
bool ClipsChildren(const SceneObject* o, std::vector<ScrollRect*>* asked) {
    if (auto* m = o->GetComponent<RectMask>(); m && m->enabled()) return true;
    // An object clips as the viewport of a scroll view on itself or on its direct parent; a
    // viewport nested deeper is not found here.
    auto viewportOf = [&](const SceneObject* holder) {
        auto* s = holder->GetComponent<ScrollRect>();
        if (!s || !s->enabled()) return false;
        // Noted before the comparison, so a view that points elsewhere now is still watched and
        // the hit cache notices when its viewport changes.
        if (asked) asked->push_back(s);
        return s->ViewportObject() == o;
    };
    return viewportOf(o) || (o->parent() && viewportOf(o->parent()));
}

// Depth-first walk in which a parent comes before its children and siblings go in index order, so
// whatever comes later lies on top. It paints, collects entries or records what it read, depending
// on which members are set.
struct Walker {
    std::vector<Entry>* entries = nullptr;
    HitCache* record = nullptr; // what the walk reads, for the hit cache
    bool draw = false;
    float canvasScale = 1.0f;
    int screenH = 0;

    size_t targets = 0; // graphics met that take the pointer

    // The order matters: groups come first so they affect graphics on their own object, and the
    // clip is set after those graphics, so a viewport's own image is not cut by the clip it
    // creates.
    void Visit(SceneObject* o, const UiNode& node, WalkState st, bool root = false) {
        const size_t nodesBefore = record ? record->nodes.size() : 0;
        const size_t rectsBefore = record ? record->rects.size() : 0;
        const size_t targetsBefore = targets;
        // The canvas object itself is left out because its node comes from RootNode; TakeHitState
        // compares the canvas settings instead.
        if (record && !root) {
            record->nodes.push_back(o);
            if (auto* rt = o->GetComponent<RectTransform>()) record->rects.push_back(rt);
        }
        // Alpha multiplies down the tree: 0.5 above and 0.4 here gives 0.2. With
        // ignoreParentGroups the result is 0.4, and raycast blocking starts afresh as well, so a
        // group can take the pointer again under one that does not.
        o->ForEachComponentOf<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->enabled()) return;
            if (record) record->groups.push_back(g);
            if (g->ignoreParentGroups) {
                st.alpha = g->alpha;
                st.raycast = g->blocksRaycasts;
            } else {
                st.alpha *= g->alpha;
                st.raycast = st.raycast && g->blocksRaycasts;
            }
        });
        o->ForEachComponentOf<Graphic>([&](Graphic* g) {
            if (!g->enabled()) return;
            if (record) record->graphics.push_back(g);
            if (draw) {
                UiDrawContext ctx;
                ctx.node = node;
                ctx.alpha = st.alpha;
                ctx.canvasScale = canvasScale;
                ctx.screenHeight = screenH;
                g->Draw(ctx);
            }
            if (st.raycast && g->raycastTarget) ++targets;
            // Graphics that do not take the pointer are collected too; Hits does the filtering.
            if (entries) entries->push_back({g, node, st.alpha, st.raycast, st.clip});
        });
        bool pushed = false;
        if (ClipsChildren(o, record ? &record->scrolls : nullptr)) {
            // The clip is the upright box around the four corners on screen, so a turned viewport
            // clips to its bounds and not to its slanted edges.
            Vec2 mn(1e30f), mx(-1e30f);
            const Vec2 k[4] = {node.rect.min, {node.rect.min.x, node.rect.max.y}, node.rect.max, {node.rect.max.x, node.rect.min.y}};
            for (const Vec2& c : k) {
                const Vec2 s = node.toScreen.Apply(c);
                mn = glm::min(mn, s);
                mx = glm::max(mx, s);
            }
            // Nested clips intersect. The outer max keeps the size from going negative: 0..100
            // against 150..200 gives min 150 and max 150, an empty span.
            if (st.clip.on) {
                mn = glm::max(mn, st.clip.min);
                mx = glm::max(mn, glm::min(mx, st.clip.max));
            }
            st.clip = {true, mn, mx};
            if (draw) {
                // Draw2D wants the top edge measured from the top of the screen: with a height of
                // 720, a clip from y 100 to 300 starts at 420 and is 200 high.
                Draw2D::PushClip({mn.x, static_cast<float>(screenH) - mx.y}, mx - mn);
                pushed = true;
            }
        }
        for (size_t i = 0; i < o->childCount(); ++i) {
            SceneObject* ch = o->GetChild(i);
            // Checking activeSelf is enough, since the walk starts at an active canvas and comes
            // down through active parents only.
            if (!ch || ch->IsDestroyed() || !ch->activeSelf()) continue;
            Visit(ch, ui::ChildNode(node, ch), st);
        }
        if (pushed) Draw2D::PopClip();
        // Where a tree without targets lies does not matter to the pointer (until one of its
        // graphics or groups, which are kept, starts taking it).
        if (record && targets == targetsBefore) {
            // Everything below this object was appended after the noted sizes, so cutting back to
            // them drops the whole subtree.
            record->nodes.resize(nodesBefore);
            record->rects.resize(rectsBefore);
        }
    }
};

// The path of sibling indices from the root down. Compared element by element it gives scene
// order, with a parent ahead of its children. The second child of the first child of the third
// root has the key 2, 0, 1.
std::vector<int> OrderKey(const SceneObject* o) {
    std::vector<int> key;
    for (const SceneObject* p = o; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
    const SceneObject* root = o;
    while (root->parent()) root = root->parent();
    const auto roots = SceneManager::AllRoots();
    int r = 0;
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == root) r = static_cast<int>(i);
    // The root's entry was pushed last. It is replaced by the root's place among all roots before
    // the key is turned round.
    key.back() = r;
    std::reverse(key.begin(), key.end());
    return key;
}

// Root canvases that draw, lowest sort order first, then in scene order.
const std::vector<Canvas*>& SortedCanvases() {
    auto& w = U();
    CanvasOrder& o = w.order;
    const uint64_t generation = SceneManager::Generation();
    bool fresh = o.generation == generation && o.tracking == w.tracking;
    // The stored pointers are followed only once both counters match; otherwise a canvas in the
    // list might be gone. A sortOrder can change without moving either counter, hence the
    // comparison by value.
    for (size_t i = 0; fresh && i < o.list.size(); ++i) fresh = o.list[i]->sortOrder == o.sortOrders[i];
    if (fresh) return o.list;
    // Empties have to go first, as the loop below uses each reference without a check.
    std::erase_if(w.canvases, [](const Ref<Canvas>& r) { return !r; });
    std::vector<std::pair<std::pair<int, std::vector<int>>, Canvas*>> keyed;
    for (auto& r : w.canvases) {
        Canvas* c = r.get();
        if (!c->isActiveAndEnabled() || !c->IsRootCanvas()) continue;
        keyed.push_back({{c->sortOrder, OrderKey(c->gameObject())}, c});
    }
    // Compares the sort order first and the scene path second, so canvases with equal sort orders
    // keep a stable order from one rebuild to the next.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    o.list.clear();
    o.sortOrders.clear();
    for (auto& k : keyed) {
        o.list.push_back(k.second);
        o.sortOrders.push_back(k.second->sortOrder);
    }
    o.generation = generation;
    o.tracking = w.tracking;
    // A reference to the shared list, which the next call that finds it stale rewrites. Callers
    // that do other work while looping take a copy.
    return o.list;
}

void WalkCanvas(Canvas* c, Walker& w) {
    w.canvasScale = c->ScaleFactor();
    w.screenH = static_cast<int>(U().screen.y);
    // Starts from a fresh state, so groups and masks on objects above the canvas have no effect on
    // it.
    w.Visit(c->gameObject(), c->RootNode(), WalkState{}, true);
}

// ---------------------------------------------------------------- hit cache

void TakeHitState(const HitCache& h, ui::StateBytes& s) {
    // Recording and checking both go through here, which keeps the order of values identical.
    // Whatever the walk's hit result depends on has to be listed here or covered by the
    // generation, or old targets stay in use. Group alpha is left out because it does not decide
    // hits.
    s.Put(U().screen);
    for (const Canvas* c : h.canvases) {
        s.Put(c->referenceResolution), s.Put(c->match), s.Put(c->constantScale), s.Put(c->expand);
        s.Put(c->scaleFactor);
    }
    for (const SceneObject* o : h.nodes) {
        const Transform& t = o->transform();
        const Quat& q = t.localRotation;
        // Bytes are compared, so 0 turning into -0 counts as a change; the cost is one extra walk.
        const float placed[6] = {q.x, q.y, q.z, q.w, t.localScale.x, t.localScale.y};
        s.Put(placed);
    }
    for (const RectTransform* r : h.rects) {
        const Vec2 rect[5] = {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta};
        s.Put(rect);
    }
    for (const Graphic* g : h.graphics) s.Put(g->raycastTarget);
    for (const CanvasGroup* g : h.groups) s.Put(g->blocksRaycasts), s.Put(g->ignoreParentGroups);
    for (const ScrollRect* r : h.scrolls) s.Put(r->ViewportObject());
}

// The raycast targets as the interface stands now: walked again only when something the walk
// read has changed.
HitCache& Hits() {
    HitCache& h = U().hits;
    const std::vector<Canvas*>& canvases = SortedCanvases();
    const uint64_t generation = SceneManager::Generation();
    // The generation is tested before the recorded objects are read, because the cache holds plain
    // pointers to them.
    if (h.valid && h.generation == generation && h.canvases == canvases) {
        h.state.BeginCheck();
        TakeHitState(h, h.state);
        if (h.state.Same()) return h;
    }
    h.canvases = canvases;
    h.targets.clear(), h.nodes.clear(), h.rects.clear(), h.graphics.clear(), h.groups.clear(), h.scrolls.clear();
    // Remembered answers belong to the old targets and have to go with them.
    h.queries.clear();
    std::vector<Entry> entries;
    // Canvases and their entries are both taken from last to first, so the first match in a search
    // is the topmost. If canvas A draws A1 and A2 and canvas B then draws B1, the targets are B1,
    // A2, A1.
    for (auto it = h.canvases.rbegin(); it != h.canvases.rend(); ++it) {
        entries.clear();
        Walker w;
        w.entries = &entries;
        w.record = &h;
        WalkCanvas(*it, w);
        for (auto e = entries.rbegin(); e != entries.rend(); ++e)
            if (e->raycast && e->graphic->raycastTarget) h.targets.push_back(*e);
    }
    // Recorded only after every canvas was walked, since TakeHitState goes through the lists the
    // walk fills.
    h.state.BeginRecord();
    TakeHitState(h, h.state);
    h.generation = generation;
    h.valid = true;
    return h;
}

// ---------------------------------------------------------------- event delivery

template <class Pred>
SceneObject* FindHandlerObject(SceneObject* hit, Pred wants) {
    // Climbs from the hit object to the nearest one with a willing, enabled handler, so a hit on a
    // label inside a button reaches the button. A null hit gives null.
    for (SceneObject* o = hit; o; o = o->parent())
        for (auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = ComponentCast<UiEventHandler>(c.get()); h && wants(*h)) return o;
        }
    return nullptr;
}

// Calls fn on every willing handler of one object. References are gathered first because a handler
// may add or remove components, which would upset a loop over the live list. Each is checked again
// before its call, as an earlier handler may have destroyed or disabled it.
template <class Pred, class Fn>
void Send(SceneObject* o, Pred wants, Fn fn) {
    if (!o) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components())
        if (auto* h = ComponentCast<UiEventHandler>(c.get()); h && c->isActiveAndEnabled() && wants(*h))
            targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*ComponentCast<UiEventHandler>(c));
    }
}

// The same predicate picks the object in FindHandlerObject and the components in Send, so an
// object found with one has a handler to receive the event.
const auto kPress = [](const UiEventHandler& h) { return h.HandlesPress(); };
const auto kDrag = [](const UiEventHandler& h) { return h.HandlesDrag(); };
const auto kScroll = [](const UiEventHandler& h) { return h.HandlesScroll(); };

PointerEventData EventFor(int id, const Pointer& p, const Vec2& delta) {
    PointerEventData e;
    e.pointerId = id;
    // Takes the stored position, so the pointer has to be moved before the event is built.
    e.position = p.pos;
    e.pressPosition = p.pressPos;
    e.delta = delta;
    return e;
}

// Undoes the AddPress(1) calls of PointerDown. Clearing the list keeps a second call from lowering
// a count twice.
void ReleasePressed(Pointer& p) {
    for (auto& s : p.pressed)
        if (Selectable* sel = s.get()) sel->AddPress(-1);
    p.pressed.clear();
}

// Ends a press in a fixed order: last move, pointer up, press counts lowered, click, end of drag.
// Without allowClick the click is left out, but the up and end-drag events still go out.
void EndPointer(int id, const Vec2& pos, bool allowClick) {
    auto& pointers = U().pointers;
    auto it = pointers.find(id);
    if (it == pointers.end() || !it->second.down) return;
    // Delivers the last stretch first, so a drag reaches the point of release.
    if (pos != it->second.pos) UiSystem::PointerMove(id, pos);
    // Handlers called by the move may have removed the entry, so the old iterator cannot be used.
    it = pointers.find(id);
    if (it == pointers.end()) return;
    Pointer p = it->second; // handlers may start or end pointers
    // Cleared before any handler runs, so one that ends this same pointer finds it already up and
    // does not start a second round.
    it->second.down = false;
    it->second.dragging = false;
    it->second.press.Reset();
    it->second.drag.Reset();
    it->second.pressed.clear();
    const PointerEventData e = EventFor(id, p, Vec2(0.0f));
    SceneObject* press = p.press.get();
    // Looked up before OnPointerUp, which may move or hide things. The pointer is only compared
    // afterwards, not followed.
    SceneObject* upHandler = allowClick ? FindHandlerObject(UiSystem::Raycast(pos), kPress) : nullptr;
    if (press) Send(press, kPress, [&](UiEventHandler& h) { h.OnPointerUp(e); });
    ReleasePressed(p);
    // A click needs the release to lead to the same handler object as the press: pressing a
    // button's label and releasing on its edge still clicks. p.press is asked again because
    // OnPointerUp may have destroyed the object.
    if (press && allowClick && p.eligibleForClick && p.press && upHandler == press)
        Send(press, kPress, [&](UiEventHandler& h) { h.OnPointerClick(e); });
    if (p.dragging) Send(p.drag.get(), kDrag, [&](UiEventHandler& h) { h.OnEndDrag(e); });
}

void RefreshSelectables() {
    auto& w = U();
    std::erase_if(w.selectables, [](const Ref<Selectable>& r) { return !r; });
    std::vector<Selectable*>& hovered = w.hovered;
    hovered.clear();
    for (auto& [id, p] : w.pointers) {
        // The mouse hovers without a button held; a finger hovers only while it touches.
        if (id != UiSystem::kMousePointer && !p.down) continue;
        // Controls on every ancestor of the hit object count as hovered, not just the nearest one.
        for (SceneObject* o = UiSystem::Raycast(p.pos); o; o = o->parent())
            o->ForEachComponentOf<Selectable>([&](Selectable* s) { hovered.push_back(s); });
    }
    // A copy, so controls that register or leave during Refresh do not disturb the loop.
    const auto list = w.selectables;
    for (auto& r : list) {
        Selectable* s = r.get();
        if (!s) continue;
        s->SetHovered(std::find(hovered.begin(), hovered.end(), s) != hovered.end());
        s->Refresh();
    }
}

// ---------------------------------------------------------------- animatable properties

template <class T>
T* Find(SceneObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

void RegisterProperty(std::initializer_list<const char*> names, AnimProperty p) {
    for (const char* n : names) AnimProperties::Register(n, p);
}

// Builds accessors from a member pointer. Both answer false when the object lacks the component.
// Setting writes the field directly, and the caches notice by comparing values.
template <class T>
AnimProperty Vec2Prop(Vec2 T::*member) {
    AnimProperty p;
    p.size = 2;
    p.get = [member](SceneObject* o, float* out) {
        T* t = Find<T>(o);
        if (!t) return false;
        out[0] = (t->*member).x, out[1] = (t->*member).y;
        return true;
    };
    p.set = [member](SceneObject* o, const float* in) {
        T* t = Find<T>(o);
        if (!t) return false;
        t->*member = Vec2(in[0], in[1]);
        return true;
    };
    return p;
}

template <class T>
AnimProperty ColorProp() {
    AnimProperty p;
    p.size = 4;
    p.get = [](SceneObject* o, float* out) {
        T* t = Find<T>(o);
        if (!t) return false;
        out[0] = t->color.r, out[1] = t->color.g, out[2] = t->color.b, out[3] = t->color.a;
        return true;
    };
    p.set = [](SceneObject* o, const float* in) {
        T* t = Find<T>(o);
        if (!t) return false;
        t->color = Color(in[0], in[1], in[2], in[3]);
        return true;
    };
    return p;
}

template <class T>
AnimProperty FloatProp(float T::*member) {
    AnimProperty p;
    p.size = 1;
    p.get = [member](SceneObject* o, float* out) {
        T* t = Find<T>(o);
        if (!t) return false;
        out[0] = t->*member;
        return true;
    };
    p.set = [member](SceneObject* o, const float* in) {
        T* t = Find<T>(o);
        if (!t) return false;
        t->*member = in[0];
        return true;
    };
    return p;
}

// Reads the fields of a "rect" object into the RectTransform, adding one if needed. An unknown key
// or a bad value is reported and the remaining keys are still read; only a value that is no
// object, or an unregistered type, gives false.
bool ReadRectKey(SceneObject* obj, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) return false;
    RectTransform* rt = obj->GetComponent<RectTransform>();
    if (!rt) rt = obj->AddComponent<RectTransform>();
    const TypeInfo* info = Types::Find(RectTransform::kTypeName);
    if (!info) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "comment") continue;
        const FieldInfo* f = info->FindField(it.key());
        if (!f) {
            ctx.Error(obj->name, "unknown rect key " + it.key());
            continue;
        }
        if (!f->read(rt, *it, ctx)) ctx.Error(obj->name, "bad value for rect." + it.key() + ": " + it->dump());
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- tracking

namespace ui {
void TrackCanvas(Canvas* c) {
    // Tracking a canvas twice does nothing and leaves the sorted order valid.
    for (auto& r : U().canvases)
        if (r.get() == c) return;
    U().canvases.emplace_back(c);
    ++U().tracking;
}
void UntrackCanvas(Canvas* c) {
    // Clears out empty references as well. The counter moves even if the canvas was not listed,
    // which costs one more sort at worst.
    std::erase_if(U().canvases, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
    ++U().tracking;
}
void TrackSelectable(Selectable* s) {
    // No counter here, unlike for canvases: the list is read afresh at each refresh and nothing is
    // cached from it.
    for (auto& r : U().selectables)
        if (r.get() == s) return;
    U().selectables.emplace_back(s);
}
void UntrackSelectable(Selectable* s) {
    std::erase_if(U().selectables, [s](const Ref<Selectable>& r) { return !r || r.get() == s; });
}
float CanvasScaleOf(const SceneObject* obj) {
    Canvas* c = RootCanvasOf(obj);
    return c ? c->ScaleFactor() : 1.0f;
}
} // namespace ui

// ---------------------------------------------------------------- UiSystem

void UiSystem::SetScreenSize(int width, int height) {
    // Neither side goes below 1, so a size of 0 by 0 is stored as 1 by 1.
    U().screen = Vec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
}

Vec2 UiSystem::ScreenSize() { return U().screen; }

void UiSystem::Reset() { U().pointers.clear(); }

void UiSystem::RebuildLayouts() {
    // A copy, so the loop keeps its list even if the shared order is rebuilt meanwhile.
    const std::vector<Canvas*> canvases = SortedCanvases();
    auto& layouts = U().layouts;
    layouts.resize(canvases.size());
    for (size_t i = 0; i < canvases.size(); ++i) layouts[i].Update(canvases[i]->gameObject());
}

void UiSystem::Update() {
    auto& ptrs = U().pointers;
    // Touches that ended last frame are gone now.
    for (auto it = ptrs.begin(); it != ptrs.end();) {
        // An ended touch stays until the next Update, so questions about its finger id can still
        // be answered in the frame it ended. The mouse entry is never dropped here.
        if (it->first != kMousePointer && !it->second.down) it = ptrs.erase(it);
        else ++it;
    }
    // Before the input, so presses are tested against the present layout.
    RebuildLayouts();
    if (readInput) {
        const int n = Input::touchCount();
        // While any touch exists the mouse is not read at all.
        if (n > 0) {
            for (int i = 0; i < n; ++i) {
                const Touch t = Input::GetTouch(i);
                switch (t.phase) {
                case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary: PointerMove(t.fingerId, t.position); break;
                case TouchPhase::Ended: PointerUp(t.fingerId, t.position); break;
                case TouchPhase::Canceled: PointerCancel(t.fingerId); break;
                }
            }
        } else {
            const Vec2 m = Input::mousePosition();
            // Moved first so the press starts from the present position. Down comes before up, so
            // a press and release within one frame still make a click.
            PointerMove(kMousePointer, m);
            if (Input::GetMouseButtonDown(0)) PointerDown(kMousePointer, m);
            if (Input::GetMouseButtonUp(0)) PointerUp(kMousePointer, m);
            const Vec2 wheel = Input::mouseScrollDelta();
            if (wheel != Vec2(0.0f)) Scroll(m, wheel);
        }
    }
    // After the events, so the controls show what this frame's input did.
    RefreshSelectables();
}

void UiSystem::Draw(int width, int height) {
    // Comes before the layout because the size may differ from the one Update worked with.
    SetScreenSize(width, height);
    RebuildLayouts();
    RefreshSelectables();
    Draw2D::Begin(width, height);
    const std::vector<Canvas*> canvases = SortedCanvases();
    for (Canvas* c : canvases) {
        Walker w;
        // Neither entries nor record is set, so painting leaves the hit cache alone.
        w.draw = true;
        WalkCanvas(c, w);
    }
    Draw2D::End();
}

SceneObject* UiSystem::Raycast(const Vec2& screen) {
    // Hits forgets the remembered queries whenever something changed, so an answer found below is
    // still valid, a remembered miss included.
    HitCache& h = Hits();
    for (const HitCache::Query& q : h.queries)
        if (q.pos == screen) return q.hit;
    SceneObject* hit = nullptr;
    for (const Entry& e : h.targets) {
        if (!e.clip.Contains(screen)) continue;
        // The clip is tested in screen pixels but the rectangle in the element's own space, so
        // turned elements are hit exactly. A transform without an inverse gives nothing and cannot
        // be hit.
        auto local = e.node.toScreen.Inverse(screen);
        if (local && e.node.rect.Contains(*local)) {
            hit = e.graphic->gameObject();
            break;
        }
    }
    // Keeps eight answers; a ninth point pushes out the oldest.
    if (h.queries.size() >= 8) h.queries.erase(h.queries.begin());
    h.queries.push_back({screen, hit});
    return hit;
}

SceneObject* UiSystem::PressedObject(int pointerId) {
    auto it = U().pointers.find(pointerId);
    return it == U().pointers.end() ? nullptr : it->second.press.get();
}

bool UiSystem::IsPointerOverUI(int pointerId) {
    // Reads the mouse directly, so the answer does not wait for Update to store the position;
    // other pointers use their stored one.
    if (pointerId == kMousePointer && readInput) return Raycast(Input::mousePosition()) != nullptr;
    auto it = U().pointers.find(pointerId);
    if (it == U().pointers.end()) return false;
    return Raycast(it->second.pos) != nullptr;
}

void UiSystem::PointerDown(int id, const Vec2& pos) {
    {
        auto it = U().pointers.find(id);
        // A second press without a release ends the first one without a click, which keeps the
        // press counts balanced.
        if (it != U().pointers.end() && it->second.down) EndPointer(id, it->second.pos, false);
    }
    Pointer& p = U().pointers[id];
    p.pos = pos;
    p.pressPos = pos;
    p.down = true;
    p.dragging = false;
    p.eligibleForClick = true;
    SceneObject* hit = Raycast(pos);
    // Press and drag are resolved separately: on a button inside a scroll view, the button can
    // take the press and the view the drag.
    SceneObject* press = FindHandlerObject(hit, kPress);
    SceneObject* drag = FindHandlerObject(hit, kDrag);
    p.press.Reset(press);
    p.drag.Reset(drag);
    p.pressed.clear();
    if (press)
        for (auto* s : press->GetComponents<Selectable>()) {
            // Raised before OnPointerDown goes out, so handlers already find the control pressed.
            s->AddPress(1);
            p.pressed.emplace_back(s);
        }
    const PointerEventData e = EventFor(id, p, Vec2(0.0f));
    if (press) Send(press, kPress, [&](UiEventHandler& h) { h.OnPointerDown(e); });
}

void UiSystem::PointerMove(int id, const Vec2& pos) {
    // Creates the entry for an id not seen before, so the mouse can hover without ever having
    // pressed.
    Pointer& p = U().pointers[id];
    const Vec2 delta = pos - p.pos;
    p.pos = pos;
    if (!p.down || delta == Vec2(0.0f)) return;
    // An own reference, since handlers may reset the one in the pointer's entry.
    const Ref<SceneObject> dragRef = p.drag;
    SceneObject* drag = dragRef.get();
    if (!drag) return;
    const PointerEventData e = EventFor(id, p, delta);
    if (!p.dragging) {
        bool threshold = false;
        // One handler that wants the threshold is enough to apply it to all on the object.
        Send(drag, kDrag, [&](UiEventHandler& h) { threshold = threshold || h.UsesDragThreshold(); });
        // Moves held back here are not made up for later: with a threshold of 10, two moves of 6
        // in one direction begin the drag on the second, with a delta of 6 and not 12.
        if (threshold && glm::length(pos - p.pressPos) < dragThreshold) return;
        // The drag takes the pointer: a press on another object is released without a click.
        SceneObject* press = p.press.get();
        if (press && press != drag) {
            Send(press, kPress, [&](UiEventHandler& h) { h.OnPointerUp(e); });
            auto it = U().pointers.find(id);
            if (it == U().pointers.end()) return;
            ReleasePressed(it->second);
            it->second.press.Reset();
            it->second.eligibleForClick = false;
        }
        auto it = U().pointers.find(id);
        if (it == U().pointers.end()) return;
        // Set before OnBeginDrag, so a handler that ends the pointer there still gets its
        // OnEndDrag.
        it->second.dragging = true;
        Send(dragRef.get(), kDrag, [&](UiEventHandler& h) { h.OnBeginDrag(e); });
    }
    Send(dragRef.get(), kDrag, [&](UiEventHandler& h) { h.OnDrag(e); });
}

void UiSystem::PointerUp(int id, const Vec2& pos) {
    auto it = U().pointers.find(id);
    if (it == U().pointers.end() || !it->second.down) {
        // A release without a press only stores the position; for a touch, the next Update removes
        // the entry.
        U().pointers[id].pos = pos;
        return;
    }
    EndPointer(id, pos, true);
}

void UiSystem::PointerCancel(int id) {
    auto it = U().pointers.find(id);
    if (it == U().pointers.end() || !it->second.down) return;
    // Passes the stored position, so no further move is sent before the end.
    EndPointer(id, it->second.pos, false);
}

void UiSystem::Scroll(const Vec2& position, const Vec2& delta) {
    // The wheel goes to the nearest ancestor that handles scrolling, so it passes through a button
    // that does not. No pointer entry is touched.
    SceneObject* target = FindHandlerObject(Raycast(position), kScroll);
    PointerEventData e;
    e.pointerId = kMousePointer;
    e.position = position;
    e.scrollDelta = delta;
    Send(target, kScroll, [&](UiEventHandler& h) { h.OnScroll(e); });
}

std::optional<std::string> UiSystem::TextOf(SceneObject* obj) {
    if (!obj) return std::nullopt;
    if (auto* t = obj->GetComponent<Text>()) return t->text;
    if (auto* t = obj->GetComponent<TextMesh>()) return t->text();
    return std::nullopt;
}

std::optional<Vec2> UiSystem::ScreenCenterOf(SceneObject* obj) {
    if (!obj) return std::nullopt;
    Canvas* c = ui::RootCanvasOf(obj);
    if (!c) return std::nullopt;
    // Lays the canvas out first, so the centre is right even just after a change; ScreenRectOf
    // uses the last layout instead.
    LayoutRebuilder::Rebuild(c->gameObject());
    auto n = ui::NodeOf(obj);
    if (!n) return std::nullopt;
    return n->toScreen.Apply(n->rect.center());
}

std::optional<UiRect> UiSystem::ScreenRectOf(SceneObject* obj) {
    if (!obj || !obj->GetComponent<RectTransform>()) return std::nullopt;
    auto n = ui::NodeOf(obj);
    if (!n) return std::nullopt;
    const Vec2 c[4] = {n->toScreen.Apply(n->rect.min), n->toScreen.Apply({n->rect.min.x, n->rect.max.y}),
                       n->toScreen.Apply(n->rect.max), n->toScreen.Apply({n->rect.max.x, n->rect.min.y})};
    // Starts from a corner rather than zero, which would stretch the box to the origin. A square
    // of side 100 turned by 45 degrees gives bounds about 141 wide.
    UiRect r{c[0], c[0]};
    for (const Vec2& p : c) r.min = glm::min(r.min, p), r.max = glm::max(r.max, p);
    return r;
}

// Only the pointer is kept, so the caller's vector has to live until the capture is switched off.
void UiSystem::CaptureDraw(std::vector<UiDrawnQuad>* sink) { ui::CaptureSink() = sink; }

// ---------------------------------------------------------------- registration

void RegisterUiTypes() {
    // ReadRectKey looks this type up by name and fails if it is not registered.
    Types::Add<RectTransform>();
    Types::Add<Canvas>();
    Types::Add<CanvasGroup>();
    Types::Add<RectMask>();
    Types::Add<Image>();
    Types::Add<Text>();
    Types::Add<Button>();
    Types::Add<Toggle>();
    Types::Add<Slider>();
    Types::Add<EventTrigger>();
    Types::Add<ScrollRect>();
    Types::Add<LayoutElement>();
    Types::Add<HorizontalLayoutGroup>();
    Types::Add<VerticalLayoutGroup>();
    Types::Add<GridLayoutGroup>();
    Types::Add<ContentSizeFitter>();
    Types::Add<TextMesh>();
    SceneLoader::RegisterObjectKey("rect", &ReadRectKey);

    RegisterProperty({"anchoredPosition", "RectTransform.anchoredPosition"}, Vec2Prop(&RectTransform::anchoredPosition));
    RegisterProperty({"sizeDelta", "RectTransform.sizeDelta"}, Vec2Prop(&RectTransform::sizeDelta));
    // The bare name finds any Graphic; the qualified names below ask for one type, which tells
    // them apart on an object that has both.
    RegisterProperty({"color"}, ColorProp<Graphic>());
    RegisterProperty({"Image.color"}, ColorProp<Image>());
    RegisterProperty({"Text.color"}, ColorProp<Text>());
    RegisterProperty({"alpha", "CanvasGroup.alpha"}, FloatProp(&CanvasGroup::alpha));
    RegisterProperty({"fillAmount", "Image.fillAmount"}, FloatProp(&Image::fillAmount));
}

} // namespace tv
