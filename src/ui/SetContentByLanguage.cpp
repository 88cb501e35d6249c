/*
 * Fills the HUD's labels, its "perfect" picture and its title materials with the content of the
 * current language. Deserialize collects the labels, image and materials from the scene, and the
 * three init methods then each update one group, in any order, since none uses another's result.
 * Words come through L and the font from the level driver or, failing that, from L, while pictures
 * and textures are found by adding the saved language code to a fixed path. A reference the scene
 * leaves out stays null and is skipped.
 */
#include "ui/SetContentByLanguage.h"

#include "data/G.h"
#include "data/L.h"
#include "data/SavedProgress.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/LevelDriver.h"

#include <utility>

REGISTER_COMPONENT(SetContentByLanguage)

namespace
{
// Loads the material whose path is stored under key; when the key is missing or its path is empty,
// out keeps the value it had, so a title without a material stays null and initMaterialTexture
// passes over it.
void ReadMaterial(engine::ComponentReader& r, const char* key, std::shared_ptr<engine::Material>& out)
{
    std::string path;
    if (r.Read(key, path) && !path.empty()) out = engine::Material::LoadOrPlaceholder(path);
}
} // namespace

void SetContentByLanguage::Deserialize(engine::ComponentReader& r)
{
    r.Ref("nextBtnText", nextBtnText);
    r.Ref("addSeasoningText", addSeasoningText);
    r.Ref("flavor1Text", flavor1Text);
    r.Ref("flavor2Text", flavor2Text);
    r.Ref("flavor3Text", flavor3Text);
    r.Ref("completeBtnText", completeBtnText);
    r.Ref("rewardText", rewardText);
    r.Ref("newLockText", newLockText);
    r.Ref("passText", passText);
    r.Ref("nextLevelText", nextLevelText);
    r.Ref("decorationTipText", decorationTipText);
    r.Ref("ShakeBtnText", ShakeBtnText);
    r.Ref("commentText", commentText);
    r.Ref("goRateText", goRateText);
    r.Ref("cancelText", cancelText);
    r.Ref("titleText", titleText);
    r.Ref("soundText", soundText);
    r.Ref("shakeText", shakeText);
    r.Ref("okText", okText);
    r.Ref("nothankText", nothankText);
    r.Ref("unlockText", unlockText);
    r.Ref("vipStartText", vipStartText);
    r.Ref("vipSkipText", vipSkipText);
    r.Ref("perfectImage", perfectImage);
    ReadMaterial(r, "title_vip_Material", title_vip_Material);
    ReadMaterial(r, "title_perfect_Material", title_perfect_Material);
    ReadMaterial(r, "title_good_Material", title_good_Material);
}

void SetContentByLanguage::initTextContent()
{
    // Outside the level scene there is no driver to have loaded the font yet.
    std::string font = LevelDriver::Current() && !LevelDriver::Current()->curFont.empty()
                           ? LevelDriver::Current()->curFont
                           : "Font/" + L::_("FONT");
    // A label with a null key gets the font only and keeps the text it already has, as flavor3Text
    // does.
    const std::pair<engine::Text*, const char*> labels[] = {
        {nextBtnText, "CONTINUE"},
        {addSeasoningText, "CONTINUE"},
        {flavor1Text, "APPEARANCE"},
        {flavor2Text, "FLAVOR"},
        {flavor3Text, nullptr},
        {completeBtnText, "CONTINUE"},
        {rewardText, "REWARD"},
        {newLockText, "NEW ITEM"},
        {passText, "LEVEL COMPLETE"},
        {nextLevelText, "NEXT LEVEL"},
        {decorationTipText, "PLACE DECORATION"},
        {ShakeBtnText, "DONE"},
        {commentText, "COMMENT"},
        {goRateText, "SURE"},
        {cancelText, "CANCEL"},
        {titleText, "SELECT"},
        {soundText, "SOUND"},
        {shakeText, "VIBRO"},
        {okText, "OK"},
        {nothankText, "NO,THANKS"},
        {unlockText, "UNLOCK"},
        {vipStartText, "START"},
        {vipSkipText, "SKIP"},
    };
    for (const auto& [label, key] : labels)
    {
        if (!label) continue; // a label the scene does not have
        label->SetFont(font);
        if (key) label->text = L::_(key);
    }
}

// The code used at the end of picture and texture paths: the saved G::LANG, or L::DefaultCode()
// while nothing is saved.
std::string SetContentByLanguage::PictureLanguage()
{
    return SavedProgress::GetString(G::LANG, L::DefaultCode());
}

void SetContentByLanguage::initImageContent()
{
    if (perfectImage) perfectImage->SetSprite("UISprites/timescale_perfect_" + PictureLanguage());
}

void SetContentByLanguage::initMaterialTexture()
{
    std::string code = PictureLanguage();
    const std::pair<engine::Material*, const char*> titles[] = {
        {title_vip_Material.get(), "MaterialTextures/title_vip_"},
        {title_perfect_Material.get(), "MaterialTextures/title_perfect_"},
        {title_good_Material.get(), "MaterialTextures/title_good_"},
    };
    // The pairs borrow raw pointers from the shared materials, which this component keeps alive;
    // each path is folder plus code, so a code of "en" gives "MaterialTextures/title_vip_en".
    for (const auto& [material, folder] : titles)
        if (material) material->SetTexture("_MainTex", std::string(folder) + code);
}
