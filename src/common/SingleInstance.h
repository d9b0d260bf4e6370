#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

// The single instance of T that `cache` holds, looked for again in the loaded scenes when the cache is empty
// or its component destroyed; null when the scenes hold none. Each caller says in its own words that it is
// missing.
template <class T>
T* FindSingleInstance(engine::Ref<T>& cache) {
    if (!cache || cache->isDestroyed()) cache = engine::RefTo(engine::World::Current().FindObjectOfType<T>());
    return cache.get();
}
