#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

// The mesh of its object, drawn by a MeshRenderer and shaped into a MeshCollider.
class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter)
  public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<const Mesh> initial) : mesh(std::move(initial)) {}

    std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
