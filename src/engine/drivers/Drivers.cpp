// The desktop drivers: an SDL2 window with an OpenGL context, the OpenGL renderer and SDL2_mixer sound.
// Engine systems get them through EngineSetup and never name them.
#include "engine/drivers/GLRenderBackend.h"
#include "engine/drivers/MixerAudioBackend.h"
#include "engine/drivers/SdlWindow.h"
#include "engine/platform/EngineSetup.h"

namespace engine
{
namespace
{
[[maybe_unused]] const bool windowDriver = EngineSetup::RegisterWindowDriver(
    [](std::string&) -> std::unique_ptr<Window> { return std::make_unique<SdlWindow>(); });
[[maybe_unused]] const bool renderDriver = EngineSetup::RegisterRenderDriver(
    [](std::string& error) -> std::unique_ptr<RenderBackend> { return CreateGLRenderBackend(error); });
[[maybe_unused]] const bool audioDriver = EngineSetup::RegisterAudioDriver(
    [](std::string& error) -> std::unique_ptr<AudioBackend> { return MixerAudioBackend::Open(error); });
} // namespace
} // namespace engine
