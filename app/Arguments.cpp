/*
 * Fills an Arguments value from argv in one left-to-right pass, then checks which options go
 * together once all are read, so their order on the command line does not matter. The first fault
 * ends the parse with its message and leaves the fields set so far as they are; an empty result
 * means success. Options not known here go to the handlers listed by LaunchOptions::Extras, which
 * also add their lines to the help text. ScreenshotFile turns one time gathered from --at into a
 * file name.
 */
#include "Arguments.h"

#include "Script.h"
#include "engine/platform/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace
{
// The whole string has to be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves p short of e and fails, as does a leading space or plus sign. The order of the
// tests matters, because a failed conversion leaves out untouched and callers pass it
// uninitialised; ec is therefore looked at before out is compared.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out)
{
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && !s.empty() && out >= lo && out <= hi;
}

// Takes the whole string or nothing, like ParseInt. from_chars accepts "nan", and out == out is
// false for that value alone, so it is refused here. Infinity gets through; the time and fraction
// options turn it down with their upper bounds.
bool ParseDouble(const std::string& s, double& out)
{
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && !s.empty() && out == out;
}
} // namespace

std::string Arguments::Usage()
{
    std::string u =
        "Usage: sweetshop [options]\n"
        "Sweet Shop: make frozen desserts to order.\n\n"
        "  --headless               run without a window (fixed 1/30 s frames, deterministic)\n"
        "  --save-dir DIR           save folder (default $XDG_DATA_HOME/sweetshop)\n"
        "  --resources DIR          authored resources folder\n"
        "  --game-data FILE         read the game data from FILE instead of the shipped resource\n"
        "  --seed N                 seed of the random generator (default 0 headless)\n"
        "  --pref KEY=TYPE:VALUE    write a preference before the first frame (TYPE int, float, string)\n"
        "  --scene NAME             open NAME after the boot start-up, in place of the level scene\n"
        "  --script FILE            JSON Lines of touches, button presses, drop-down picks and keys to feed\n"
        "  --frames N | --seconds S how long a headless run lasts\n"
        "  --dump FILE              write the run's record as JSON after the last frame\n"
        "  --autoplay N             play N levels with the built-in player\n"
        "  --autoplay-release F     the built-in player lets go of every timed hold at F (0 < F <= 1)\n"
        "                           of its timer; 1 holds to the end (default: the perfect window)\n"
        "  --screenshot FILE --at S write a PNG of the frame at S seconds and exit; --at 2,5.5,12\n"
        "                           writes one per time, FILE holding % for the time (shot-%.png)\n"
        "  --record FILE            window: write the touches, clicks and keys as a script to replay\n"
        "  --windowed WxH           window size (default fits the display)\n"
        "  --fullscreen             full-screen window\n"
        "  --verbose                also print the info lines of the log (warnings and errors always)\n"
        "  --fps                    window: show frames a second, draw calls, triangles and state changes\n"
        "  --count-pixels           window: also count the pixels each frame shades (slows the frames)\n"
        "  --now 'YYYY-MM-DD HH:MM:SS'  pin the date and time the game sees\n";
    for (const auto& extra : engine::LaunchOptions::Extras())
        u += "  " + extra.name + "  " + extra.help + "\n";
    u += "  --help, --version\n";
    return u;
}

std::optional<std::string> Arguments::Parse(int argc, char** argv, Arguments& a)
{
    // Moves the caller's i onto the value, so the main loop does not read it again as an option.
    // Whatever comes next is taken, even with leading dashes: "--scene --fps" sets the scene to
    // "--fps" and leaves fps off.
    auto value = [&](int& i, const char* opt) -> std::optional<std::string>
    {
        if (i + 1 >= argc) return std::nullopt;
        (void)opt;
        return std::string(argv[++i]);
    };
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        auto need = [&](const char* opt) -> std::optional<std::string>
        {
            auto v = value(i, opt);
            return v;
        };
        // Help and version only set a flag and the loop goes on, so a bad argument after them
        // still returns its message.
        if (arg == "--help" || arg == "-h")
            a.help = true;
        else if (arg == "--version")
            a.version = true;
        else if (arg == "--headless")
            a.headless = true;
        else if (arg == "--fullscreen")
            a.fullscreen = true;
        else if (arg == "--verbose")
            a.verbose = true;
        else if (arg == "--fps")
            a.fps = true;
        else if (arg == "--count-pixels")
            a.countPixels = true;
        else if (arg == "--save-dir" || arg == "--resources" || arg == "--game-data" || arg == "--scene" ||
                 arg == "--script" || arg == "--dump" || arg == "--screenshot" || arg == "--now" ||
                 arg == "--record")
        {
            auto v = need(arg.c_str());
            // An empty string in these fields stands for "not given", which the screenshot checks
            // after the loop rely on, so an empty value is refused.
            if (!v || v->empty()) return arg + " needs a value";
            if (arg == "--save-dir") a.saveDir = *v;
            if (arg == "--resources") a.resourcesDir = *v;
            if (arg == "--game-data") a.gameData = *v;
            if (arg == "--scene") a.scene = *v;
            if (arg == "--script") a.script = *v;
            if (arg == "--dump") a.dump = *v;
            if (arg == "--screenshot") a.screenshot = *v;
            if (arg == "--now") a.now = *v;
            if (arg == "--record") a.record = *v;
        }
        else if (arg == "--seed")
        {
            auto v = need("--seed");
            long long n;
            // Parsed as long long so the range is checked before the value is narrowed; the upper
            // limit is the largest 32-bit unsigned number.
            if (!v || !ParseInt(*v, 0, 4294967295LL, n))
                return "--seed needs a whole number from 0 to 4294967295";
            a.seed = static_cast<unsigned>(n);
        }
        else if (arg == "--frames")
        {
            auto v = need("--frames");
            long long n;
            if (!v || !ParseInt(*v, 0, 100000000LL, n))
                return "--frames needs a whole number of frames (0 or more)";
            // Zero frames is a valid request: the optional keeps it apart from the option not
            // being given. The limit of 100000000 fits an int.
            a.frames = static_cast<int>(n);
        }
        else if (arg == "--autoplay")
        {
            auto v = need("--autoplay");
            long long n;
            if (!v || !ParseInt(*v, 1, 100000LL, n)) return "--autoplay needs a number of levels (1 or more)";
            a.autoplay = static_cast<int>(n);
        }
        else if (arg == "--autoplay-release")
        {
            auto v = need("--autoplay-release");
            double d;
            if (!v || !ParseDouble(*v, d) || d <= 0 || d > 1)
                return "--autoplay-release needs a fraction of the timer over 0 and at most 1, for example "
                       "0.75";
            a.autoplayRelease = static_cast<float>(d);
        }
        else if (arg == "--seconds")
        {
            auto v = need(arg.c_str());
            double d;
            // The same limit holds for script times. At 30 frames a second it comes to 300000000
            // frames, well under the int maximum of 2147483647.
            if (!v || !ParseDouble(*v, d) || !(d >= 0) || d > kMaxRunSeconds)
                return arg + " needs a number of seconds from 0 to 10000000";
            a.seconds = d;
        }
        else if (arg == "--at")
        {
            auto v = need(arg.c_str());
            if (!v) return "--at needs seconds (0 or more), or a list such as 2,5.5,12";
            // A second --at replaces the list of the first instead of adding to it.
            a.screenshotAt.clear();
            // For "2,5.5,12" the commas are at 1 and 5, so the items start at 0, 2 and 6, and the
            // last one finds no comma and ends the loop. After a trailing comma from equals the
            // length, which substr accepts and answers with an empty string; ParseDouble then
            // refuses it, as it does the gap in "2,,5".
            for (size_t from = 0;;)
            {
                size_t comma = v->find(',', from);
                std::string item =
                    v->substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                double d;
                if (!ParseDouble(item, d) || !(d >= 0) || d > kMaxRunSeconds)
                    return "--at " + *v + ": '" + item + "' is not a number of seconds from 0 to 10000000";
                a.screenshotAt.push_back(d);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            // unique drops only equal neighbours, so the sort has to come first: 5,2,5 becomes
            // 2,5,5 and then 2,5.
            std::sort(a.screenshotAt.begin(), a.screenshotAt.end());
            a.screenshotAt.erase(std::unique(a.screenshotAt.begin(), a.screenshotAt.end()),
                                 a.screenshotAt.end());
        }
        else if (arg == "--windowed")
        {
            auto v = need("--windowed");
            long long w, h;
            // "750x1334" splits at index 3 into 750 and 1334; a second x stays in the height part
            // and makes it fail. With no value x is npos, and the test of v comes first so that v
            // is not read. The minimum of 64 leaves a width of 0 free to mean "no --windowed".
            size_t x = v ? v->find('x') : std::string::npos;
            if (!v || x == std::string::npos || !ParseInt(v->substr(0, x), 64, 16384, w) ||
                !ParseInt(v->substr(x + 1), 64, 16384, h))
                return "--windowed needs a size WxH, for example 750x1334";
            a.windowWidth = static_cast<int>(w);
            a.windowHeight = static_cast<int>(h);
        }
        else if (arg == "--pref")
        {
            auto v = need("--pref");
            if (!v) return "--pref needs KEY=TYPE:VALUE";
            size_t eq = v->find('=');
            // The colon is looked for after the equals sign, so the key may hold colons and the
            // value may hold either character: "a:b=string:x:y=z" gives key a:b, type string,
            // value x:y=z.
            size_t colon = eq == std::string::npos ? std::string::npos : v->find(':', eq + 1);
            if (eq == std::string::npos || eq == 0 || colon == std::string::npos)
                return "--pref " + *v + ": expected KEY=TYPE:VALUE (TYPE int, float or string)";
            Pref p{v->substr(0, eq), v->substr(eq + 1, colon - eq - 1), v->substr(colon + 1)};
            long long n;
            double d;
            // The number is parsed only to check it; the preference keeps its text. An empty value
            // is accepted for string and fails for int and float.
            if (p.type == "int")
            {
                if (!ParseInt(p.value, -2147483648LL, 2147483647LL, n))
                    return "--pref " + *v + ": " + p.value + " is not a 32-bit integer";
            }
            else if (p.type == "float")
            {
                if (!ParseDouble(p.value, d)) return "--pref " + *v + ": " + p.value + " is not a number";
            }
            else if (p.type != "string")
                return "--pref " + *v + ": unknown type " + p.type + " (int, float or string)";
            a.prefs.push_back(std::move(p));
        }
        else
        {
            bool handled = false;
            // The search does not stop at a match, so entries sharing a name would each take their
            // own values from argv, one set after the other.
            for (auto& extra : engine::LaunchOptions::Extras())
            {
                if (extra.name != arg) continue;
                std::vector<std::string> args;
                for (int k = 0; k < extra.argCount; ++k)
                {
                    // Tested before each value is taken, so argv is not read past argc when the
                    // line ends early.
                    if (i + 1 >= argc) return arg + " needs " + std::to_string(extra.argCount) + " value(s)";
                    args.emplace_back(argv[++i]);
                }
                // The handler has the last word on its values: a message from it ends the parse
                // like a fault found here.
                if (auto err = extra.handle(args)) return *err;
                handled = true;
            }
            if (!handled) return "unknown option " + arg + " (see --help)";
        }
    }
    // These test whether the options were given, not their values, so "--frames 0 --seconds 0" is
    // refused too.
    if (a.frames && a.seconds) return "--frames and --seconds cannot be used together";
    if (!a.screenshot.empty() && a.screenshotAt.empty()) return "--screenshot needs --at SECONDS";
    if (!a.screenshotAt.empty() && a.screenshot.empty()) return "--at goes with --screenshot FILE";
    // Without % every time would give the same file name. Duplicates are gone by now, so "--at
    // 2,2" counts as one time and needs no %.
    if (a.screenshotAt.size() > 1 && a.screenshot.find('%') == std::string::npos)
        return "--screenshot " + a.screenshot + ": several --at times need % in the file name for the time";
    if (a.autoplayRelease && !a.autoplay) return "--autoplay-release goes with --autoplay N";
    if (a.fullscreen && a.windowWidth) return "--fullscreen and --windowed cannot be used together";
    return std::nullopt;
}

// Replaces every % in the pattern, so "shot-%.png" at 5.5 gives "shot-5.5.png"; a pattern without
// one comes back unchanged.
std::string Arguments::ScreenshotFile(const std::string& pattern, double seconds)
{
    char text[32];
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // double. It adds no terminating zero, hence the string built from the two pointers.
    auto [end, ec] = std::to_chars(text, text + sizeof text, seconds);
    std::string shown = ec == std::errc() ? std::string(text, end) : std::to_string(seconds);
    std::string out;
    for (char c : pattern)
        out += c == '%' ? shown : std::string(1, c);
    return out;
}
