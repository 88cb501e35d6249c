#pragma once

#include "engine/core/Component.h"

/// The publisher SDK's pump, on the persistent object "KeloSDK": runs the SDK's frame once its start-up has
/// succeeded and forwards pause and resume.
class KeloSDKMonoBehavior : public engine::Component
{
public:
    void Update() override;
    /// The application was sent to the background (true) or came back (false); passed on even before the
    /// SDK has started.
    void OnApplicationPause(bool paused);
};
