#pragma once

namespace engine
{
/// What a drawing backend keeps for an asset (a GL texture, buffers). The asset owns it so both go together.
class GpuResource
{
public:
    virtual ~GpuResource() = default;
};
} // namespace engine
