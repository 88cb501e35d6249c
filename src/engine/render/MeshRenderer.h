#pragma once

#include "engine/render/Renderer.h"

namespace engine
{
class MeshFilter;

/// Draws its object's MeshFilter mesh, sub-mesh i with material i.
class MeshRenderer : public Renderer
{
public:
    MeshFilter* filter() const;
    Bounds bounds() const override;
};
} // namespace engine
