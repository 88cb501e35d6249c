#pragma once

#include <map>
#include <string>

namespace engine
{
/// Key-value extras of an ad SDK request ("Scenario" of a show, the size of a banner).
using AdExtras = std::map<std::string, std::string>;
} // namespace engine
