#pragma once
// Shared between the render module's own files.
#include "engine/math/Math.h"

#include <algorithm>
#include <vector>

namespace tv::detail {

// Draw2D: additive blending for the following quads (lens flares), until End.
void Draw2DSetAdditive(bool additive);
// Frees Draw2D's GL objects (context closing).
void Draw2DShutdown();
// Counts draws of the 2-D overlays in the frame's stats.
void AddUiDrawCalls(int n);
// Frees the 3-D renderer's GL objects (context closing).
void RendererShutdown();
// Framebuffer size in pixels (the back buffer).
int FramebufferWidth();
int FramebufferHeight();

// Lists of enabled components, kept by the components themselves.
template <class T>
void ListAdd(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void ListRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace tv::detail
