/*
 * Shows render statistics in a small panel and refreshes them while the game runs. Install builds
 * a canvas with the counter on its root, a dark backing under it and a label inside the backing,
 * then hands the label to the counter and keeps the whole tree across scene loads. From then on
 * LateUpdate rewrites the label from what RenderSystem last recorded.
 */
#include "FpsOverlay.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdio>

namespace sweetshop
{
namespace
{
using namespace engine;

class FpsCounter : public Component
{
public:
    Text* label = nullptr;

    // The count goes up before the other tests, so frames 1, 9, 17 and so on are the ones that
    // write, whether or not the label was ready earlier.
    void LateUpdate() override
    {
        // A few times a second is readable and keeps the counter's own text layout out of most frames.
        if (++frames_ % 8 != 1 || !label || !RenderSystem::instance) return;
        const RenderStats& stats = RenderSystem::instance->stats();
        // With no frame recorded there is no last frame to describe, so the label keeps its text.
        if (stats.frames() == 0) return;
        const FrameStats& f = stats.last();
        char line[160];
        int n = std::snprintf(line, sizeof line, "%.1f fps  %d draws  %lld tris  %d states",
                              stats.recentFramesPerSecond(), f.drawCalls, static_cast<long long>(f.triangles),
                              f.stateChanges);
        // snprintf returns the length it wanted to write, so n below the buffer size means the
        // first line fitted whole. line + n is then its terminating zero, which the second line
        // overwrites.
        if (f.hasPixels() && n > 0 && n < static_cast<int>(sizeof line))
            std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "\n%.2f Mpx shaded",
                          static_cast<double>(f.totalPixels()) / 1e6);
        label->text = line;
    }

private:
    unsigned frames_ = 0;
};
} // namespace

void FpsOverlay::Install()
{
    GameObject* root = GameObject::Create("FpsOverlay");
    root->AddComponent<Canvas>()->sortingOrder = 32001; // over the pause too
    auto* counter = root->AddComponent<FpsCounter>();
    GameObject* back = GameObject::Create("Back", root->transform());
    RectTransform* rt = RectTransform::Ensure(back);
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({520, 64});
    rt->SetAnchoredPosition({8, -8});
    auto* shade = back->AddComponent<Image>();
    shade->color = Color(0, 0, 0, 0.55f);
    shade->raycastTarget = false;
    GameObject* text = GameObject::Create("Text", back->transform());
    RectTransform* trt = RectTransform::Ensure(text);
    trt->SetAnchors({0, 0}, {1, 1});
    trt->SetSizeDelta({-12, -8});
    trt->SetAnchoredPosition({0, 0});
    auto* label = text->AddComponent<Text>();
    label->SetFont("Font/DejaVuSans-Bold");
    label->fontSize = 22;
    label->alignment = TextAnchor::UpperLeft;
    label->color = Color(1.0f, 1.0f, 0.6f, 1.0f);
    label->raycastTarget = false;
    counter->label = label;
    GameObject::KeepAcrossLoads(root);
}
} // namespace sweetshop
