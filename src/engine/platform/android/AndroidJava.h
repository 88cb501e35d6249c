#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
/// A Java object reached from native code: the class it belongs to and an id for telling objects apart.
struct JavaObject
{
    std::string className;
    std::string id;
};

/// What a Java call gave: the returned object (for calls that return one) or the failure text.
struct JavaCall
{
    std::optional<JavaObject> result;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Calls of static and instance methods of Android classes, and the engine's current activity. On the
/// desktop there is no Java: each call is logged and succeeds, returning a stand-in object of the class,
/// unless a test has told that method to fail.
class AndroidJava
{
public:
    AndroidJava() = delete;

    static JavaCall CallStatic(std::string_view className, std::string_view method,
                               const std::vector<JavaObject>& args = {});
    static JavaCall Call(const JavaObject& target, std::string_view method,
                         const std::vector<JavaObject>& args = {});
    /// The engine's Android player class's static "currentActivity".
    static JavaCall CurrentActivity();

    // Desktop controls for tests.
    /// Makes every later call of className.method fail with the given text.
    static void SetFailure(std::string_view className, std::string_view method, std::string_view error);
    static void ClearFailures();
    /// Every call made, as "Class.method(args)", in order.
    static const std::vector<std::string>& Calls();
    static void ClearCalls();

    static constexpr const char* PLAYER_CLASS = "com.sweetshop.engine.PlayerActivity";

private:
    static JavaCall Make(std::string_view className, std::string_view method,
                         const std::vector<JavaObject>& args, bool returnsObject);
};
} // namespace engine
