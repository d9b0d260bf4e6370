#pragma once

#include <map>
#include <optional>
#include <string>

namespace service {

// The game's own identifiers of its achievements and leaderboards, and the service's checkpoint or board
// that each one stands for.
class Catalogue {
  public:
    void AddAchievement(const std::string& gameId, int checkpoint);
    void AddBoard(const std::string& gameId, int board);

    std::optional<int> Achievement(const std::string& gameId) const;
    std::optional<int> Board(const std::string& gameId) const;
    // The game's identifiers back; none for what the game does not have.
    std::optional<std::string> AchievementId(int checkpoint) const;
    std::optional<std::string> BoardId(int board) const;

  private:
    std::map<std::string, int> achievements_;
    std::map<std::string, int> boards_;
    std::map<int, std::string> achievementIds_;
    std::map<int, std::string> boardIds_;
};

}  // namespace service
