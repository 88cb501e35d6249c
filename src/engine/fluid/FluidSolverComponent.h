#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/fluid/FluidSolver.h"

namespace engine
{
/// A fluid solver in the scene; emitters join it. Its settings are read into the solver every frame.
class FluidSolverComponent : public Component
{
public:
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float damping = 0.0f;
    int subSteps = 3;
    int iterations = 2;
    int threads = 1;

    FluidSolverComponent();
    ~FluidSolverComponent() override;

    FluidSolver& solver() { return solver_; }

    void Deserialize(ComponentReader& reader) override;
    void OnDestroy() override;
    /// A disabled solver component keeps its particles still (the solver is switched off).
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class FluidSystem;
    void ApplySettings();
    FluidSolver solver_;
};
} // namespace engine
