#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"
#include "platform/services/DeferredCalls.h"
#include "platform/services/ServiceRecords.h"

namespace engine {

class World;

// How the stand-in answers sign-in requests (`--signin ok|fail|none`).
enum class SignInAnswer { Succeed, Fail, NeverAnswer };

// One of the client's own screens, shown over the game until a click: its title and its lines.
struct ServicesScreen {
    std::string title;
    std::vector<std::string> lines;
};

// The game-services client as a local stand-in: one local player, achievements and best scores kept in the
// records database, the client's screens as overlays. Requests while nobody is signed in fail within the
// call; every other answer comes on a later frame, on the main thread.
class GameServices : public Subsystem {
  public:
    static constexpr int kOrder = kOrderServices;
    using Completion = std::function<void(bool success)>;

    explicit GameServices(World& world);

    SignInAnswer signInAnswer = SignInAnswer::Succeed;

    // Makes this client the active game-services platform; every other operation needs it. Harmless twice.
    void Activate();
    bool active() const { return active_; }

    // Interactive sign-in of the local player.
    void Authenticate(Completion completion);
    bool signedIn() const { return signedIn_; }
    void SignOut();
    // The local player: the OS login name, an id kept in the records, never under age.
    const std::string& userName() const { return userName_; }
    std::string userId();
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

    ServiceRecords& records() { return records_; }

    // A shown screen takes all input; a press on it, Escape or B closes it at the end of the frame.
    void BeginFrame() override;
    void LateFrame(float deltaTime) override;

  private:
    void RequireActive(const char* operation) const;
    // Hands a signed-in request to the next frame; fails it now while nobody is signed in.
    void Request(Completion completion, std::function<bool()> perform);
    void Open(ServicesScreen screen);

    World& world_;
    std::string userName_;
    ServiceRecords records_;
    DeferredCalls answers_;
    std::optional<ServicesScreen> screen_;
    int64_t screenOpenedIn_ = 0;
    bool active_ = false;
    bool signedIn_ = false;
    bool closeRequested_ = false;
};

}  // namespace engine
