#include "platform/services/GameServices.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/World.h"
#include "platform/services/ScreenClick.h"

namespace engine {
namespace {

constexpr const char* kClientName = "game services";

// Scores are times in milliseconds, shown as the game shows times: mm:ss.hh.
std::string TimeText(int64_t milliseconds) {
    return fmt::format("{:02}:{:02}.{:02}", milliseconds / 60000, milliseconds / 1000 % 60,
                       milliseconds % 1000 / 10);
}

}  // namespace

GameServices::GameServices(World& world) : world_(world) {}

void GameServices::Activate() { active_ = true; }

void GameServices::Authenticate(Completion completion) {
    RequireActive("Authenticate");
    if (signInAnswer == SignInAnswer::NeverAnswer) return;
    const int64_t asked = world_.frameCount();
    auto answer = [this, asked, completion = std::move(completion)](std::optional<ServicesAccount> account) {
        Answer(asked, [this, account = std::move(account), completion] {
            signedIn_ = account.has_value();
            if (account) account_ = *account;
            completion(signedIn_);
        });
    };
    if (signInAnswer == SignInAnswer::Succeed && backend_) {
        backend_->SignIn(std::move(answer));
    } else {
        answer(std::nullopt);
    }
}

void GameServices::SignOut() {
    RequireActive("SignOut");
    signedIn_ = false;
}

void GameServices::ShowAchievements() {
    RequireActive("ShowAchievements");
    ServicesScreen screen{"Achievements", UnlockedAchievements()};
    if (!achievementTitles.empty()) {
        const std::vector<std::string> unlocked = std::move(screen.lines);
        screen.lines.clear();
        for (const auto& [id, title] : achievementTitles) {
            const bool done = std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
            screen.lines.push_back(title + (done ? "  UNLOCKED" : "  LOCKED"));
        }
    }
    if (screen.lines.empty()) screen.lines.push_back("No achievement unlocked yet");
    Open(std::move(screen));
}

void GameServices::ShowLeaderboards() {
    RequireActive("ShowLeaderboards");
    ServicesScreen screen{"Leaderboards", {}};
    for (const auto& [leaderboard, best] : BestScores()) {
        screen.lines.push_back(leaderboard + "  " + TimeText(best));
    }
    if (screen.lines.empty()) screen.lines.push_back("No score posted yet");
    Open(std::move(screen));
}

void GameServices::ReportProgress(const std::string& achievementId, double progress, Completion completion) {
    RequireActive("ReportProgress");
    Request(std::move(completion), [&](ServicesBackend::Done done) {
        if (progress < 100.0) {
            done(true);
        } else {
            backend_->Unlock(achievementId, std::move(done));
        }
    });
}

void GameServices::ReportScore(int64_t score, const std::string& leaderboardId, Completion completion) {
    RequireActive("ReportScore");
    Request(std::move(completion),
            [&](ServicesBackend::Done done) { backend_->PostScore(leaderboardId, score, std::move(done)); });
}

std::vector<std::string> GameServices::UnlockedAchievements() {
    return backend_ ? backend_->UnlockedAchievements() : std::vector<std::string>{};
}

std::vector<std::pair<std::string, int64_t>> GameServices::BestScores() {
    return backend_ ? backend_->BestScores() : std::vector<std::pair<std::string, int64_t>>{};
}

void GameServices::BeginFrame() {
    if (!screen_) return;
    const Input& input = world_.input();
    closeRequested_ =
        screenOpenedIn_ < world_.frameCount() &&
        (ScreenClicked(input) || input.GetKeyDown(Key::Escape) || input.GetPadButtonDown(PadButton::B));
    world_.input().Capture();
}

void GameServices::LateFrame(float) {
    if (screen_ && std::exchange(closeRequested_, false)) screen_.reset();
    if (backend_) backend_->Poll();
    answers_.RunDue(world_.frameCount(), kClientName);
}

void GameServices::RequireActive(const char* operation) const {
    if (!active_) throw std::logic_error(fmt::format("{}: {} before Activate", kClientName, operation));
}

void GameServices::Request(Completion completion, const std::function<void(ServicesBackend::Done)>& send) {
    // Signed in means a backend answered the sign-in.
    if (!signedIn_ || !backend_) {
        completion(false);
        return;
    }
    const int64_t asked = world_.frameCount();
    send([this, asked, completion = std::move(completion)](bool success) {
        Answer(asked, [completion, success] { completion(success); });
    });
}

void GameServices::Answer(int64_t asked, std::function<void()> answer) {
    answers_.Add(asked, std::move(answer));
}

void GameServices::Open(ServicesScreen screen) {
    screen_ = std::move(screen);
    screenOpenedIn_ = world_.frameCount();
}

}  // namespace engine
