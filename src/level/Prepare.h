#pragma once

#include "engine/core/Component.h"

#include <optional>

/// The boot scene's start-up: the once-per-install and once-per-start book-keeping, the SDKs, the default
/// language, the first reports, then the level scene.
class Prepare : public engine::Component
{
public:
    void Start() override;

    /// Stores the moment of this start in "first_login_time" unless the key exists.
    void FirstLoginMark();
    /// Stores the moment of this start in "login_time".
    void LoginMark();
    /// Writes "Language" when it is empty: "en" on an English device, "cn" on any other.
    void DetectDefaultLanguage();

    /// The name the boot scene is registered under.
    static constexpr const char* BOOT_SCENE = "Boot";

private:
    /// The moment of this start, read once so that both login marks of a first start agree.
    long long Moment();

    std::optional<long long> moment_;
};
