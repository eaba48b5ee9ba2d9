// Sprites: images drawing a sprite's rectangle, native sizes from pixels per unit, the texture form still working,
// and sprites that cannot be made.

#include <limits>
#include <stdexcept>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Image;
using engine::Sprite;
using engine::Vector2;
using uitest::UiTest;

TEST_F(UiTest, ImagesDrawASpritesRectangleAtItsNativeSize) {
    engine::Texture2D texture(64, 32);
    engine::SceneObject* root = Node("Canvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    auto* image = Node("Img", root)->AddComponent<Image>();
    struct Case {
        float pixelsPerUnit;
        float canvasReference;
        Vector2 nativeSize;
    };
    // The middle 32 x 32 square: native size = texels x canvas reference / sprite pixels per unit.
    const Case cases[] = {{100, 100, {32, 32}}, {50, 100, {64, 64}}, {100, 50, {16, 16}}};
    for (const Case& c : cases) {
        // The sprite is owned by this pass of the loop and the image is handed a raw pointer, so
        // the checks on the sprite stay inside the pass.
        const auto sprite = Sprite::Create(&texture, {16, 0, 32, 32}, {0.5f, 0.5f}, c.pixelsPerUnit);
        canvas->SetReferencePixelsPerUnit(c.canvasReference);
        image->SetSprite(sprite.get());
        EXPECT_EQ(image->GetSprite(), sprite.get());
        EXPECT_EQ(image->GetSpriteTexture(), &texture);
        EXPECT_EQ(image->GetMainTexture(), &texture);
        // For the second case this gives 32 x 100 / 50 = 64 units a side, and for the third 32 x
        // 50 / 100 = 16.
        image->SetNativeSize();
        EXPECT_EQ(image->GetRectTransform()->GetSizeDelta(), c.nativeSize) << c.pixelsPerUnit << " / " << c.canvasReference;
        const auto& v = image->GetMesh().GetVertices();
        ASSERT_EQ(v.size(), 4u);
        // Texels 16 to 48 of 64 give u from 0.25 to 0.75, and the full height gives v from 0 to 1.
        // Vertex 0 is the lower left corner and vertex 2 the upper right.
        EXPECT_EQ(v[0].uv0, Vector2(0.25f, 0));
        EXPECT_EQ(v[2].uv0, Vector2(0.75f, 1));
    }
    // The texture form replaces the sprite and shows the whole texture again.
    image->SetSpriteTexture(&texture);
    EXPECT_EQ(image->GetSprite(), nullptr);
    // An empty rectangle stands for the whole texture, which is why the far corner's uv is (1, 1)
    // again.
    EXPECT_EQ(image->GetSpriteRect(), engine::Rect{});
    EXPECT_EQ(image->GetMesh().GetVertices()[2].uv0, Vector2(1, 1));
    image->SetNativeSize();
    // The canvas reference is still 50 from the last case, yet the size equals the texel count:
    // the texture form is not scaled by it.
    EXPECT_EQ(image->GetRectTransform()->GetSizeDelta(), Vector2(64, 32));
    // A destroyed sprite leaves the image without one.
    auto gone = Sprite::Create(&texture, {0, 0, 8, 8});
    image->SetSprite(gone.get());
    // The pointer still holds the object after this call, so HasSprite has to look at the
    // destroyed mark and not just for null.
    gone->MarkDestroyed();
    EXPECT_FALSE(image->HasSprite());
}

TEST_F(UiTest, BadSpritesAreRefused) {
    engine::Texture2D texture(64, 32);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        engine::Texture* texture;
        engine::Rect rect;
        float pixelsPerUnit;
        engine::Vector4 border;
    };
    // Each row breaks one rule and keeps the rest valid, so a throw can be tied to that rule. The
    // second row reaches x 60 + 8 = 68 in a texture 64 wide, and the last has borders of 5 + 4 = 9
    // in a width of 8.
    const Case cases[] = {
        {"no texture", nullptr, {0, 0, 8, 8}, 100, {}},
        {"outside the texture", &texture, {60, 0, 8, 8}, 100, {}},
        {"no size", &texture, {0, 0, 0, 8}, 100, {}},
        {"NaN rectangle", &texture, {nan, 0, 8, 8}, 100, {}},
        {"zero pixels per unit", &texture, {0, 0, 8, 8}, 0, {}},
        {"negative border", &texture, {0, 0, 8, 8}, 100, {-1, 0, 0, 0}},
        {"border wider than the rectangle", &texture, {0, 0, 8, 8}, 100, {5, 0, 4, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(Sprite::Create(c.texture, c.rect, {0.5f, 0.5f}, c.pixelsPerUnit, c.border), std::invalid_argument)
            << c.what;
    }
    // The accepted counterpart: a rectangle may reach exactly to the texture's edges, and its uv
    // is then the full unit square.
    const auto sprite = Sprite::Create(&texture, {0, 0, 64, 32}, {0, 1}, 10, {2, 2, 2, 2});
    EXPECT_EQ(sprite->GetBorder(), engine::Vector4(2, 2, 2, 2));
    EXPECT_EQ(sprite->GetTextureUV(), engine::Rect(0, 0, 1, 1));
}

}  // namespace
