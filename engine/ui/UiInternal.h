#pragma once
// Shared between the files of the user-interface module; not for game code.
#include "engine/ui/Graphic.h"

#include <vector>

namespace tv {
class Canvas;
class Selectable;
namespace ui {
std::vector<UiDrawnQuad>*& CaptureSink();
void TrackCanvas(Canvas* c);
void UntrackCanvas(Canvas* c);
void TrackSelectable(Selectable* s);
void UntrackSelectable(Selectable* s);
// Screen pixels per canvas unit of the canvas above an object (1 outside a canvas).
float CanvasScaleOf(const SceneObject* obj);
} // namespace ui
} // namespace tv
