/*
 * Drives the freezing slider by turning timings into image fill amounts. OnInit checks the marks,
 * resets the running value and lays out the bars; SetTimeValue then moves the running bar. Absent
 * images are skipped.
 */
#include "popsicle/MouldSliderController.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

#include <sstream>

REGISTER_COMPONENT(MouldSliderController)

void MouldSliderController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("timeTiao", timeTiao);
    r.Ref("frontgoodTiao", frontgoodTiao);
    r.Ref("perfectTiao", perfectTiao);
    r.Ref("backgoodTiao", backgoodTiao);
    r.Ref("perfectImage", perfectImage);
}

bool MouldSliderController::OnInit(float front, float perfect, float back)
{
    // The marks must not decrease from front to back; equal neighbours pass. The check precedes
    // every write, so a rejected set changes nothing.
    if (perfect < front || back < perfect)
    {
        std::ostringstream m;
        m << "结尾值大于初始值，请检查参数  frontGoodValue:" << front << "    perfectValue: " << perfect
          << "    backGoodValue" << back;
        engine::Log::Error(m.str());
        return false;
    }
    SetTimeValue(0);
    // Each bar covers what lies beyond its mark: a front mark of 0.6 gives a fill of 0.4.
    if (frontgoodTiao) frontgoodTiao->SetFillAmount(1 - front);
    if (perfectTiao) perfectTiao->SetFillAmount(1 - perfect);
    if (backgoodTiao) backgoodTiao->SetFillAmount(1 - back);
    // The picture is centred between the perfect and back marks: 0.6 and 0.8 average 0.7, so x is
    // 0.2 * 410 = 82.
    if (perfectImage)
        perfectImage->transform()->SetLocalPosition({((perfect + back) / 2 - 0.5f) * 410.0f, 56, 0});
    return true;
}

void MouldSliderController::IncreaseScale()
{
    if (perfectImage) engine::Tween::Scale(perfectImage->transform(), 1.2f, 0.25f);
}

void MouldSliderController::SetTimeValue(float timeValue)
{
    // Stored even without a bar image, so TimeValue still reports it.
    scrollbarValue = timeValue;
    if (timeTiao) timeTiao->SetFillAmount(timeValue);
}
