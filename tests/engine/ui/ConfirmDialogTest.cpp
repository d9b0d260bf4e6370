/*
 * Opens the yes/no dialog over the two buttons of UiScene, answers it by script, mouse or touch,
 * and checks the callback and what remains afterwards. DialogScene collects the answers and the
 * frame of the latest one, so a test can tell no answer, one answer and a repeated one apart. The
 * dialog is a service of the world and builds its buttons as ordinary named objects, which is why
 * click and Find reach them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "UiScene.h"
#include "platform/ui/ConfirmDialog.h"
#include "platform/ui/TextLabel.h"

using namespace engine;

namespace {

class DialogScene : public UiScene {
  protected:
    void Open() {
        dialog().SetButtonTexts("Yes", "No", "Close");
        dialog().Show("データをすべて削除しても良いですか？", [this](bool yes) {
            answers.push_back(yes);
            answeredIn = t.world.frameCount();
        });
    }
    ConfirmDialog& dialog() { return t.world.Service<ConfirmDialog>(); }
    std::vector<bool> answers;
    // Empty until an answer comes, so an unanswered dialog is not mistaken for one answered in
    // frame 0.
    std::optional<int64_t> answeredIn;
};

struct AnswerCase {
    const char* name;
    const char* script;
    bool yes;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class DialogAnswer : public DialogScene, public ::testing::WithParamInterface<AnswerCase> {};

}  // namespace

TEST_P(DialogAnswer, ClosesAndAnswersOnceInTheFrameOfTheAnswer) {
    Open();
    Run(GetParam().script, 4);
    // The whole list is compared, so the second "dialog yes" of ScriptYes, in frame 3, must not
    // call the callback again.
    EXPECT_EQ(answers, std::vector<bool>{GetParam().yes});
    EXPECT_EQ(answeredIn, 2);
    EXPECT_FALSE(dialog().isOpen());
    EXPECT_EQ(t.world.Find("DialogYesButton"), nullptr);
    EXPECT_EQ(t.world.Find("ConfirmDialog"), nullptr);
}

// The buttons sit at design (−100, −60) and (100, −60): screen (140, 340) and (340, 340) at 480 × 800.
INSTANTIATE_TEST_SUITE_P(
    ConfirmDialog, DialogAnswer,
    ::testing::Values(AnswerCase{"ClickYes", "2 click DialogYesButton\n", true},
                      AnswerCase{"ClickNo", "2 click DialogNoButton\n", false},
                      AnswerCase{"ScriptYes", "2 dialog yes\n3 dialog yes\n", true},
                      AnswerCase{"ScriptNo", "2 dialog no\n", false},
                      AnswerCase{"PointerOnYes", "1 mouse-down 140 340\n2 mouse-up 140 340\n", true},
                      AnswerCase{"TouchOnNo", "1 touch-begin 0 340 340\n2 touch-end 0 340 340\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogScene, ShowsTheMessageAndTheButtonTextsWhileOpen) {
    Open();
    ASSERT_TRUE(dialog().isOpen());
    EXPECT_EQ(t.world.Find("DialogMessage")->GetComponent<TextLabel>()->text,
              "データをすべて削除しても良いですか？");
    EXPECT_EQ(t.world.Find("DialogYesButton")->GetComponent<Button>()->text, "Yes");
    EXPECT_EQ(t.world.Find("DialogNoButton")->GetComponent<Button>()->text, "No");
    EXPECT_EQ(dialog().closeText(), "Close");
}

TEST_F(DialogScene, BlocksOtherButtonsWhileOpen) {
    Open();
    // The click of frame 1 and the mouse press of frame 2 come to nothing while the dialog is up.
    // Once frame 3 has answered it, the same click works in frame 4.
    Run("1 click StartButton\n2 mouse-down 240 300\n2 mouse-up 240 300\n3 dialog no\n4 click StartButton\n",
        4);
    EXPECT_EQ(receiver->got, std::vector<std::string>{"StartPressed@4"});
    EXPECT_TRUE(t.log->Contains("click StartButton: the confirmation dialog is open"));
}

TEST_F(DialogScene, AnswerWithoutADialogWarns) {
    Run("1 dialog yes\n", 1);
    EXPECT_TRUE(t.log->Contains("dialog yes: no confirmation dialog is open"));
}

TEST_F(DialogScene, AnswerMayOpenTheNextDialog) {
    // The second Show runs inside the callback of the first, so closing the first dialog must not
    // take the new one with it. The first callback records nothing; the single false comes from
    // the second.
    dialog().Show("first",
                  [this](bool) { dialog().Show("second", [this](bool yes) { answers.push_back(yes); }); });
    Run("1 dialog yes\n2 dialog no\n", 2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(dialog().isOpen());
}

TEST_F(DialogScene, EndsUnansweredWithItsScene) {
    Open();
    t.world.scenes().Register("next", [](World&) {});
    t.world.LoadScene("next");
    // By the time the script answers in frame 1 the old scene is gone, and the dialog has closed
    // without calling its callback.
    Run("1 dialog yes\n", 1);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(dialog().isOpen());
}
