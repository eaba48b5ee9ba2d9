#include <functional>
#include <vector>

#include "client/effects/PostRenderEffectBase.h"
#include "client/effects/ScreenQuad.h"
#include "tests/client/effects/EffectsFixture.h"

namespace effectstest {
namespace {

using velko::CameraPostRender;

// Records its id when drawn; `during` runs inside the draw.
class Probe : public velko::PostRenderEffectBase {
public:
    void DoPostRender() override {
        log->push_back(id);
        if (during) during();
    }
    int id = 0;
    std::vector<int>* log = nullptr;
    std::function<void()> during;
};

class ChainTest : public EffectsTest {
protected:
    Probe* NewProbe(int id) {
        auto* p = engine::SceneObject::Create("Probe" + std::to_string(id))->AddComponent<Probe>();
        p->id = id;
        p->log = &m_log;
        return p;
    }
    std::vector<int> RenderMain() {
        m_log.clear();
        m_main->Render();
        return m_log;
    }
    std::vector<int> m_log;
};

TEST_F(ChainTest, DrawsLowestPriorityFirstAndLaterEqualsOnTop) {
    struct Case {
        std::vector<int> priorities;  // registered in this order; probe ids 0, 1, ...
        std::vector<int> drawn;       // probe ids in draw order
    };
    const Case cases[] = {
        {{9, 5, 11}, {1, 0, 2}},
        {{7, 7, 7}, {0, 1, 2}},
        {{8, 5, 8, 5}, {1, 3, 0, 2}},
        {{-3, 40, 0}, {0, 2, 1}},  // any integer orders
    };
    for (const Case& c : cases) {
        std::vector<Probe*> probes;
        for (std::size_t i = 0; i < c.priorities.size(); ++i) {
            probes.push_back(NewProbe(static_cast<int>(i)));
            probes.back()->AddPostRenderEffect(m_main, c.priorities[i]);
        }
        EXPECT_EQ(RenderMain(), c.drawn);
        for (Probe* p : probes) {
            p->DelPostRenderEffect();
            engine::DestroyNow(p->GetSceneObject());
        }
        EXPECT_TRUE(CameraPostRender::Handlers().empty());
    }
}

TEST_F(ChainTest, TwoTranslucentOverlaysCompositeInChainOrder) {
    for (bool redFirst : {true, false}) {
        engine::Material* red = Mat("Hidden/ScreenColor");
        engine::Material* green = Mat("Hidden/ScreenColor");
        red->SetFloat("_R", 1);
        green->SetFloat("_G", 1);
        red->SetFloat("_Alpha", 0.5f);
        green->SetFloat("_Alpha", 0.5f);
        Probe* a = NewProbe(1);
        Probe* b = NewProbe(2);
        a->during = [red] { velko::ScreenQuad{}.Draw(red, 0); };
        b->during = [green] { velko::ScreenQuad{}.Draw(green, 0); };
        a->AddPostRenderEffect(m_main, redFirst ? 5 : 6);
        b->AddPostRenderEffect(m_main, redFirst ? 6 : 5);
        RenderMain();
        const Color over = Mix(Mix(kBlue, redFirst ? kRed : kGreen, 0.5f), redFirst ? kGreen : kRed, 0.5f);
        EXPECT_TRUE(NearRgb(Px(10, 10), over)) << redFirst;
        engine::DestroyNow(a->GetSceneObject());
        engine::DestroyNow(b->GetSceneObject());
    }
}

TEST_F(ChainTest, TwiceRegisteredDrawsTwiceAndOneDeleteRemovesOne) {
    Probe* p = NewProbe(4);
    p->AddPostRenderEffect(m_main, 5);
    p->AddPostRenderEffect(m_main, 9);
    EXPECT_EQ(RenderMain(), (std::vector<int>{4, 4}));
    CameraPostRender::DelHandler(p);
    ASSERT_EQ(CameraPostRender::Handlers().size(), 1u);
    // The registration nearest the back (the lower priority) went.
    EXPECT_EQ(CameraPostRender::Handlers()[0].postRenderPriority, 9);
    EXPECT_EQ(RenderMain(), (std::vector<int>{4}));
}

TEST_F(ChainTest, DisabledAndPendingEffectsAreSkippedDeadOnesDropped) {
    Probe* a = NewProbe(1);
    Probe* b = NewProbe(2);
    a->AddPostRenderEffect(m_main, 5);
    b->AddPostRenderEffect(m_main, 6);
    a->SetEnabled(false);
    EXPECT_EQ(RenderMain(), (std::vector<int>{2}));
    a->SetEnabled(true);
    EXPECT_EQ(RenderMain(), (std::vector<int>{1, 2}));
    // Pending destruction: skipped that frame, not removed.
    engine::Destroy(a->GetSceneObject());
    EXPECT_EQ(RenderMain(), (std::vector<int>{2}));
    EXPECT_EQ(CameraPostRender::Handlers().size(), 2u);
    Frame();  // the end of the frame frees it; the next dispatch drops its handler
    EXPECT_EQ(RenderMain(), (std::vector<int>{2}));
    EXPECT_EQ(CameraPostRender::Handlers().size(), 1u);
}

TEST_F(ChainTest, OtherCamerasHandlersStayAndLastComponentClearsTheList) {
    Probe* a = NewProbe(1);
    Probe* b = NewProbe(2);
    a->AddPostRenderEffect(m_main, 5);
    b->AddPostRenderEffect(m_ui, 5);
    m_log.clear();
    m_ui->Render();
    EXPECT_EQ(m_log, (std::vector<int>{2}));
    EXPECT_EQ(CameraPostRender::Handlers().size(), 2u);
    EXPECT_EQ(CameraPostRender::InstanceCount(), 2);
    engine::DestroyNow(m_main->GetSceneObject());
    EXPECT_EQ(CameraPostRender::Handlers().size(), 2u);
    engine::DestroyNow(m_ui->GetSceneObject());
    EXPECT_EQ(CameraPostRender::InstanceCount(), 0);
    EXPECT_TRUE(CameraPostRender::Handlers().empty());
}

TEST_F(ChainTest, AnEffectUnregisteringItselfWhileDrawnLeavesTheWalkWhole) {
    Probe* low = NewProbe(1);
    Probe* mid = NewProbe(2);
    Probe* high = NewProbe(3);
    low->AddPostRenderEffect(m_main, 5);
    mid->AddPostRenderEffect(m_main, 6);
    high->AddPostRenderEffect(m_main, 7);
    mid->during = [mid] { mid->DelPostRenderEffect(); };
    EXPECT_EQ(RenderMain(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(RenderMain(), (std::vector<int>{1, 3}));
}

TEST_F(ChainTest, RegistrationNeedsALiveCameraAndGetAddsOnce) {
    Probe* p = NewProbe(1);
    EXPECT_THROW(CameraPostRender::AddHandler(nullptr, p, 5), std::invalid_argument);
    engine::SceneObject* plain = engine::SceneObject::Create("Plain");
    CameraPostRender* c = CameraPostRender::Get(plain);
    EXPECT_EQ(CameraPostRender::Get(plain), c);
    EXPECT_EQ(c->CachedCamera(), nullptr);
    // Outside a render nothing is drawn and nothing breaks.
    p->AddPostRenderEffect(m_main, 5);
    CameraPostRender::HandlePostRender(m_main);
    EXPECT_EQ(m_log, (std::vector<int>{1}));
}

}  // namespace
}  // namespace effectstest
