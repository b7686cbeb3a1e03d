/*
 * Defines a component without fields, handlers or behaviour of its own.
 */
#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

class SimpleReciver : public tv::Component {
    TV_COMPONENT(SimpleReciver)
public:
    template <class B>
    static void Reflect(B&) {}
};
