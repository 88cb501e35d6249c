/*
 * Runs the bake bar: Deserialize binds the bar, its marker and the two ends of travel, then the
 * level's zone texture is loaded by id and the marker is placed from a fraction of the bake.
 */
#include "desserts/CooktopSetting.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <string>

REGISTER_COMPONENT(CooktopSetting)

void CooktopSetting::Deserialize(engine::ComponentReader& r)
{
    r.Ref("bakeProgress", bakeProgress);
    r.Ref("bakeProgressTextureParemt", bakeProgressTextureParemt);
    r.Read("originX", originX);
    r.Read("endX", endX);
}

void CooktopSetting::InitBakeProgressTexture(int id)
{
    if (!bakeProgressTextureParemt)
    {
        engine::Log::Error("CooktopSetting on " + gameObject()->Path() + " has no progress bar");
        return;
    }
    std::string path = "SnapperBakeProgressTexture/" + std::to_string(id);
    auto texture = engine::Resources::Load<engine::Texture2D>(path);
    if (!texture)
    {
        // Logged by the load; the bar keeps the zones it had.
        return;
    }
    bakeProgressTextureParemt->material()->SetMainTexture(texture);
}

void CooktopSetting::SetCooktopProgress(float percent)
{
    if (!bakeProgress) return;
    float t = engine::Maths::Clamp01(percent);
    // The position is local and y and z are forced to 0, so the marker's parent has to lie on the
    // bar's axis. With originX 0 and endX 1, a percent of 0.25 gives x 0.25 and 1.4 gives 1.
    bakeProgress->transform()->SetLocalPosition({engine::Maths::Lerp(originX, endX, t), 0, 0});
}
