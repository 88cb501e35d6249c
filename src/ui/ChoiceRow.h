#pragma once

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Image;
} // namespace engine

/// One row of choice buttons on the HUD: every child of the row object is a button, and the button's first
/// child shows the item's picture.
class ChoiceRow
{
public:
    explicit ChoiceRow(engine::GameObject* row);

    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    engine::GameObject* Button(int index) const;
    /// The picture image of a button, or nullptr (logged) when the button has none.
    engine::Image* Picture(int index) const;
    /// Shows the sprite at a resource path on a button's picture.
    void ShowPicture(int index, const std::string& spritePath) const;
    /// The file name of the picture's sprite ("Model3" for "SpritePrefab/Model/Model3"), empty when none.
    std::string PictureName(int index) const;

private:
    engine::GameObject* row_;
    std::vector<engine::GameObject*> buttons_;
};
