#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
/// The headless run's final record. The runner writes scene, frame, time, prefs and log; modules add
/// their own keys (phase, reports, texts, ...) by registering a section.
class Dump
{
public:
    using Section = std::function<nlohmann::json()>;
    static bool Register(std::string key, Section section)
    {
        for (auto& [k, s] : Sections())
            if (k == key)
            {
                s = std::move(section);
                return true;
            }
        Sections().emplace_back(std::move(key), std::move(section));
        return true;
    }
    static const std::vector<std::pair<std::string, Section>>& All() { return Sections(); }

private:
    static std::vector<std::pair<std::string, Section>>& Sections()
    {
        static std::vector<std::pair<std::string, Section>> sections;
        return sections;
    }
};
} // namespace engine
