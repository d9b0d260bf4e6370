/*
 * Runs a single frame and compares the order in which a component and a service are called. Both
 * write a word to one shared journal, and a scripted click adds the message handler's entry, so
 * the expected list is the frame's sequence from start to late service work.
 */
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/core/ServiceOrder.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

class Noter : public Component {
    ENGINE_COMPONENT(Noter)
  public:
    void OnCreate() override {
        OnMessage("StartPressed", [] { journal.push_back("click"); });
    }
    void OnStart() override { journal.push_back("start"); }
    void OnPhysicsStep() override { journal.push_back("step"); }
    void OnFrame() override { journal.push_back("frame"); }
};

class NotingService : public Subsystem {
  public:
    static constexpr int kOrder = kOrderRender;
    explicit NotingService(World&) {}
    void BeginFrame() override { journal.push_back("service begin"); }
    void LateFrame(float) override { journal.push_back("service late"); }
};

}  // namespace

TEST(FrameOrder, ServicesBeginTheFrameAfterStartsAndBeforePhysicsWithUiClicksFirst) {
    // The journal is global and outlives the test, so a repeated run in the same process would
    // otherwise begin with old entries.
    journal.clear();
    TestWorld t;
    t.Load("s", [](World& w) {
        w.Service<NotingService>();
        auto& handlers = w.CreateObject("Handlers");
        handlers.AddComponent<Noter>();
        auto& canvas = Canvas::Create(w);
        w.CreateObject("StartButton", &canvas).AddComponent<Button>("Start", handlers.ref(), "StartPressed");
    });
    t.world.input().BeginFrame(t.world.time());
    // The click names the object, StartButton, and not "Start", the button's first argument. It is
    // queued after the input's BeginFrame and before the world's Frame, the order Run keeps too.
    t.world.input().AddAction({UiAction::Kind::Click, "StartButton"});
    t.world.Frame(0.02);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start", "click", "service begin", "step", "frame", "service late"}));
}
