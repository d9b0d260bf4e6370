#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.h"

using namespace engine;

namespace {

// Writes every step and every contact its object receives into a shared journal.
class ContactJournal : public Component {
    ENGINE_COMPONENT(ContactJournal)
  public:
    explicit ContactJournal(std::vector<std::string>& journal) : journal_(journal) {}
    std::function<void(const Collision&)> onBegin;

    void OnContactBegin(const Collision& c) override {
        Note("begin", c);
        if (onBegin) onBegin(c);
    }
    void OnContactStay(const Collision& c) override { Note("stay", c); }
    void OnContactEnd(const Collision& c) override { Note("end", c); }

  private:
    void Note(const char* what, const Collision& c) {
        journal_.push_back(name() + " " + what + " " + (c.gameObject ? c.gameObject->name() : "?") +
                           (c.rigidbody ? " (body)" : ""));
    }
    std::vector<std::string>& journal_;
};

class StepMarker : public Component {
    ENGINE_COMPONENT(StepMarker)
  public:
    explicit StepMarker(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPhysicsStep() override { journal_.push_back("step"); }

  private:
    std::vector<std::string>& journal_;
};

// The steps' entries, one string per step, for the contacts that mention `name`.
std::vector<std::string> PerStep(const std::vector<std::string>& journal, const std::string& who) {
    std::vector<std::string> steps;
    for (const auto& entry : journal) {
        if (entry == "step") {
            steps.emplace_back();
        } else if (!steps.empty() && entry.rfind(who + " ", 0) == 0) {
            steps.back() += (steps.back().empty() ? "" : "; ") + entry.substr(who.size() + 1);
        }
    }
    return steps;
}

}  // namespace

TEST(Contacts, BallDroppedOnABoxAndRolledOffOntoAMeshBeginsStaysEveryStepAndEnds) {
    PhysicsScene s;
    std::vector<std::string> journal;
    s.world.CreateObject("Clock").AddComponent<StepMarker>(journal);
    auto& box = s.Solid(Mesh::Box({2, 1, 2}), {0, -0.5f, 0}, "Box");
    auto& floor = s.Solid(Mesh::FlatFloor(20, 20, 20), {0, -3, 0}, "Floor");
    box.AddComponent<ContactJournal>(journal);
    floor.AddComponent<ContactJournal>(journal);
    auto& ball = s.Ball({0, 1.5f, 0});
    ball.AddComponent<ContactJournal>(journal);
    RigidBody& rb = PhysicsScene::Body(ball);
    s.Steps(60);
    rb.setVelocity({3, 0, 0});
    s.Steps(150);

    std::vector<std::string> onBall = PerStep(journal, "Ball");
    std::vector<std::string> onBox = PerStep(journal, "Box");
    // Each step says, for the ball, what began, lasted or ended: collapse runs of equal steps.
    std::vector<std::string> runs;
    std::vector<int> lengths;
    for (const auto& step : onBall) {
        if (runs.empty() || runs.back() != step) {
            runs.push_back(step);
            lengths.push_back(0);
        }
        ++lengths.back();
    }
    ASSERT_EQ(runs, (std::vector<std::string>{"", "begin Box", "stay Box", "end Box", "", "begin Floor",
                                              "stay Floor"}));
    // One begin step, then exactly one stay in every step of the contact (the ball rested from its landing
    // until the push at step 60, then rolled a metre), then one end step.
    EXPECT_EQ(lengths[1], 1);
    EXPECT_GT(lengths[2], 50);
    EXPECT_EQ(lengths[3], 1);
    EXPECT_EQ(lengths[5], 1);
    // The box hears the same story about the ball, with the ball's body.
    for (size_t i = 0; i < onBall.size(); ++i) {
        std::string mirrored = onBall[i];
        for (auto pos = mirrored.find("Box"); pos != std::string::npos; pos = mirrored.find("Box", pos))
            mirrored.replace(pos, 3, "Ball (body)");
        if (onBall[i].find("Floor") == std::string::npos) {
            EXPECT_EQ(onBox[i], mirrored) << "step " << i;
        }
    }
}

TEST(Contacts, TheOtherLayerComesWithTheContact) {
    PhysicsScene s;
    std::vector<std::string> journal;
    auto& zone = s.Solid(Mesh::Box({4, 1, 4}), {0, -0.5f, 0}, "Zone");
    s.world.NameLayer(12, "Removal");
    zone.setLayer(s.world.NameToLayer("Removal"));
    auto& ball = s.Ball({0, 0.6f, 0});
    std::string layerName;
    ball.AddComponent<ContactJournal>(journal).onBegin = [&](const Collision& c) {
        layerName = s.world.LayerToName(c.layer);
        s.world.Destroy(ball);
    };
    s.Steps(10);
    EXPECT_EQ(layerName, "Removal");
    EXPECT_EQ(s.world.Find("Ball"), nullptr);
}

TEST(Contacts, BodiesLeavingDuringDeliveryEndTheirContactsAtTheNextStep) {
    PhysicsScene s;
    std::vector<std::string> journal;
    s.world.CreateObject("Clock").AddComponent<StepMarker>(journal);
    auto& ground = s.Solid(Mesh::Box({10, 1, 10}), {0, -0.5f, 0}, "Ground");
    ground.AddComponent<ContactJournal>(journal);
    auto& a = s.Ball({-2, 0.5f, 0}, "A");
    auto& b = s.Ball({2, 0.5f, 0}, "B");
    // A takes its own collider away, B destroys itself, both while the ground's begin is delivered.
    ground.GetComponent<ContactJournal>()->onBegin = [&](const Collision& c) {
        if (c.gameObject == &a) a.GetComponent<SphereCollider>()->setEnabled(false);
        if (c.gameObject == &b) s.world.Destroy(b);
    };
    s.Steps(3);
    std::vector<std::string> onGround = PerStep(journal, "Ground");
    ASSERT_GE(onGround.size(), 3u);
    EXPECT_EQ(onGround[0], "begin A (body); begin B (body)");
    // A keeps its body without a collider; B's body went with B.
    EXPECT_EQ(onGround[1], "end A (body); end B");
    EXPECT_EQ(onGround[2], "");
    EXPECT_EQ(s.world.Find("B"), nullptr);

    // A's body has no collider now: it falls through the ground, and comes back onto it with a new one.
    s.Steps(20);
    EXPECT_LT(a.transform().position().y, 0.0f);
    a.transform().setPosition({-2, 0.5f, 0});
    PhysicsScene::Body(a).setVelocity({0, 0, 0});
    a.AddComponent<SphereCollider>();
    journal.clear();
    s.Steps(5);
    EXPECT_EQ(PerStep(journal, "Ground")[0], "begin A (body)");
    EXPECT_LT(std::abs(a.transform().position().y - 0.5f), 0.02f);
}

TEST(Contacts, CollidersAddedOneObjectPerFrameCatchAHangingBall) {
    PhysicsScene s;
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 5; ++i) {
        auto& piece = s.world.CreateObject("Piece" + std::to_string(i));
        piece.transform().setPosition({0, -0.5f - static_cast<float>(i), 0});
        piece.AddComponent<MeshFilter>(Mesh::Box({3, 1, 3}));
        pieces.push_back(&piece);
    }
    auto& ball = s.world.CreateObject("Ball");
    ball.transform().setPosition({0, 0.5f, 0});
    ball.AddComponent<SphereCollider>();
    RigidBody& rb = ball.AddComponent<RigidBody>();
    rb.setUseGravity(false);
    for (GameObject* piece : pieces) {
        piece->AddComponent<MeshCollider>();
        piece->setStatic(true);
        s.Frames(1);
    }
    rb.setUseGravity(true);
    s.Steps(30);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(s.physics().Raycast(ball.transform().position(), {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(hit.gameObject, pieces[0]);
}
