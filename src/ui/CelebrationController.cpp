/*
 * Shows a title for a timed mould opening or a poured amount, then animates its own transform with
 * a tween sequence. Both entry points load the title pictures if needed, grade the value, and go
 * through the same helpers for the picture, the perfect effect and the sound. The timing grade
 * takes its marks from the current LevelDriver, while the pour grade uses fixed bands and also
 * builds a percentage out of digit pictures.
 */
#include "ui/CelebrationController.h"

#include "audio/AudioManager.h"
#include "data/G.h"
#include "data/L.h"
#include "data/SavedProgress.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "level/LevelDriver.h"
#include "taiyaki/BakeJudge.h"

#include <string>

REGISTER_COMPONENT(CelebrationController)

using engine::Random;
using engine::Tween;
using engine::Vector3;

void CelebrationController::Deserialize(engine::ComponentReader& r)
{
    r.Ref("NumberParent", NumberParent);
    r.Ref("celebrateImg", celebrateImg);
}

void CelebrationController::Awake()
{
    LoadTitles();
}

void CelebrationController::LoadTitles()
{
    // A loaded goodImage stands for all four pictures, so repeated calls cost nothing; a language
    // changed later is not picked up by this object.
    if (goodImage) return;
    std::string language = SavedProgress::GetString(G::LANG, L::DefaultCode());
    if (language.empty()) language = "en";
    goodImage = engine::Sprite::LoadOrPlaceholder("UISprites/title_good_" + language);
    greatImage = engine::Sprite::LoadOrPlaceholder("UISprites/title_great_" + language);
    perfectImage = engine::Sprite::LoadOrPlaceholder("UISprites/title_perfect_" + language);
    failImage = engine::Sprite::LoadOrPlaceholder("UISprites/title_oops_" + language);
}

void CelebrationController::SetTitle(const std::shared_ptr<engine::Sprite>& sprite)
{
    // The title stays clear until it is graded.
    if (!celebrateImg) return;
    celebrateImg->sprite = sprite;
    celebrateImg->color.a = 1.0f;
}

void CelebrationController::RestartPerfectFx(bool isPerfect)
{
    LevelDriver* gm = LevelDriver::Current();
    if (!gm || !gm->perfectFx) return;
    // Switching it off and on again replays the effect from its start.
    gm->perfectFx->SetActive(false);
    if (isPerfect) gm->perfectFx->SetActive(true);
}

void CelebrationController::PlayPerfectSound()
{
    if (AudioManager* audio = AudioManager::instance) audio->PlaySfx(audio->perfectUISfx, 0, 1);
}

void CelebrationController::CreatCelebrationValueImage(float value)
{
    LoadTitles(); // made under a hidden HUD it has not woken yet
    LevelDriver* gm = LevelDriver::Current();
    if (!gm)
    {
        engine::Log::Error("A timing title was asked for outside a level");
        return;
    }
    bool isTaiyaki = gm->IsMakeSnapperBake();
    // Once a title has been shown, isFirst is set, and a taiyaki value past the fail mark then
    // brings up no further title.
    if (isFirst && isTaiyaki && value > gm->openMouldFailValue) return;
    isFirst = true;

    enum class Grade
    {
        Good,
        Perfect,
        Oops
    } grade;
    if (gm->openMouldFrontGoodValue <= value && value < gm->openMouldPerfectValue)
        grade = Grade::Good;
    else if (!isTaiyaki)
        grade = value <= gm->openMouldBackGoodValue ? Grade::Perfect : Grade::Good;
    else
    {
        // The title follows the bake degree: with a fail mark of 1 a cake held to the end is just right.
        BakeJudge::Title title = BakeJudge::CelebrationTitle(
            value, gm->openMouldFrontGoodValue, gm->openMouldPerfectValue, gm->openMouldFailValue);
        grade = title == BakeJudge::Title::Perfect ? Grade::Perfect
                : title == BakeJudge::Title::Good  ? Grade::Good
                                                   : Grade::Oops;
    }
    // The taiyaki section of the dump reports this word as its title.
    lastTitle = grade == Grade::Perfect ? "perfect" : grade == Grade::Good ? "good" : "oops";

    bool isPerfect = grade == Grade::Perfect;
    if (isPerfect)
    {
        PlayPerfectSound();
        // A perfect grade hides the title picture and leaves the show to the effect and the sound;
        // SetTitle below still fills in its sprite.
        if (celebrateImg) celebrateImg->gameObject()->SetActive(false);
    }
    RestartPerfectFx(isPerfect);
    SetTitle(isPerfect ? perfectImage : grade == Grade::Oops ? failImage : goodImage);

    engine::Transform* t = transform();
    t->SetLocalScale(Vector3::zero());
    t->SetLocalPosition({0, static_cast<float>(Random::Range(150, 250)), 0});
    float rise = static_cast<float>(Random::Range(50, 100));
    engine::TweenHandle seq = Tween::Sequence();
    seq.Append(Tween::Scale(t, 1.0f, 0.5f));
    // The height is read after the random placing, so the rise starts from there: 200 with a rise
    // of 60 ends at 260. The whole sequence takes 0.5 + 0.8 + 0.5 = 1.8 seconds and leaves the
    // scale at zero.
    seq.Join(Tween::LocalMoveY(t, t->localPosition().y + rise, 0.5f));
    seq.AppendInterval(0.8f);
    seq.Append(Tween::Scale(t, 0.0f, 0.5f));
    seq.SetTarget(gameObject());
}

int CelebrationController::ShownPourNumber(int value)
{
    // Both 85 and 86 count as a full hit and show 100. Elsewhere a larger value shows a smaller
    // number: 87 gives 98, 94 gives 91 and 80 gives 105.
    return value == 85 || value == 86 ? 100 : 185 - value;
}

void CelebrationController::CreatPictureByValue(int value)
{
    LoadTitles();
    bool isPerfect = value == 85 || value == 86;
    RestartPerfectFx(isPerfect);
    int shown = ShownPourNumber(value);
    // The bands are 85 and 86 for perfect, 87 to 94 for great, and good for the rest. The digit
    // folder below has to use the same limits, or the number's style would not match the title.
    SetTitle(isPerfect ? perfectImage : value >= 87 && value <= 94 ? greatImage : goodImage);

    if (isPerfect)
    {
        PlayPerfectSound();
        if (celebrateImg) celebrateImg->gameObject()->SetActive(false);
    }
    else
    {
        std::string folder = value < 85 || value > 94 ? "good-number/" : "great-number/";
        std::string digits = std::to_string(shown);
        std::vector<std::string> names;
        for (char c : digits)
            if (c >= '0' && c <= '9') names.emplace_back(1, c);
        // The names are instantiated in reading order, the percent sign last. A value of 90 shows
        // 95, so it asks for 9, 5 and percent from the great-number folder.
        names.emplace_back("percent");
        for (const std::string& name : names)
        {
            engine::Transform* parent = NumberParent ? NumberParent->transform() : transform();
            engine::GameObject* digit = engine::Prefab::Instantiate("SpritePrefab/numberPrefab", parent);
            if (!digit) break; // the missing template is logged once per try
            auto* image = digit->GetComponent<engine::Image>();
            if (!image) image = digit->GetComponentInChildren<engine::Image>(true);
            if (image)
                image->SetSprite(std::string("SpritePrefab/").append(folder).append(name));
            else
                engine::Log::Error("SpritePrefab/numberPrefab has no picture to show a digit in");
        }
    }

    engine::Transform* t = transform();
    t->SetLocalScale({0.3f, 0.3f, 0.3f});
    t->SetLocalPosition({0, static_cast<float>(Random::Range(150, 250)), 0});
    float rise = static_cast<float>(Random::Range(50, 100));
    engine::GameObject* self = gameObject();
    engine::TweenHandle seq = Tween::Sequence();
    seq.Append(Tween::Scale(t, 1.0f, 0.2f));
    seq.Join(Tween::LocalMoveY(t, t->localPosition().y + rise, 0.3f));
    seq.AppendInterval(0.15f);
    seq.Append(Tween::Scale(t, 0.8f, 0.05f));
    // Unlike the timing title, this one switches its object off at the end, so it must be made
    // active again before another showing.
    seq.AppendCallback([self] { self->SetActive(false); });
    seq.SetTarget(self);
}
