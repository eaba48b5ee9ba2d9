// Texture scrolling, sprite sheets and the sprite mover, stepped with the fixed clock.

#include <cmath>
#include <limits>

#include "client/components/scene/AnimationScrollTexture.h"
#include "client/components/scene/AnimationSpriteMove.h"
#include "client/components/scene/AnimationSpriteSheet.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "tests/client/components/scene/SceneFixture.h"

namespace scenetest {
namespace {

using ScrollTest = SceneTest;

// The offset is -0.25 for each second since enabling, delay included: the texture holds still for
// 2 s, then jumps to about -0.5 instead of setting out from 0.
TEST_F(ScrollTest, AfterItsDelayTheTextureMovesAndTheDelayCountsInTheFirstOffset) {
    struct Case {
        bool alongY;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.alongY ? "Y" : "X");
        SceneObject* water = SceneObject::Create("Water");
        SceneObject* surface = SceneObject::Create("Surface");
        surface->GetTransform()->SetParent(water->GetTransform(), false);
        surface->SetActive(false);  // the renderer may sit on an inactive child
        engine::Material* m = Textured(surface);
        // The loop below sees the first move as a change from zero, so the offset set by Textured
        // is replaced.
        m->SetMainTextureOffset({0.0f, 0.0f});
        AnimationScrollTexture* scroll = c.alongY ? static_cast<AnimationScrollTexture*>(
                                                        water->AddComponent<AnimationScrollTextureY>())
                                                  : water->AddComponent<AnimationScrollTextureX>();
        scroll->tmpTime = 2.0f;
        // The component was already enabled when tmpTime was set, so it is switched off and on to
        // take the new value.
        scroll->SetEnabled(false);
        scroll->SetEnabled(true);  // the delay is taken when enabled
        const double start = engine::Time::GetTimeAsDouble();
        int steps = 0;
        // The limit of 200 frames, 4 s, ends the wait if the texture never moves, and the checks
        // after it then fail instead of the test hanging.
        while (m->GetMainTextureOffset() == Vector2(0.0f, 0.0f) && steps < 200) {
            Frames(1, 0.02);  // one fixed step per frame
            ++steps;
        }
        const double moved = engine::Time::GetTimeAsDouble() - start;
        // Fixed steps start in the frame after the component's first one, and the delay runs out in whole steps.
        EXPECT_GE(moved, 2.0);
        EXPECT_LE(moved, 2.041);
        const Vector2 offset = m->GetMainTextureOffset();
        // The latest start allowed, about 2.04 s, gives -0.51, which the tolerance covers.
        EXPECT_NEAR(c.alongY ? offset.y : offset.x, -0.5f, 0.0126f) << "the delay is already in the offset";
        EXPECT_EQ(c.alongY ? offset.x : offset.y, 0.0f);
        Frames(50, 0.02);
        // A second later the offset still follows the whole time, for example -0.755 for a start
        // at 2.02 s. The tolerance is a little more than one fixed step, 0.25 * 0.02 = 0.005.
        EXPECT_NEAR(c.alongY ? m->GetMainTextureOffset().y : m->GetMainTextureOffset().x, -0.25f * (moved + 1.0),
                    0.006f);
        engine::DestroyNow(water);
    }
}

TEST_F(ScrollTest, PausedOrWithoutMainTextureNothingMoves) {
    SceneObject* paused = SceneObject::Create("Paused");
    engine::Material* pm = Textured(paused);
    paused->AddComponent<AnimationScrollTextureX>()->Pause();
    SceneObject* bare = SceneObject::Create("Bare");
    // No main texture is ever set on this material, and the script must not add the property
    // itself.
    auto plain = std::make_shared<engine::Material>(std::string("Custom/Scene"));
    bare->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(plain.get());
    bare->AddComponent<AnimationScrollTextureX>();
    SceneObject::Create("NoRenderer")->AddComponent<AnimationScrollTextureY>();
    Frames(8);
    EXPECT_TRUE(NearV(pm->GetMainTextureOffset(), {0.77f, 0.77f}));
    EXPECT_FALSE(bare->GetComponent<engine::MeshRenderer>()->GetMaterial()->HasProperty("_MainTex"));
    paused->GetComponent<AnimationScrollTextureX>()->Resume();
    Frames(1);
    // The offset is worked out from time and not added to the old one: 0.77 less a single frame's
    // worth would still be positive.
    EXPECT_LT(pm->GetMainTextureOffset().x, 0.0f);
}

using SpriteSheetTest = SceneTest;

// The cell a 4 x 2 sheet shows: columns from the left, rows from the top; -1 for anything else.
int CellOf(const engine::Material& m) {
    // Undoes the sheet's layout. The texture's y runs upward, so the top row has offset 0.5:
    // (0.75, 0) is column 3 in row 1, hence cell 7. The untouched offset 0.77 gives column 3.08
    // and so -1.
    const Vector2 o = m.GetMainTextureOffset();
    if (!NearV(m.GetMainTextureScale(), {0.25f, 0.5f})) return -1;
    const float column = o.x / 0.25f, row = (0.5f - o.y) / 0.5f;
    if (std::abs(column - std::round(column)) > 1e-4f || std::abs(row - std::round(row)) > 1e-4f) return -1;
    return static_cast<int>(std::round(row)) * 4 + static_cast<int>(std::round(column));
}

TEST_F(SpriteSheetTest, ADelayedSheetStartsAtCellZeroAndWrapsAfterItsEightCells) {
    SceneObject* fire = SceneObject::Create("Fire");
    engine::Material* m = Textured(fire);
    fire->AddComponent<AnimationSpriteSheet>()->delay = 1.0f;
    // A step of 1/64 s is exact in binary, so 63 frames end just short of the 1 s delay and the
    // 64th meets it.
    constexpr double dt = 1.0 / 64;
    Frames(63, dt);
    EXPECT_TRUE(NearV(m->GetMainTextureOffset(), {0.77f, 0.77f})) << "nothing new in the first second";
    std::vector<int> cells;
    std::vector<double> firstSeen(8, -1.0);
    // At 24 cells a second a cell lasts about 2.7 frames, so these 41 frames cover some 15 cells,
    // enough for the ten compared below.
    for (int frame = 64; frame <= 64 + 40; ++frame) {
        Frames(1, dt);
        const int cell = CellOf(*m);
        ASSERT_GE(cell, 0) << "frame " << frame;
        const double sinceDelay = (frame - 63) * dt;
        // Only changes are recorded, and a time only for a cell's first showing, as the wrap
        // brings the same cells round again.
        if (cells.empty() || cells.back() != cell) {
            cells.push_back(cell);
            if (firstSeen[cell] < 0) firstSeen[cell] = sinceDelay;
        }
    }
    ASSERT_GE(cells.size(), 10u);
    EXPECT_EQ(cells[0], 0);
    EXPECT_EQ((std::vector<int>(cells.begin(), cells.begin() + 10)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
    EXPECT_GE(firstSeen[7], 7.0 / 24);
    // Of the frame times only 19/64 = 0.2969 lies between 7/24 = 0.2917 and one frame more, so the
    // cell must change in exactly that frame.
    EXPECT_LT(firstSeen[7], 7.0 / 24 + dt) << "cell 7 follows 7/24 s after the start";
    // Cell positions of the default sheet.
    struct Cell {
        int index;
        Vector2 offset;
    };
    // Checks CellOf itself. The scale is still the one the sheet set, and no frame runs in between
    // to overwrite the offset.
    for (const Cell c : {Cell{0, {0.0f, 0.5f}}, Cell{3, {0.75f, 0.5f}}, Cell{4, {0.0f, 0.0f}}, Cell{7, {0.75f, 0.0f}}}) {
        m->SetMainTextureOffset(c.offset);
        EXPECT_EQ(CellOf(*m), c.index);
    }
}

TEST_F(SpriteSheetTest, ASheetWithoutCellsOrWithoutRendererDoesNothing) {
    struct Case {
        int uvX, uvY, fps;
        float delay;
    };
    for (const Case c : {Case{0, 2, 24, 0}, Case{4, 0, 24, 0}, Case{-1, 2, 24, 0},
                         Case{4, 2, 24, std::numeric_limits<float>::quiet_NaN()}}) {
        SCOPED_TRACE(testing::Message() << c.uvX << " x " << c.uvY);
        SceneObject* o = SceneObject::Create("Sheet");
        engine::Material* m = Textured(o);
        auto* sheet = o->AddComponent<AnimationSpriteSheet>();
        sheet->uvX = c.uvX;
        sheet->uvY = c.uvY;
        sheet->fps = c.fps;
        sheet->delay = c.delay;
        Frames(4);
        // Only the NaN case has a usable grid; the others must leave the offset alone.
        if (c.uvX > 0 && c.uvY > 0) {
            EXPECT_GE(CellOf(*m), 0) << "a NaN delay never holds the sheet back";
        } else {
            EXPECT_TRUE(NearV(m->GetMainTextureOffset(), {0.77f, 0.77f}));
        }
        engine::DestroyNow(o);
    }
    SceneObject::Create("Bare")->AddComponent<AnimationSpriteSheet>();
    Frames(2);
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

using SpriteMoveTest = SceneTest;

TEST_F(SpriteMoveTest, RunsAlongItsDirectionAndJumpsBackEveryDistanceSeconds) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    SceneObject* spark = SceneObject::Create("Spark");
    spark->GetTransform()->SetParent(parent->GetTransform(), false);
    spark->GetTransform()->SetLocalPosition({0, 1, 0});
    auto* move = spark->AddComponent<AnimationSpriteMove>();
    move->direction = {0.5f, 0, 0};
    move->distance = 4.0f;
    struct Step {
        int frames;
        float localX;  // after those frames (game time 0.125 per frame)
    };
    // The frames add up to 0.125, 2, 4 and 5 s, and x is 0.5 times the time within the current 4
    // s: 1.0 at 2 s, back to 0 at 4 s, 0.5 at 5 s.
    for (const Step s : {Step{1, 0.0625f}, Step{15, 1.0f}, Step{16, 0.0f}, Step{8, 0.5f}}) {
        Frames(s.frames);
        SCOPED_TRACE(engine::Time::GetTime());
        EXPECT_TRUE(NearV(spark->GetTransform()->GetLocalPosition(), {s.localX, 1, 0}));
    }
    EXPECT_NEAR(move->realDistance, 2.0f, 1e-6f);
}

TEST_F(SpriteMoveTest, FadesTheParticleColourInAndOut) {
    SceneObject* spark = SceneObject::Create("Spark");
    spark->AddComponent<engine::ParticleSystem>();
    auto* renderer = spark->AddComponent<engine::ParticleSystemRenderer>();
    auto mat = std::make_shared<engine::Material>(std::string("Custom/Particle"));
    mat->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1.0f});
    renderer->SetSharedMaterial(mat.get());
    auto* move = spark->AddComponent<AnimationSpriteMove>();
    move->direction = {1, 0, 0};
    move->distance = 4.0f;
    move->fadeIn = move->fadeOut = true;
    move->isLocal = false;
    struct Step {
        int frames;
        float alpha;
    };
    // Game time 0.125 -> m 0.125 of 4: fading in; 2.0: the last fade-in value (m 0.375) stays; 3.75: fading out.
    for (const Step s : {Step{1, 0.3125f}, Step{15, 0.9375f}, Step{14, 0.625f}}) {
        Frames(s.frames);
        const engine::Color c = renderer->GetMaterial()->GetColor("_Color");
        EXPECT_NEAR(c.a, s.alpha, 1e-5f) << "at " << engine::Time::GetTime();
        EXPECT_NEAR(c.g, 0.4f, 1e-6f) << "colour kept";
    }
}

TEST_F(SpriteMoveTest, ADistanceOfZeroLeavesTheObjectWhereItIs) {
    SceneObject* o = SceneObject::Create("Still");
    o->GetTransform()->SetPosition({1, 2, 3});
    auto* move = o->AddComponent<AnimationSpriteMove>();
    move->direction = {1, 0, 0};
    // A run of length zero leaves nothing to divide the time by. NearV fails on NaN, so the check
    // below would also catch a position spoiled that way.
    move->distance = 0.0f;
    move->fadeIn = move->fadeOut = true;
    Frames(5);
    EXPECT_TRUE(NearV(o->GetTransform()->GetPosition(), {1, 2, 3}));
}

}  // namespace
}  // namespace scenetest
