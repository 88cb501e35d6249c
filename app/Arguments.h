#pragma once

#include <optional>
#include <string>
#include <vector>

/// The command line of the game, checked in full before anything is opened or written.
struct Arguments
{
    struct Pref
    {
        std::string key;
        std::string type; // int, float, string
        std::string value;
    };

    bool headless = false;
    bool help = false;
    bool version = false;
    std::string saveDir;
    std::string resourcesDir;
    std::string gameData;
    std::optional<unsigned> seed;
    std::vector<Pref> prefs;
    std::string scene;
    std::string script;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string dump;
    std::string screenshot;
    std::vector<double> screenshotAt; // ascending, each once
    std::string record;
    int windowWidth = 0, windowHeight = 0;
    bool fullscreen = false;
    bool verbose = false;
    bool fps = false;         // the frame statistics on screen
    bool countPixels = false; // and the pixels each frame shades, in the overlay and the dump
    std::optional<int> autoplay;
    std::optional<float> autoplayRelease;
    std::string now;

    /// Parses argv; on a bad argument returns the one-line message to print.
    static std::optional<std::string> Parse(int argc, char** argv, Arguments& out);
    static std::string Usage();
    /// The screenshot file for a time: FILE with '%' replaced by the seconds, written shortest (2, 5.5).
    static std::string ScreenshotFile(const std::string& pattern, double seconds);
};
