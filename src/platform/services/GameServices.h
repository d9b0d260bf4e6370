#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"
#include "platform/services/DeferredCalls.h"
#include "platform/services/ServicesBackend.h"

namespace engine {

class World;

// How sign-in requests are answered (`--signin ok|fail|none`): by the games service, or, for tests, with a
// failure or never.
enum class SignInAnswer { Succeed, Fail, NeverAnswer };

// One of the client's own screens, shown over the game until a click: its title and its lines.
struct ServicesScreen {
    std::string title;
    std::vector<std::string> lines;
};

// The game-services client: the games service behind it (set by the game; without one, sign-in fails as when
// the service is out of reach), the client's screens as overlays. Requests while nobody is signed in fail
// within the call; every other answer comes on a later frame, on the main thread.
class GameServices : public Subsystem {
  public:
    static constexpr int kOrder = kOrderServices;
    using Completion = std::function<void(bool success)>;

    explicit GameServices(World& world);

    SignInAnswer signInAnswer = SignInAnswer::Succeed;
    void setBackend(std::unique_ptr<ServicesBackend> backend) { backend_ = std::move(backend); }

    // Makes this client the active game-services platform; every other operation needs it. Harmless twice.
    void Activate();
    bool active() const { return active_; }

    // Interactive sign-in of the local player.
    void Authenticate(Completion completion);
    bool signedIn() const { return signedIn_; }
    void SignOut();
    // The signed-in player, as the service knows them; never under age.
    const std::string& userName() const { return account_.userName; }
    const std::string& userId() const { return account_.userId; }
    bool underage() const { return false; }

    void ShowAchievements();
    // Every leaderboard's best score, as a time.
    void ShowLeaderboards();
    // Every achievement the game has, as id and title in the game's order: the achievements screen then lists
    // them all as locked or unlocked. Without it the screen lists the unlocked ids.
    std::vector<std::pair<std::string, std::string>> achievementTitles;

    // The screen to draw over the game, if one is open.
    const std::optional<ServicesScreen>& screen() const { return screen_; }

    // Progress of 100 or more unlocks the achievement; less is accepted and changes nothing.
    void ReportProgress(const std::string& achievementId, double progress, Completion completion);
    void ReportScore(int64_t score, const std::string& leaderboardId, Completion completion);

    // The player's unlocked achievements and best scores, by identifier.
    std::vector<std::string> UnlockedAchievements();
    std::vector<std::pair<std::string, int64_t>> BestScores();

    // A shown screen takes all input; a press on it, Escape or B closes it at the end of the frame.
    void BeginFrame() override;
    void LateFrame(float deltaTime) override;

  private:
    void RequireActive(const char* operation) const;
    // Sends a signed-in request, its answer for a later frame; fails it now while nobody is signed in.
    void Request(Completion completion, const std::function<void(ServicesBackend::Done)>& send);
    // Hands an answer over on the frame after `asked` at the earliest.
    void Answer(int64_t asked, std::function<void()> answer);
    void Open(ServicesScreen screen);

    World& world_;
    ServicesAccount account_;
    DeferredCalls answers_;
    std::optional<ServicesScreen> screen_;
    int64_t screenOpenedIn_ = 0;
    bool active_ = false;
    bool signedIn_ = false;
    bool closeRequested_ = false;
    // Last, so that it goes first: its answers reach the members above.
    std::unique_ptr<ServicesBackend> backend_;
};

}  // namespace engine
