// Script lines of the headless runner.
#include "FuzzSupport.h"
#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Script script;
    if (Script::Parse(std::string(fuzz::Text(data, size)), "fuzz.jsonl", script)) return 0;
    // What the runner computes from an accepted script must stay inside an int of frames.
    double frames = (script.LastTime() + 1.0) * 30.0;
    if (!(frames >= 0 && frames < 2147483647.0)) __builtin_trap();
    return 0;
}
