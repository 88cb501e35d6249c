#pragma once
// The taiyaki's stages: the pan carried to the cooktop, baking while the finger is held and cooling
// while it is lifted, the judgement of the bake, the baked cake with its surface and cut-face pictures,
// and the slice and presentation of its halves.
//
// Driver operations that forward here: InitStages (the bake window from snapperBakeMouldLimits, the
// cooktop's progress texture, the filling jar as bottle), InsertWood, FreezeStart, Freezing, FreezingUp,
// BeforeFreezingClick and FreezingClick (the bake), ReduceSnapperBakeTime (the cooling), SliceSnapperBake
// and ShowSnapperBake. The mould and taste choice and the pour are shared with the popsicle and still run
// in the driver.

#include "level/DessertStages.h"

#include <memory>
#include <string>

namespace engine
{
class GameObject;
class Texture2D;
} // namespace engine

class MouldController;

class TaiyakiStages : public DessertStages
{
public:
    using DessertStages::DessertStages;

    void InitStages() override;

    // The bake.
    void FreezeStart() override;
    void Freezing() override;
    void FreezingUp() override;
    void BeforeFreezingClick() override;
    void FreezingClick() override;
    void ReduceSnapperBakeTime() override;

    // The cake.
    void CreateSnapperBake();
    void SliceSnapperBake() override;
    void ShowSnapperBake(const std::shared_ptr<engine::Texture2D>& tasteInTexture) override;
    engine::GameObject* GetSnapperBakeParent() const;

    /// The bake ratio: seconds of heat over the bake time (1 when the bake time is not positive).
    float Ratio() const;
    /// Whether the pan's shaking part is running (the finger heats).
    bool IsShaking() const;

    // What the stages did, for the run's record.
    int degree = -1;
    bool isFireStrong = false;
    float cooktopProgress = 0;
    std::string regionMapPath;
    std::shared_ptr<engine::Texture2D> cutFaceTexture;
    float sliceClipLength = -1;
    engine::GameObject* halvesParent = nullptr;

protected:
    /// The pan goes onto the cooktop in place of the stick.
    engine::Routine InsertWoodSequence() override;

private:
    bool isBakeJudged = false;

    static MouldController* Pan();
    void SetCooktopProgress(float ratio);
    static void StopShake();
    static void StopFire();
};
