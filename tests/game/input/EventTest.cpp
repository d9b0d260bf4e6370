/*
 * Checks how an event keeps and calls its listeners: in the order they subscribed, with the sender
 * passed through, and with removal working back from the newest match. The listeners write their
 * name and handler into one shared journal, and the fixture's Raise returns what a single raise
 * wrote, so a test can compare whole call sequences.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "input/CustomInputEventArgs.h"
#include "input/Event.h"

namespace {

struct Listener {
    std::string name;
    // Borrowed from the fixture; sharing one journal is what makes the order between objects
    // visible.
    std::vector<std::string>* journal;
    engine::GameObject* lastSender = nullptr;

    void A(engine::GameObject& sender, const CustomInputEventArgs&) {
        lastSender = &sender;
        journal->push_back(name + ".A");
    }
    void B(engine::GameObject&, const CustomInputEventArgs&) { journal->push_back(name + ".B"); }
};

class EventTest : public ::testing::Test {
  protected:
    std::vector<std::string> Raise() {
        // Emptied first, so the returned copy holds the calls of this raise alone.
        journal.clear();
        event.Raise(sender, args);
        return journal;
    }

    TestWorld t;
    engine::GameObject& sender = t.world.CreateObject("Sender");
    CustomInputEventArgs args{std::make_shared<CustomInput>()};
    Event<CustomInputEventArgs> event;
    std::vector<std::string> journal;
    Listener a{"a", &journal};
    Listener b{"b", &journal};
};

}  // namespace

TEST_F(EventTest, RaisesListenersInSubscriptionOrderWithTheSender) {
    EXPECT_TRUE(Raise().empty());
    event.Subscribe(&b, &Listener::B);
    event.Subscribe(&a, &Listener::A);
    event.Subscribe(&b, &Listener::A);
    EXPECT_EQ(Raise(), (std::vector<std::string>{"b.B", "a.A", "b.A"}));
    EXPECT_EQ(a.lastSender, &sender);
}

TEST_F(EventTest, UnsubscribeRemovesTheMostRecentSubscriptionOfThatHandlerOnThatObject) {
    event.Subscribe(&a, &Listener::A);
    event.Subscribe(&b, &Listener::A);
    event.Subscribe(&a, &Listener::B);
    event.Subscribe(&a, &Listener::A);

    // The list a.A, b.A, a.B, a.A loses its last entry; removing the oldest match would have left
    // b.A, a.B, a.A.
    event.Unsubscribe(&a, &Listener::A);
    EXPECT_EQ(Raise(), (std::vector<std::string>{"a.A", "b.A", "a.B"}));
    event.Unsubscribe(&a, &Listener::A);
    EXPECT_EQ(Raise(), (std::vector<std::string>{"b.A", "a.B"}));
    // Nothing left to remove for these.
    event.Unsubscribe(&a, &Listener::A);
    event.Unsubscribe(&b, &Listener::B);
    EXPECT_EQ(Raise(), (std::vector<std::string>{"b.A", "a.B"}));
    EXPECT_TRUE(event.HasListeners());
}

TEST_F(EventTest, ListenerThatUnsubscribesWhileRaisedMissesOnlyLaterRaises) {
    struct Leaver {
        Event<CustomInputEventArgs>* event;
        int calls = 0;
        void Leave(engine::GameObject&, const CustomInputEventArgs&) {
            ++calls;
            event->Unsubscribe(this, &Leaver::Leave);
        }
    } leaver{&event};
    // Subscribed ahead of a, so it removes itself while a is still waiting for its call; a.A must
    // be raised all the same.
    event.Subscribe(&leaver, &Leaver::Leave);
    event.Subscribe(&a, &Listener::A);
    EXPECT_EQ(Raise(), (std::vector<std::string>{"a.A"}));
    EXPECT_EQ(Raise(), (std::vector<std::string>{"a.A"}));
    EXPECT_EQ(leaver.calls, 1);
}
