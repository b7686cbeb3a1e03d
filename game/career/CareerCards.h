#pragma once
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

// Small helpers shared by the cards of the career pages.
namespace career_cards {

template <class T>
T* ChildComponent(tv::SceneObject* root, const char* path) {
    tv::SceneObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

// The price groups are the parents of the price texts.
inline void ShowGroup(tv::Text* text, bool shown) {
    if (text && text->gameObject()->parent()) text->gameObject()->parent()->SetActive(shown);
}

inline void SetText(tv::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

inline void SetShown(tv::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

inline void SetColor(tv::Image* image, const tv::Color& color) {
    if (image) image->color = color;
}

} // namespace career_cards
