/*
 * Checks the geometry that images build, by measuring the mesh instead of comparing vertex lists.
 * Filled images are reduced to a covered area and point tests in a unit square, so the cases do
 * not depend on how the shape is cut into triangles. Sprite images are compared by corner
 * positions and texture coordinates.
 */
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Image;
using engine::Vector2;
using engine::VertexHelper;
using uitest::UiTest;
using Method = Image::FillMethod;

// Twice the signed area of the triangle o, a, b: positive when it runs counter-clockwise with y
// up, and zero when the points lie on a line.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Covered area of the mesh, and whether a point lies in one of its triangles; positions divided by `scale`.
struct Coverage {
    float area = 0.0f;
    std::vector<std::array<Vector2, 3>> triangles;

    Coverage(const VertexHelper& vh, float scale) {
        const auto& v = vh.GetVertices();
        const auto& idx = vh.GetIndices();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            std::array<Vector2, 3> t;
            for (int k = 0; k < 3; ++k) {
                const auto& p = v[static_cast<std::size_t>(idx[i + static_cast<std::size_t>(k)])].position;
                t[static_cast<std::size_t>(k)] = {p.x / scale, p.y / scale};
            }
            // The absolute value makes the winding irrelevant. Overlapping triangles count twice,
            // so the area check notices them too.
            area += std::fabs(Cross(t[0], t[1], t[2])) * 0.5f;
            triangles.push_back(t);
        }
    }
    bool Covers(Vector2 p) const {
        for (const auto& t : triangles) {
            const float a = Cross(t[0], t[1], p), b = Cross(t[1], t[2], p), c = Cross(t[2], t[0], p);
            // Equal signs on all three sides mean inside for either winding; a zero counts for
            // both, so points on an edge are covered.
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) return true;
        }
        return false;
    }
};

struct FillCase {
    Method method;
    int origin;
    bool clockwise;
    float amount;
    float area;
    // Points in the unit square, measured from the lower left corner of the image.
    Vector2 inside, outside;
};

TEST_F(UiTest, FilledImagesCoverTheRightPart) {
    // Quarter turns show the direction: from the bottom, clockwise covers the lower left quarter
    // and counter-clockwise the lower right. An eighth from the top is the triangle between the
    // centre, the middle of the top edge and the right corner, 0.5 * 0.5 / 2 = 0.125. Half of a 90
    // degree fill splits the square along its diagonal.
    const std::vector<FillCase> cases = {
        {Method::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {Method::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {Method::Vertical, 1, true, 0.5f, 0.5f, {0.5f, 0.9f}, {0.5f, 0.1f}},
        {Method::Radial360, 0, true, 0.25f, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {Method::Radial360, 0, false, 0.25f, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
        {Method::Radial360, 2, true, 0.125f, 0.125f, {0.6f, 0.9f}, {0.4f, 0.9f}},
        {Method::Radial360, 1, true, 1.0f, 1.0f, {0.9f, 0.49f}, {2.0f, 2.0f}},
        {Method::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {Method::Radial90, 2, false, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {Method::Radial180, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {Method::Radial180, 1, false, 0.5f, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {Method::Radial360, 0, true, 0.0f, 0.0f, {2.0f, 2.0f}, {0.5f, 0.5f}},
    };
    auto* image = Node("Img")->AddComponent<Image>();
    // With the pivot in the corner the mesh runs from 0 to 100, and dividing by 100 gives the unit
    // square of the table.
    image->GetRectTransform()->SetPivot({0, 0});
    image->GetRectTransform()->SetSizeDelta({100, 100});
    image->SetType(Image::Type::Filled);
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " cw "
                                        << c.clockwise << " amount " << c.amount);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const Coverage cover(image->GetMesh(), 100.0f);
        EXPECT_NEAR(cover.area, c.area, 1e-4f);
        // An amount of zero covers nothing, so its inside point is exempt; its outside point, the
        // centre, is still checked.
        EXPECT_TRUE(cover.Covers(c.inside) || c.area == 0.0f);
        EXPECT_FALSE(cover.Covers(c.outside));
    }
    // Amounts are limited to 0 to 1. Not-a-number compares false with both limits, so it needs its
    // own rule and becomes 0.
    for (auto [in, out] : {std::pair{-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        image->SetFillAmount(in);
        EXPECT_EQ(image->GetFillAmount(), out);
    }
    // A wrong origin is refused with an exception, not clamped as the amount is.
    EXPECT_THROW(image->SetFillOrigin(4), std::invalid_argument);
}

TEST_F(UiTest, ImagesMapTheirSpriteAndKnowTheirNativeSize) {
    engine::Texture2D texture(64, 32);
    auto* image = Node("Img")->AddComponent<Image>();
    image->SetSprite(&texture, {16, 0, 32, 32});  // the middle square
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform()->GetSizeDelta(), Vector2(32, 32));

    image->GetRectTransform()->SetSizeDelta({200, 100});
    image->SetPreserveAspect(true);  // a square sprite in a wide rectangle: 100 x 100, centred on the pivot
    const auto& v = image->GetMesh().GetVertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].position, engine::Vector3(-50, -50, 0));
    EXPECT_EQ(v[2].position, engine::Vector3(50, 50, 0));
    // The sprite covers x 16 to 48 of a texture 64 wide, so u runs from 16 / 64 = 0.25 to 48 / 64
    // = 0.75, while v spans the full height.
    EXPECT_EQ(v[0].uv0, Vector2(0.25f, 0));
    EXPECT_EQ(v[2].uv0, Vector2(0.75f, 1));
    EXPECT_EQ(image->GetMainTexture(), &texture);

    auto* raw = Node("Raw")->AddComponent<engine::RawImage>();
    raw->SetTexture(&texture);
    raw->SetUVRect({0, 0, 0.5f, 1});
    raw->SetNativeSize();
    // The native size counts just the part shown: half of 64 by all of 32 gives 32 x 32.
    EXPECT_EQ(raw->GetRectTransform()->GetSizeDelta(), Vector2(32, 32));
    EXPECT_EQ(raw->GetMesh().GetVertices()[2].uv0, Vector2(0.5f, 1));
}

}  // namespace
