#pragma once
#include "engine/ui/Graphic.h"

// An image drawn nine-sliced by its sprite's border: the panels' and buttons' skin. (A content
// object cannot pick the kind of a plain Image: its "type" key names the component.)
class SlicedImage : public tv::Image {
    TV_COMPONENT(SlicedImage)
public:
    template <class B>
    static void Reflect(B& b) {
        Image::Reflect(b);
    }
    SlicedImage() { type = Type::Sliced; }
};
