#include "guests/Emoji.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace engine;

TEST(EmojiTest, EachExpressionShowsItsPictureAndHideHidesTheBubble)
{
    Log::SetEcho(false);
    Log::Clear();
    Engine engine;
    GameObject* box = GameObject::Create("EmojiBox");
    auto* emoji = box->AddComponent<Emoji>();
    emoji->emojiImg = GameObject::Create("EmojiImg", box->transform())->AddComponent<Image>();
    for (int i = 0; i < 6; ++i)
        emoji->emojis.push_back(Sprite::Create(std::make_shared<Texture2D>(4, 4)));
    box->SetActive(false);

    // Shock and Angery have pictures of their own, though they leave the guest's face as it is.
    for (Expression e : {Expression::Sad, Expression::Idle, Expression::Happy, Expression::Wink,
                         Expression::Shock, Expression::Angery})
    {
        emoji->Hide();
        EXPECT_FALSE(box->activeSelf());
        emoji->SetExpression(e);
        EXPECT_TRUE(box->activeSelf());
        EXPECT_EQ(emoji->emojiImg->sprite, emoji->emojis[static_cast<int>(e)]) << static_cast<int>(e);
    }

    // A count past the pictures (a saved star count out of range) keeps the bubble as it was.
    emoji->SetExpression(static_cast<Expression>(6));
    emoji->SetExpression(static_cast<Expression>(-1));
    EXPECT_EQ(emoji->emojiImg->sprite, emoji->emojis[5]);
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
}
