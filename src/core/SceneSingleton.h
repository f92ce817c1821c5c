#pragma once

#include "core/ComponentSingleton.h"

// A component singleton that keeps its registration when destroyed; the weak
// handle reads as absent afterwards, so a later fetch still looks again.
template <class T> class SceneSingleton : public ComponentSingleton<T> {};
