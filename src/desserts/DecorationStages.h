#pragma once

#include "data/Enums.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"

#include <array>
#include <vector>

class GameData;
struct LevelData;

namespace engine
{
class Component;
class GameObject;
} // namespace engine

/// The end of every sundae and cone level: the container and the decoration picked from three each, and
/// the decoration placed with the timing bar, on the cup's rim (sundae) or along the cone's line (cone).
/// Both desserts' stages hold one of these; the level state they share comes through Driver.
class DecorationStages
{
public:
    /// What these steps need from the level driver.
    class Driver
    {
    public:
        virtual ~Driver() = default;
        /// Routines and delayed calls start on it, so a reload ends them.
        virtual engine::Component& Host() = 0;
        virtual TargetFood Food() const = 0;
        virtual const LevelData* Level() const = 0;
        virtual const GameData* Data() const = 0;
        virtual GamePhase Phase() const = 0;
        virtual void SetPhase(GamePhase phase) = 0;
        /// Counts a choice press for the ad plan.
        virtual void CountPressForAds() = 0;
        /// Front good, perfect, back good and end back good marks of the placement bar.
        virtual std::array<float, 4> Limits() const = 0;
        /// The rating text for a placement inside the good range.
        virtual void ShowCelebration(float value) = 0;
        /// Whether the result view is already up (the placement hint is then left hidden).
        virtual bool IsResultShown() const = 0;
        /// The cone's topping step after its decoration (levels of materialType 1).
        virtual void StartToppings() = 0;
        /// The camera home, the dessert carried to the guest and the level's exit.
        virtual void HandOver(engine::GameObject* food) = 0;
    };

    /// The objects the steps work on: the sundae cup or the cone holder and its marker points.
    struct Cup
    {
        engine::GameObject* root = nullptr;
        engine::GameObject* spoonPos = nullptr;
        engine::GameObject* starFx = nullptr;
        engine::GameObject* showFx = nullptr;
        engine::GameObject* body = nullptr;
        engine::GameObject* targetLine = nullptr; // the cone's line the decoration follows
    };

    DecorationStages(Driver& driver, Cup cup) : driver(driver), cup(cup) {}

    engine::GameObject* curMcGlass = nullptr;
    engine::GameObject* curMcSpoon = nullptr;
    bool isChoosenGlass = false;
    bool isChoosenSpoon = false;

    void ChooseGlassButtonOnClick(int glassType);
    engine::Routine ShowGlassInvoke(int modelType);
    void ChooseSpoonButtonOnClick(int spoonType);
    engine::Routine ShowSpoonInvoke(int spoonType);
    /// The tap in McLocateSpoon: stops the bar and places the decoration where the arrow stands.
    void LocateSpoon();
    /// The tap's judgement and placement for a bar position.
    void LocateSpoonAt(float percent);
    engine::Routine MoveToDesignPoint(float percent);
    /// Starts the decoration's move to the rim point of percent; false when nothing is placed.
    bool GetCupMouthPos(float percent);
    bool GetConeIceCreamPos(float percent);
    bool GetPercentInterval(const std::vector<engine::Vector3>& theHightYPoss, float percent);
    /// Authoring aid: a decoration on every back-half rim point, to judge a cup's rim by eye.
    void CreateAllSpoon();

    /// The sundae cup's rim points (mesh-local, largest x first); empty (logged) without a rim mesh.
    std::vector<engine::Vector3> CupRimPoints() const;

private:
    Driver& driver;
    Cup cup;

    bool IsCone() const { return driver.Food() == TargetFood::ConeIceCream; }
};
