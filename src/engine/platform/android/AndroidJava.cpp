/*
 * Stands in for calls into Java by writing each one to a list and the log and answering with a
 * made-up object or a preset error. All entry points go through Make, which shares one
 * process-wide state with the methods that set failures and read the calls.
 */
#include "engine/platform/android/AndroidJava.h"

#include "engine/core/Log.h"

#include <map>

namespace engine
{
namespace
{
struct JavaState
{
    std::map<std::string, std::string, std::less<>> failures; // "Class.method" -> error
    std::vector<std::string> calls;
};

JavaState& State()
{
    static JavaState state;
    return state;
}
} // namespace

// The call is recorded before failures are looked up, so failed calls are listed too. Arguments
// appear by class name only, as in "A.run(B, C)".
JavaCall AndroidJava::Make(std::string_view className, std::string_view method,
                           const std::vector<JavaObject>& args, bool returnsObject)
{
    std::string line = std::string(className) + "." + std::string(method) + "(";
    for (size_t i = 0; i < args.size(); ++i)
        line += (i ? ", " : "") + args[i].className;
    line += ")";
    State().calls.push_back(line);
    Log::Info("Android call (desktop): " + line);
    JavaCall call;
    auto it = State().failures.find(std::string(className) + "." + std::string(method));
    if (it != State().failures.end())
    {
        call.error = it->second;
        return call;
    }
    // The object carries the class and method that produced it, so a later Call on it is recorded
    // under that class.
    if (returnsObject) call.result = JavaObject{std::string(className), std::string(method)};
    return call;
}

JavaCall AndroidJava::CallStatic(std::string_view className, std::string_view method,
                                 const std::vector<JavaObject>& args)
{
    return Make(className, method, args, true);
}

// Failures are matched by the target's class name, and success returns no object.
JavaCall AndroidJava::Call(const JavaObject& target, std::string_view method,
                           const std::vector<JavaObject>& args)
{
    return Make(target.className, method, args, false);
}

JavaCall AndroidJava::CurrentActivity()
{
    return Make(PLAYER_CLASS, "currentActivity", {}, true);
}

// Stays in force for each matching call until ClearFailures; setting it again replaces the error.
void AndroidJava::SetFailure(std::string_view className, std::string_view method, std::string_view error)
{
    State().failures[std::string(className) + "." + std::string(method)] = std::string(error);
}

void AndroidJava::ClearFailures()
{
    State().failures.clear();
}

// Refers to the live list, so later calls appear in it and ClearCalls empties it; copy it to keep
// a snapshot.
const std::vector<std::string>& AndroidJava::Calls()
{
    return State().calls;
}

void AndroidJava::ClearCalls()
{
    State().calls.clear();
}
} // namespace engine
