/*
 * Drives the notice dialog through its public calls and checks the result on real scene objects:
 * labels, active flags, listener counts, the raycast blocker and the static last-click index. The
 * fixture creates a tip and a dialog but leaves them unconnected; a test joins them with
 * SetUIGameObject before it shows anything. Clicks go through Press and take effect at once, while
 * routines and destruction are checked after the player has been stepped. The click index is
 * static, so it is reset between tests.
 */
#include <memory>
#include <string>
#include <vector>

#include "client/launch/UINoticeTip.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/client/launch_b/ScreensFixture.h"

namespace {

using qirn::UINoticeTip;

// Both paths start below the dialog's root, because Part searches from the dialog's transform. The
// caption is a child of each button, so label checks append its name to these.
constexpr const char* kOne = "BgRoot/ContentRoot/btnGrid/One_BTN";
constexpr const char* kTwo = "BgRoot/ContentRoot/btnGrid/Two_BTN";

// Hosts routines in tests.
class Host : public engine::Behaviour {};

class NoticeTipTest : public launchb::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Held through a Ref, which reads as null once the tip is destroyed. TearDown and the
        // dispose test both depend on that.
        m_tip = UINoticeTip::Instance();
        m_template = engine::ObjectTemplate::Load(launchb::Fixture("NoticeTip.json"));
        ASSERT_EQ(m_template->GetParseErrorCount(), 0);
        // Instantiated but not bound to the tip, since the first test needs a tip that has no
        // dialog.
        m_dialog = m_template->Instantiate(m_uiRoot->GetTransform());
    }
    void TearDown() override {
        // A test may have destroyed the tip already, hence the check. The frame stepped next lets
        // the destruction finish before the base fixture is taken down.
        if (UINoticeTip* tip = m_tip.Get()) tip->DestroySelf();
        m_player.Step(0.02);
        UINoticeTip::ResetLastClickIndex();
        ScreensTest::TearDown();
    }
    UINoticeTip* Tip() const { return m_tip.Get(); }
    // Gives null for a path that doesn't exist. Button and Label use the result unchecked, so they
    // may only be given paths that are in the template.
    engine::SceneObject* Part(const char* path) const {
        engine::Transform* t = m_dialog->GetTransform()->Find(path);
        return t ? t->GetSceneObject() : nullptr;
    }
    engine::Button* Button(const char* path) const { return Part(path)->GetComponent<engine::Button>(); }
    std::string Label(const std::string& path) const {
        return Part(path.c_str())->GetComponent<engine::Text>()->GetText();
    }
    // Sums over both buttons of m_dialog: 1 after a one-button show, 2 after a two-button show and
    // 0 after an answer. Listeners on another dialog bound later are not counted.
    int Listeners() const { return Button(kOne)->onClick.GetListenerCount() + Button(kTwo)->onClick.GetListenerCount(); }

    engine::Ref<UINoticeTip> m_tip;
    std::shared_ptr<engine::ObjectTemplate> m_template;
    engine::SceneObject* m_dialog = nullptr;
};

TEST_F(NoticeTipTest, ShowWithoutDialogLogsAndChangesNothing) {
    ASSERT_EQ(Tip()->GetUIGameObject(), nullptr);
    // Switched on first because a successful show switches the blocker off; finding it still on
    // proves that the failed shows stopped early.
    Blocker()->SetActive(true);
    int runs = 0;
    Tip()->ShowOneButtonTip("t", "m", "b", [&] { ++runs; });
    Tip()->ShowTwoButtonTip("t", "m", "b1", "b2", nullptr, nullptr);
    EXPECT_EQ(ErrorLines("You should set UIGameObject first!"), 2);
    EXPECT_FALSE(Tip()->IsShowing());
    EXPECT_EQ(UINoticeTip::LastClickIndex(), -1);
    EXPECT_TRUE(Blocker()->IsActiveSelf());
}

TEST_F(NoticeTipTest, AnswersOfOneAndTwoButtonDialogs) {
    Tip()->SetUIGameObject(m_dialog);
    struct Case {
        bool twoButtons;
        const char* press;
        int index;
        std::vector<std::string> ran;
    };
    // The index is the position of the answer, not of the button. A one-button dialog uses the
    // second button yet reports 0, while the same button reports 1 in a two-button dialog.
    const Case cases[] = {
        {false, kTwo, 0, {"single"}},
        {true, kOne, 0, {"first"}},
        {true, kTwo, 1, {"second"}},
    };
    // The rounds share one tip and one dialog, so each show starts from what the previous answer
    // left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::vector<std::string> ran;
        if (c.twoButtons) {
            Tip()->ShowTwoButtonTip("title", "message", "yes", "no", [&] { ran.push_back("first"); },
                                    [&] { ran.push_back("second"); });
            EXPECT_TRUE(Part(kOne)->IsActiveSelf());
            EXPECT_EQ(Label(std::string(kOne) + "/ButtonOneText"), "yes");
            EXPECT_EQ(Label(std::string(kTwo) + "/ButtonTwoText"), "no");
        } else {
            Tip()->ShowOneButtonTip("title", "message", "重试", [&] { ran.push_back("single"); });
            EXPECT_FALSE(Part(kOne)->IsActiveSelf());
            EXPECT_EQ(Label(std::string(kTwo) + "/ButtonTwoText"), "重试");
        }
        EXPECT_TRUE(Tip()->IsShowing());
        EXPECT_TRUE(m_dialog->IsActiveSelf());
        EXPECT_TRUE(Part(kTwo)->IsActiveSelf());
        EXPECT_FALSE(Blocker()->IsActiveSelf());
        EXPECT_EQ(Label("BgRoot/titleText"), "title");
        EXPECT_EQ(Label("BgRoot/ContentRoot/msgText"), "message");
        // -1 means not answered yet. From the second round on this also shows that a show clears
        // the old answer, as the round before left 0.
        EXPECT_EQ(UINoticeTip::LastClickIndex(), -1);

        ASSERT_TRUE(Button(c.press)->Press());
        // Comparing the whole list catches a wrong callback as well as one that ran twice.
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(UINoticeTip::LastClickIndex(), c.index);
        EXPECT_FALSE(Tip()->IsShowing());
        EXPECT_FALSE(m_dialog->IsActiveSelf());
        EXPECT_FALSE(Part(kOne)->IsActiveSelf());
        EXPECT_FALSE(Part(kTwo)->IsActiveSelf());
        // Answering drops the listeners of both buttons, not just the pressed one, so nothing is
        // left to fire on the next show.
        EXPECT_EQ(Listeners(), 0);
        EXPECT_TRUE(Blocker()->IsActiveSelf());
    }
}

TEST_F(NoticeTipTest, SecondShowReplacesTheFirst) {
    Tip()->SetUIGameObject(m_dialog);
    int first = 0, second = 0;
    // Both callbacks raise the same counter, so a leftover from either button would be noticed.
    Tip()->ShowTwoButtonTip("a", "a", "a", "a", [&] { ++first; }, [&] { ++first; });
    Tip()->ShowOneButtonTip("b", "b", "b", [&] { ++second; });
    // The first show added two listeners; 1 here, not 3, means they were removed before the new
    // one was added.
    EXPECT_EQ(Listeners(), 1);
    Button(kTwo)->Press();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(NoticeTipTest, CallbackOpensTheNextDialog) {
    Tip()->SetUIGameObject(m_dialog);
    // Starts at -2, which is neither the unanswered -1 nor a button index, so 0 can only come from
    // the callback.
    int answered = -2;
    Tip()->ShowOneButtonTip("网络错误", "first", "重试", [&] {
        answered = UINoticeTip::LastClickIndex();  // the answer is set before the callback runs
        Tip()->ShowTwoButtonTip("next", "second", "yes", "no", nullptr, nullptr);
    });
    Button(kTwo)->Press();
    EXPECT_EQ(answered, 0);
    // These checks hold only if the first dialog is closed before its callback runs. Closing it
    // afterwards would hide the second dialog and strip its listeners.
    EXPECT_TRUE(Tip()->IsShowing());
    EXPECT_TRUE(m_dialog->IsActiveSelf());
    EXPECT_EQ(Label("BgRoot/ContentRoot/msgText"), "second");
    EXPECT_EQ(Listeners(), 2);
    // The press answered 0, but the show inside the callback put the index back to -1.
    EXPECT_EQ(UINoticeTip::LastClickIndex(), -1);
    EXPECT_FALSE(Blocker()->IsActiveSelf());
}

TEST_F(NoticeTipTest, HideTipOnlyHides) {
    Tip()->SetUIGameObject(m_dialog);
    Tip()->ShowTwoButtonTip("t", "m", "1", "2", nullptr, nullptr);
    // Hiding is not answering: the object goes inactive, while the showing state, the listeners
    // and the open answer stay.
    Tip()->HideTip();
    EXPECT_FALSE(m_dialog->IsActiveSelf());
    EXPECT_TRUE(Tip()->IsShowing());
    EXPECT_EQ(Listeners(), 2);
    EXPECT_EQ(UINoticeTip::LastClickIndex(), -1);
}

TEST_F(NoticeTipTest, WaitForResponseEndsOnTheAnswer) {
    Tip()->SetUIGameObject(m_dialog);
    auto* host = engine::SceneObject::Create("host")->AddComponent<Host>();

    // A stale answer ends a new wait at once.
    Tip()->ShowOneButtonTip("t", "m", "b", nullptr);
    Button(kTwo)->Press();
    // The press above left the index at 0, so the routine finishes inside StartRoutine, without a
    // frame being stepped.
    engine::Routine stale = host->StartRoutine(UINoticeTip::WaitForResponse());
    EXPECT_TRUE(stale.IsDone());

    // After a show it waits, through a HideTip, until the click's frame.
    Tip()->ShowOneButtonTip("t", "m", "b", nullptr);
    engine::Routine wait = host->StartRoutine(UINoticeTip::WaitForResponse());
    m_player.Step(0.1);
    Tip()->HideTip();
    m_player.Step(0.1);
    EXPECT_FALSE(wait.IsDone());
    Tip()->SetUIGameObject(m_dialog);  // the same object: nothing re-binds
    // HideTip left the dialog inactive, so it is switched on by hand before the press.
    m_dialog->SetActive(true);
    Button(kTwo)->Press();
    m_player.Step(0.1);
    EXPECT_TRUE(wait.IsDone());
}

TEST_F(NoticeTipTest, RebindingKeepsTheShowingState) {
    Tip()->SetUIGameObject(m_dialog);
    Tip()->ShowOneButtonTip("t", "m", "b", nullptr);
    engine::SceneObject* other = m_template->Instantiate(m_uiRoot->GetTransform());
    Tip()->SetUIGameObject(other);
    EXPECT_TRUE(Tip()->IsShowing());
    EXPECT_TRUE(other->IsActiveSelf());
    Tip()->ShowOneButtonTip("t", "m", "again", nullptr);
    // Looked up from the new object, because Part and Label would search the old m_dialog.
    EXPECT_EQ(other->GetTransform()->Find(std::string(kTwo) + "/ButtonTwoText")->GetSceneObject()
                  ->GetComponent<engine::Text>()->GetText(),
              "again");
}

TEST_F(NoticeTipTest, DisposeDestroysTheDialog) {
    Tip()->SetUIGameObject(m_dialog);
    // Taken before the destruction, since the raw m_dialog pointer can't tell whether its object
    // still exists.
    engine::Ref<engine::SceneObject> dialog(m_dialog);
    Tip()->DestroySelf();
    m_player.Step(0.02);
    EXPECT_TRUE(dialog.IsNull());
    EXPECT_TRUE(m_tip.IsNull());
}

}  // namespace
