/*
 * Puts a modal panel with one button over the two of UiScene and checks that it takes clicks and
 * gamepad focus away from them until it closes. OpenModal may be called at any point between
 * frames; the panel hides itself when its button's message arrives.
 */
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"

using engine::PadButton;

namespace {

// The two buttons of the scene, and a third on a modal panel opened over them.
class ModalAndPad : public UiScene {
  protected:
    void OpenModal() {
        auto& canvas = *t.world.Find("Canvas");
        auto& panel = t.world.CreateObject("Overlay", &canvas);
        panel.AddComponent<engine::Panel>().modal = true;
        auto& target = *t.world.Find("Handlers");
        // The handler keeps a reference to the panel object, which the world owns, so it must not
        // run once that object is destroyed. It adds nothing to got, so closing leaves no entry
        // there.
        target.GetComponent<Receiver>()->OnMessage("ClosePressed", [&panel] { panel.setActive(false); });
        AddButton(t.world, panel, "CloseButton", {0.0f, 200.0f}, "ClosePressed", target);
        overlay = &panel;
    }
    void Pad(PadButton button) {
        t.world.input().BeginFrame(t.world.time());
        t.world.input().SetPadButton(button, true);
        t.world.Frame(TestWorld::kDt);
        // The release gets a frame of its own, so that the next call is seen as a new press; each
        // Pad takes two frames.
        t.world.input().BeginFrame(t.world.time());
        t.world.input().SetPadButton(button, false);
        t.world.Frame(TestWorld::kDt);
    }
    const engine::Button* Focused() { return t.world.Service<engine::Ui>().focused(); }

    engine::GameObject* overlay = nullptr;
};

}  // namespace

TEST_F(ModalAndPad, AnOpenModalPanelTakesEveryPressUntilItCloses) {
    OpenModal();
    // StartButton sits at design (0, -100): screen (240, 300) on the 480 × 800 screen.
    Run("2 mouse-down 240 300\n3 mouse-up 240 300\n4 click StartButton\n", 5);
    EXPECT_TRUE(receiver->got.empty());
    EXPECT_TRUE(t.log->Contains("click StartButton: covered by Overlay"));
    // The click of frame 6 hides the overlay, and by frame 8 StartButton can be clicked again.
    Run("6 click CloseButton\n8 click StartButton\n", 9);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"StartPressed@8"}));
}

TEST_F(ModalAndPad, TheDpadMovesTheFocusAndAPressesTheFocusedButton) {
    t.Frames(1);
    EXPECT_EQ(Focused(), nullptr);
    Pad(PadButton::Down);
    EXPECT_EQ(Focused(), start) << "the first press picks the top button";
    Pad(PadButton::Down);
    EXPECT_EQ(Focused(), back);
    Pad(PadButton::Down);
    EXPECT_EQ(Focused(), back) << "nothing further down";
    Pad(PadButton::A);
    Pad(PadButton::Up);
    Pad(PadButton::A);
    EXPECT_EQ(receiver->got.size(), 2u);
    // The names are compared without their frame numbers, since what counts here is which button A
    // pressed and in what order.
    EXPECT_EQ(receiver->got[0].substr(0, 12), "BackPressed@");
    EXPECT_EQ(receiver->got[1].substr(0, 13), "StartPressed@");

    // A modal panel keeps the focus among its own buttons.
    OpenModal();
    // The focus on StartButton is lost as soon as the panel is open, with no frame run in between.
    EXPECT_EQ(Focused(), nullptr);
    Pad(PadButton::Up);
    EXPECT_EQ(Focused()->gameObject().name(), "CloseButton");
}
