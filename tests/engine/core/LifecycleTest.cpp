/*
 * Builds small scenes in a TestWorld, advances it by a number of frames and compares what happened
 * with the expected order of hooks, lookups, scene loads, physics steps, messages and contacts.
 * Recording components append short strings to one shared journal, so the order across several
 * objects can be checked as a single list. The journal outlives the tests, so a test that reads it
 * must clear it before building its scene. A scene comes from a builder function given to Load or
 * registered by name, and Frames then runs it with a given frame length.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestWorld.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

// Writes "tag:hook" to the journal from each hook it overrides. Its own checks of order depend on
// the hooks doing nothing else.
class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
  public:
    explicit Recorder(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
    int frames = 0;
    void Note(const std::string& what) { journal.push_back(tag + ":" + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override {
        // Only the first frame is noted, which keeps the journal short in long runs, but the
        // counter goes on counting every call.
        if (frames++ < 1) Note("frame");
    }
    void OnPhysicsStep() override { Note("step"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

// Overrides no hook. It stands in wherever a test needs a component that can be found or destroyed
// but leaves no trace in the journal.
class Idle : public Component {
    ENGINE_COMPONENT(Idle)
};

// Derives from Idle so that a search for Idle has to find it as well; the tag tells instances
// apart.
class Tagged : public Idle {
    ENGINE_COMPONENT(Tagged)
  public:
    explicit Tagged(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
};

// Keeps the order of the search result, so comparing the tags checks both which components were
// found and in what order.
std::vector<std::string> TagsOf(const std::vector<Tagged*>& found) {
    std::vector<std::string> tags;
    tags.reserve(found.size());
    for (const Tagged* t : found) tags.push_back(t->tag);
    return tags;
}

}  // namespace

TEST(Lifecycle, HooksRunInOrderAndOnlyWhenOverridden) {
    journal.clear();
    TestWorld t;
    GameObject* a = nullptr;
    t.Load("s", [&](World& w) {
        a = &w.CreateObject("A");
        a->AddComponent<Recorder>("a");
        // Created after the builder has set fields, in creation order.
        journal.push_back("built");
    });
    // 0.02 s is one fixed step, so exactly one step is noted, between start and the first frame
    // hook.
    t.Frames(1, 0.02f);
    // Switching the object off and on runs disable and enable at once, inside the calls. Start is
    // not repeated.
    a->setActive(false);
    a->setActive(true);
    // Only asks for destruction: disable and destroy come during the next frame, after the
    // "destroy requested" mark.
    t.world.Destroy(*a);
    journal.push_back("destroy requested");
    // A frame of zero length owes no physics step, so the teardown is all that this frame adds to
    // the journal.
    t.Frames(1, 0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "a:create", "a:enable", "a:start", "a:step",
                                                 "a:frame", "a:disable", "a:enable", "destroy requested",
                                                 "a:disable", "a:destroy"}));
    EXPECT_EQ(HookMaskOf<Idle>(), 0u);
    // The create, enable, start, disable and destroy hooks that Recorder also overrides have no
    // part in the mask; only the frame and step bits are set.
    EXPECT_EQ(HookMaskOf<Recorder>(), kHookFrame | kHookPhysicsStep);
}

TEST(Lifecycle, ComponentAddedDuringFrameStartsNextFrame) {
    journal.clear();
    TestWorld t;
    t.Load("s", [](World& w) { w.CreateObject("A"); });
    t.Frames(1);
    // Outside a scene builder, create and enable run inside AddComponent itself, while start waits
    // for the next frame.
    auto& late = t.world.Find("A")->AddComponent<Recorder>("late");
    EXPECT_EQ(journal, (std::vector<std::string>{"late:create", "late:enable"}));
    t.Frames(1);
    EXPECT_EQ(journal.back(), "late:frame");
    EXPECT_EQ(late.frames, 1);
}

TEST(Lifecycle, StartsRunInCreationOrderWhateverOrderTheyWereEnabledIn) {
    journal.clear();
    TestWorld t;
    GameObject* first = nullptr;
    t.Load("s", [&](World& w) {
        first = &w.CreateObject("First");
        first->setActive(false);
        first->AddComponent<Recorder>("first");
        w.CreateObject("Second").AddComponent<Recorder>("second");
    });
    // Enabled after "second", so it joins the start queue behind it.
    first->setActive(true);
    t.Frames(1);
    // Gives the position of the first start note for a tag. Positions in the same vector can be
    // compared to tell which came first.
    auto start = [](const std::string& tag) {
        return std::find(journal.begin(), journal.end(), tag + ":start");
    };
    // A missing note would give end(), which lies behind every real position and could make the
    // comparison below pass for the wrong reason.
    ASSERT_NE(start("first"), journal.end());
    ASSERT_NE(start("second"), journal.end());
    EXPECT_LT(start("first"), start("second"));
}

namespace {

// Adds a recorder to its own object from one of its hooks.
class Spawner : public Component {
    ENGINE_COMPONENT(Spawner)
  public:
    enum Moment { kStart, kStep, kFrame };
    explicit Spawner(Moment when) : when(when) {}
    Moment when;
    Recorder* spawned = nullptr;
    void OnStart() override { Spawn(kStart); }
    void OnPhysicsStep() override { Spawn(kStep); }
    void OnFrame() override { Spawn(kFrame); }

  private:
    void Spawn(Moment now) {
        // The step and frame hooks come again in later frames; the null check keeps the recorder
        // to a single one.
        if (now == when && !spawned) spawned = &gameObject().AddComponent<Recorder>("spawned");
    }
};

}  // namespace

// A component made by another one's hook is created and enabled at once but takes no per-frame or per-step
// hook before its own start, which comes in the next frame.
TEST(Lifecycle, ComponentMadeDuringAHookGetsNoHookBeforeItsStart) {
    // The three moments differ in what is still to come in the frame: after a spawn in start or
    // step, the frame hook is yet to run and must skip the newcomer.
    for (Spawner::Moment when : {Spawner::kStart, Spawner::kStep, Spawner::kFrame}) {
        SCOPED_TRACE(when);
        journal.clear();
        TestWorld t;
        t.Load("s", [when](World& w) { w.CreateObject("A").AddComponent<Spawner>(when); });
        // 0.02 s makes each frame run one physics step, so the step hook gets its chance in both
        // frames.
        t.Frames(1, 0.02);
        ASSERT_NE(t.world.Find("A")->GetComponent<Spawner>()->spawned, nullptr);
        EXPECT_EQ(journal, (std::vector<std::string>{"spawned:create", "spawned:enable"}));
        t.Frames(1, 0.02);
        EXPECT_EQ(journal, (std::vector<std::string>{"spawned:create", "spawned:enable", "spawned:start",
                                                     "spawned:step", "spawned:frame"}));
    }
}

TEST(Lifecycle, DestroyedObjectsAndComponentsReadAsEmptyAfterTheFrame) {
    TestWorld t;
    t.Load("s", [](World& w) {
        auto& parent = w.CreateObject("Parent");
        w.CreateObject("Child", &parent).AddComponent<Idle>();
    });
    GameObject* parent = t.world.Find("Parent");
    // A Ref turns empty when its target is destroyed. The plain parent pointer does not, so it
    // must not be used once the frame has run.
    Ref<GameObject> child = t.world.Find("Child")->ref();
    Ref<Idle> idle = RefTo(child->GetComponent<Idle>());
    // Destroying the parent takes the child and the child's components with it.
    t.world.Destroy(*parent);
    EXPECT_TRUE(child);  // still there until the end of the frame
    t.Frames(1);
    EXPECT_FALSE(child);
    EXPECT_FALSE(idle);
    EXPECT_EQ(idle.get(), nullptr);
    EXPECT_EQ(t.world.Find("Child"), nullptr);
}

TEST(Lifecycle, FindByNameSkipsInactiveAndFollowsRenames) {
    TestWorld t;
    t.Load("s", [](World& w) {
        w.CreateObject("Same").setActive(false);
        w.CreateObject("Same");
    });
    GameObject* found = t.world.Find("Same");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->activeSelf());
    found->setName("Other");
    EXPECT_EQ(t.world.Find("Other"), found);
    // The other object is still called "Same", but it is inactive and so is not found.
    EXPECT_EQ(t.world.Find("Same"), nullptr);
}

TEST(Lifecycle, KeptObjectsSurviveLoadsAndAreFoundFirst) {
    TestWorld t;
    t.world.scenes().Register("one", [](World& w) {
        auto& keeper = w.CreateObject("Keeper");
        keeper.AddComponent<Idle>();
        w.DontDestroyOnLoad(keeper);
        w.CreateObject("Local").AddComponent<Idle>();
    });
    t.world.scenes().Register("two", [](World& w) { w.CreateObject("Second").AddComponent<Idle>(); });
    t.world.LoadSceneNow("one");
    // Unlike LoadSceneNow, this takes effect in a frame, which is why one is run before the
    // checks.
    t.world.LoadScene("two");
    t.Frames(1);
    EXPECT_EQ(t.world.sceneName(), "two");
    EXPECT_NE(t.world.Find("Keeper"), nullptr);
    EXPECT_EQ(t.world.Find("Local"), nullptr);
    // Both Keeper and Second hold an Idle now; the kept object comes before those of the loaded
    // scene.
    EXPECT_EQ(&t.world.FindObjectOfType<Idle>()->gameObject(), t.world.Find("Keeper"));
    EXPECT_EQ(t.world.Roots().front()->name(), "Keeper");
}

TEST(Lifecycle, FindingByTypeKeepsItsOrderAsComponentsComeAndGo) {
    TestWorld t;
    t.Load("s", [](World& w) {
        w.CreateObject("A").AddComponent<Tagged>("a1");
        w.CreateObject("B").AddComponent<Tagged>("b1");
    });
    GameObject& a = *t.world.Find("A");
    GameObject& b = *t.world.Find("B");
    EXPECT_EQ(TagsOf(t.world.FindObjectsOfType<Tagged>()), (std::vector<std::string>{"a1", "b1"}));
    // Looked up before: later changes must keep object order, then the order added within an object.
    b.AddComponent<Tagged>("b2");
    a.AddComponent<Tagged>("a2");
    GameObject& c = t.world.CreateObject("C");
    c.AddComponent<Tagged>("c1");
    EXPECT_EQ(TagsOf(t.world.FindObjectsOfType<Tagged>()),
              (std::vector<std::string>{"a1", "a2", "b1", "b2", "c1"}));
    // A base type finds its derived components too, and stays in step with them.
    EXPECT_EQ(t.world.FindObjectsOfType<Idle>().size(), 5u);
    t.world.DontDestroyOnLoad(c);
    b.setActive(false);
    // GetComponent returns the first one added, a1. It drops out of searches at once, before the
    // end of the frame.
    t.world.Destroy(*a.GetComponent<Tagged>());
    // c1 moved to the front because kept objects come first, b1 and b2 are hidden with their
    // inactive object, and a1 is being destroyed.
    EXPECT_EQ(TagsOf(t.world.FindObjectsOfType<Tagged>()), (std::vector<std::string>{"c1", "a2"}));
    t.Frames(1);
    EXPECT_EQ(t.world.FindObjectOfType<Tagged>()->tag, "c1");
    t.world.Destroy(c);
    t.Frames(1);
    EXPECT_EQ(TagsOf(t.world.FindObjectsOfType<Tagged>()), (std::vector<std::string>{"a2"}));
    // Of the five only a2 is left active, and the search by base type must agree with the one by
    // derived type.
    EXPECT_EQ(t.world.FindObjectsOfType<Idle>().size(), 1u);
}

TEST(Lifecycle, DestroyingANestedWorldBringsBackTheOuterOne) {
    TestWorld outer;
    {
        // A new world makes itself the current one, and its destructor puts back the world that
        // was current before, so worlds must end in the reverse order of their creation.
        TestWorld inner;
        EXPECT_EQ(&World::Current(), &inner.world);
    }
    EXPECT_EQ(&World::Current(), &outer.world);
}

TEST(Lifecycle, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    TestWorld t;
    t.world.scenes().Register("one", [](World& w) { w.CreateObject("First"); });
    t.world.scenes().Register("two", [](World& w) { w.CreateObject("Second"); });
    t.world.LoadSceneNow("one");
    auto load = t.world.LoadSceneAsync("two");
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    // However many frames pass, progress stops at 0.9 and the old scene stays in place while the
    // flag is unset.
    t.Frames(5);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_EQ(t.world.sceneName(), "one");
    load->allowSceneActivation = true;
    // One frame after the flag is set, the load completes and the scenes are swapped.
    t.Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(t.world.sceneName(), "two");
    EXPECT_NE(t.world.Find("Second"), nullptr);
    EXPECT_EQ(t.world.Find("First"), nullptr);
}

TEST(Lifecycle, PhysicsStepsFollowTheFixedStepWithCatchUpLimit) {
    journal.clear();
    TestWorld t;
    t.Load("s", [](World& w) { w.CreateObject("A").AddComponent<Recorder>("a"); });
    auto steps = [] { return std::count(journal.begin(), journal.end(), "a:step"); };
    t.Frames(3, 1.0f / 60.0f);  // 0.05 s: two steps
    EXPECT_EQ(steps(), 2);
    // A long hitch catches up at most 0.333 s: with the 0.01 s left over, 17 more steps.
    t.Frames(1, 1.0f);
    // 0.01 s left over plus the capped 0.333 s makes 0.343 s, and 0.343 / 0.02 = 17.15, so 17
    // whole steps.
    EXPECT_EQ(steps(), 2 + 17);
}

TEST(Lifecycle, CatchUpLimitDropsOwedStepsAndTheGameTimeWithThem) {
    journal.clear();
    TestWorld t;
    t.Load("s", [](World& w) { w.CreateObject("A").AddComponent<Recorder>("a"); });
    auto steps = [] { return std::count(journal.begin(), journal.end(), "a:step"); };
    int asked = 0;
    // A limit that lets three steps through per frame, as a wall clock on a heavy scene would.
    t.world.setCatchUpLimit([&] { return ++asked % 3 == 0; });
    // The limit answers true on its third call, which ends this frame's catch-up after three
    // steps.
    t.Frames(1, 0.25);  // 12 steps owed and 0.01 s over
    EXPECT_EQ(steps(), 3);
    // The nine dropped steps take 9 * 0.02 = 0.18 s out of the frame: 0.25 - 0.18 = 0.07, which is
    // three steps and the 0.01 s remainder. The game clock below advances by the same shortened
    // amount.
    EXPECT_NEAR(t.world.deltaTime(), 0.07, 1e-6);
    EXPECT_NEAR(t.world.time(), 0.07, 1e-6);
    // The fraction of a step that was not owed carries over as ever: 0.01 + 0.01 makes one step.
    t.Frames(1, 0.01);
    EXPECT_EQ(steps(), 4);
    EXPECT_NEAR(t.world.time(), 0.08, 1e-6);
}

TEST(Messages, ReachEveryAnsweringComponentAndUnknownNamesAreIgnored) {
    TestWorld t;
    int calls = 0;
    t.Load("s", [&](World& w) {
        auto& o = w.CreateObject("A");
        // Handlers belong to the component and not to its type, so two Idles on one object both
        // answer and one message makes two calls.
        o.AddComponent<Idle>().OnMessage("Ping", [&] { ++calls; });
        o.AddComponent<Idle>().OnMessage("Ping", [&] { ++calls; });
    });
    t.world.Find("A")->SendMessage("Ping");
    t.world.Find("A")->SendMessage("Nobody");
    EXPECT_EQ(calls, 2);
}

namespace {

class ContactNote : public Component {
    ENGINE_COMPONENT(ContactNote)
  public:
    explicit ContactNote(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
    void OnContactBegin(const Collision& c) override {
        // The collision names the other object of the pair, so the note reads as "own tag met
        // other name".
        journal.push_back(tag + " met " + c.gameObject->name());
    }
};

}  // namespace

TEST(Contacts, BothObjectsAnswerInComponentCreationOrder) {
    journal.clear();
    TestWorld t;
    t.Load("s", [](World& w) {
        w.CreateObject("Pad").AddComponent<ContactNote>("pad");
        w.CreateObject("Ball");
    });
    GameObject& ball = *t.world.Find("Ball");
    GameObject& pad = *t.world.Find("Pad");
    // Added later, so it answers after the pad, although the ball comes first in the pair.
    ball.AddComponent<ContactNote>("ball");
    // Each object is passed with a collision that points at its partner. The ball is first in the
    // call but its component is newer, so the pad still answers first.
    t.world.DeliverContactPair(ball, Collision{&pad}, pad, Collision{&ball}, kHookContactBegin);
    EXPECT_EQ(journal, (std::vector<std::string>{"pad met Ball", "ball met Pad"}));
}
