/*
 * Shows one sprite out of a list loaded from the scene data, using the expression's number as the
 * index, so the order of the paths in the data must follow the order of the enum. SetExpression
 * also activates the object, and Hide deactivates it without touching the sprite.
 */
#include "guests/Emoji.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <string>

using namespace engine;

REGISTER_COMPONENT(Emoji)

void Emoji::Deserialize(ComponentReader& reader)
{
    reader.Ref("emojiImg", emojiImg);
    std::vector<std::string> paths;
    if (reader.Read("emojis", paths))
    {
        // The list is replaced only when the scene supplies one, and one entry is pushed per path
        // to keep the indices aligned.
        emojis.clear();
        for (const std::string& path : paths)
            emojis.push_back(Sprite::LoadOrPlaceholder(path));
    }
}

void Emoji::SetExpression(Expression expression)
{
    int index = static_cast<int>(expression);
    // With six pictures, 0 to 5 pass and 6 is refused. The check comes before the activation, so a
    // hidden bubble stays hidden.
    if (index < 0 || index >= static_cast<int>(emojis.size()) || !emojis[index])
    {
        // The show-off passes a saved star count here; a value without a picture keeps the bubble as it is.
        Log::Error("Emoji " + gameObject()->Path() + " has no picture for expression " +
                   std::to_string(index));
        return;
    }
    gameObject()->SetActive(true);
    if (emojiImg) emojiImg->sprite = emojis[index];
}

void Emoji::Hide()
{
    gameObject()->SetActive(false);
}
