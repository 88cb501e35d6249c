/*
 * Shared base for the interface tests: it starts a fresh engine for each test and offers helpers
 * that place images and play pointer input frame by frame. SetUp() resets the log and screen size,
 * which are static and would otherwise carry over from an earlier test, then creates the engine,
 * installs input and the interface on it, and only then builds the canvas.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>
#include <memory>

/// A headless engine with input and the interface system, and a screen canvas at the reference size.
class UiFixture : public ::testing::Test
{
protected:
    // Held by pointer so that the engine is created in SetUp(), after the screen size is set, and
    // dropped in TearDown().
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* canvas = nullptr;

    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Screen::width = 750;
        engine::Screen::height = 1334;
        engine = std::make_unique<engine::Engine>();
        engine::InputSystem::Install(*engine);
        engine::UISystem::Install(*engine);
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine.reset(); }

    /// An image under parent with its rectangle centred at (x, y) pixels from the canvas's bottom-left.
    engine::Image* Box(const char* name, float x, float y, float w, float h,
                       engine::GameObject* parent = nullptr)
    {
        engine::GameObject* go = engine::GameObject::Create(name, (parent ? parent : canvas)->transform());
        auto* rt = engine::RectTransform::Ensure(go);
        // With both anchors in the parent's bottom-left corner, the position is an offset from
        // that corner; under another parent it matches the canvas only if the two corners
        // coincide.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return go->AddComponent<engine::Image>();
    }
    void Frame() { engine->Step(1.0f / 30.0f); }
    void Tap(engine::Vector2 p)
    {
        // Press and release each get their own frame; with both set before one step, only the
        // released state would be left to see. The pointer stays at p afterwards.
        engine::Input::SetPointer(p);
        engine::Input::SetButton(0, true);
        Frame();
        engine::Input::SetButton(0, false);
        Frame();
    }
};
