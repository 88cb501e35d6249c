// Key names are SDL's: the window reports keys by them, so scripts and game code use the same.
#include "engine/input/Input.h"

#include <SDL.h>

namespace engine
{
std::string Input::KeyName(const std::string& name)
{
    // Looking names up needs no SDL start-up; a name SDL does not know comes back as SDLK_UNKNOWN.
    SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (name.empty() || code == SDLK_UNKNOWN) return {};
    return SDL_GetKeyName(code);
}
} // namespace engine
