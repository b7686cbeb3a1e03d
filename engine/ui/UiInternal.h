#pragma once
// Shared between the files of the user-interface module; not for game code.
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace tv {
class Canvas;
class Selectable;
class LayoutGroup;
class ContentSizeFitter;
class LayoutElement;
class Text;
namespace ui {
std::vector<UiDrawnQuad>*& CaptureSink();
void TrackCanvas(Canvas* c);
void UntrackCanvas(Canvas* c);
void TrackSelectable(Selectable* s);
void UntrackSelectable(Selectable* s);
// Screen pixels per canvas unit of the canvas above an object (1 outside a canvas).
float CanvasScaleOf(const SceneObject* obj);

// The values a computation read, as bytes: recorded once, then taken again in the same order
// and compared, they tell whether the computation would still give the same answer. Fields
// written directly by game code and animations are caught this way without a setter.
class StateBytes {
public:
    void BeginRecord() {
        mBytes.clear();
        mChecking = false;
    }
    void BeginCheck() {
        mAt = 0;
        mSame = true;
        mChecking = true;
    }
    // After a check: whether every value was the same as recorded.
    bool Same() const { return mSame && mAt == mBytes.size(); }

    template <class T>
    void Put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        if (!mChecking) {
            mBytes.insert(mBytes.end(), p, p + sizeof(T));
            return;
        }
        if (!mSame) return;
        if (mAt + sizeof(T) > mBytes.size() || std::memcmp(mBytes.data() + mAt, p, sizeof(T)) != 0) mSame = false;
        mAt += sizeof(T);
    }
    void Put(const std::string& s) {
        Put(s.size());
        if (!mChecking) {
            mBytes.insert(mBytes.end(), s.begin(), s.end());
            return;
        }
        if (!mSame) return;
        if (mAt + s.size() > mBytes.size() || std::memcmp(mBytes.data() + mAt, s.data(), s.size()) != 0) mSame = false;
        mAt += s.size();
    }

private:
    std::vector<unsigned char> mBytes;
    size_t mAt = 0;
    bool mChecking = false;
    bool mSame = false;
};

// The layout of one canvas tree, redone only when something a layout reads or sets has changed
// since a layout of it that moved nothing.
class LayoutCache {
public:
    void Update(SceneObject* root);

private:
    void Collect(SceneObject* root);
    void Take(StateBytes& s) const;

    SceneObject* mRoot = nullptr;
    uint64_t mGeneration = 0;
    bool mSettled = false;
    bool mAlwaysDirty = false; // a kind of group whose settings are not known here
    std::vector<SceneObject*> mOrder;    // objects that lay something out, parents first
    std::vector<RectTransform*> mRects;  // rectangles that are read or set
    std::vector<LayoutElement*> mElements;
    std::vector<Text*> mTexts;
    std::vector<Image*> mImages;
    std::vector<LayoutGroup*> mGroups;
    std::vector<ContentSizeFitter*> mFitters;
    StateBytes mState;
};
} // namespace ui
} // namespace tv
