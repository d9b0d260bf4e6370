/*
 * Acts as a games platform inside the process: requests become callbacks queued in answers_ under
 * the current frame number, and LateFrame runs those from earlier frames. Activate must come
 * first, since RequireActive throws std::logic_error otherwise. Achievements and scores pass
 * through records_. The two Show methods fill screen_, which BeginFrame checks for a closing press
 * and LateFrame clears.
 */
#include "platform/services/GameServices.h"

#include <fmt/core.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/core/World.h"
#include "platform/services/ScreenClick.h"

namespace engine {
namespace {

constexpr const char* kClientName = "game services";

std::string LoginName() {
#ifndef __EMSCRIPTEN__
    // The browser build's C library names every user "web_user"; under node, USER holds the login name.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) return entry->pw_name;
#endif
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "player";
}

// Scores are times in milliseconds, shown as the game shows times: mm:ss.hh.
std::string TimeText(int64_t milliseconds) {
    // Integer division cuts off, never rounds: 83456 ms gives 1 minute, 83 % 60 = 23 seconds and
    // 456 / 10 = 45 hundredths, so 01:23.45.
    return fmt::format("{:02}:{:02}.{:02}", milliseconds / 60000, milliseconds / 1000 % 60,
                       milliseconds % 1000 / 10);
}

}  // namespace

GameServices::GameServices(World& world) : world_(world), userName_(LoginName()) {}

void GameServices::Activate() { active_ = true; }

void GameServices::Authenticate(Completion completion) {
    RequireActive("Authenticate");
    // The completion is dropped here, so the caller hears nothing and signedIn_ keeps its value.
    if (signInAnswer == SignInAnswer::NeverAnswer) return;
    const bool success = signInAnswer == SignInAnswer::Succeed;
    // signedIn_ changes together with the answer, so requests made before then still see the old
    // state.
    answers_.Add(world_.frameCount(), [this, success, completion = std::move(completion)] {
        signedIn_ = success;
        completion(success);
    });
}

void GameServices::SignOut() {
    RequireActive("SignOut");
    signedIn_ = false;
}

std::string GameServices::userId() { return records_.PlayerId(userName_); }

void GameServices::ShowAchievements() {
    RequireActive("ShowAchievements");
    ServicesScreen screen{"Achievements", records_.UnlockedAchievements()};
    if (!achievementTitles.empty()) {
        // The unlocked ids move out so that the lines can be rebuilt in the order of
        // achievementTitles; an unlocked id without a title is not listed.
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
    for (const auto& [leaderboard, best] : records_.BestScores()) {
        screen.lines.push_back(leaderboard + "  " + TimeText(best));
    }
    if (screen.lines.empty()) screen.lines.push_back("No score posted yet");
    Open(std::move(screen));
}

void GameServices::ReportProgress(const std::string& achievementId, double progress, Completion completion) {
    RequireActive("ReportProgress");
    // The test stops early: 99.9 answers true without touching the records, while 100 goes on to
    // Unlock, whose result becomes the answer.
    Request(std::move(completion),
            [this, achievementId, progress] { return progress < 100.0 || records_.Unlock(achievementId); });
}

void GameServices::ReportScore(int64_t score, const std::string& leaderboardId, Completion completion) {
    RequireActive("ReportScore");
    Request(std::move(completion),
            [this, leaderboardId, score] { return records_.PostScore(leaderboardId, score); });
}

void GameServices::BeginFrame() {
    if (!screen_) return;
    const Input& input = world_.input();
    // The press that opened a screen must not also close it: one opened in frame 12 can close from
    // frame 13 on. The input is read here before Capture takes it.
    closeRequested_ =
        screenOpenedIn_ < world_.frameCount() &&
        (ScreenClicked(input) || input.GetKeyDown(Key::Escape) || input.GetPadButtonDown(PadButton::B));
    world_.input().Capture();
}

void GameServices::LateFrame(float) {
    // Closing comes before the answers, because an answer may open a new screen, which the request
    // meant for the old one would otherwise close.
    if (screen_ && std::exchange(closeRequested_, false)) screen_.reset();
    answers_.RunDue(world_.frameCount(), kClientName);
}

void GameServices::RequireActive(const char* operation) const {
    if (!active_) throw std::logic_error(fmt::format("{}: {} before Activate", kClientName, operation));
}

void GameServices::Request(Completion completion, std::function<bool()> perform) {
    if (!signedIn_) {
        completion(false);
        return;
    }
    // Sign-in is checked when asked, not again here, so a SignOut in between does not stop a
    // queued request.
    answers_.Add(world_.frameCount(), [completion = std::move(completion), perform = std::move(perform)] {
        completion(perform());
    });
}

void GameServices::Open(ServicesScreen screen) {
    screen_ = std::move(screen);
    screenOpenedIn_ = world_.frameCount();
}

}  // namespace engine
