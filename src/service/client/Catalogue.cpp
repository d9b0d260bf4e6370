/*
 * Holds each link between a game identifier and a service number in two maps, one for each
 * direction, so that neither lookup has to search by value. The Add methods write both maps of a
 * pair, and the lookups go through Find, which answers none for an unknown key.
 */
#include "service/client/Catalogue.h"

namespace service {
namespace {

template <class Key, class Value>
std::optional<Value> Find(const std::map<Key, Value>& map, const Key& key) {
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

}  // namespace

void Catalogue::AddAchievement(const std::string& gameId, int checkpoint) {
    achievements_[gameId] = checkpoint;
    achievementIds_[checkpoint] = gameId;
}

void Catalogue::AddBoard(const std::string& gameId, int board) {
    boards_[gameId] = board;
    boardIds_[board] = gameId;
}

std::optional<int> Catalogue::Achievement(const std::string& gameId) const {
    return Find(achievements_, gameId);
}

std::optional<int> Catalogue::Board(const std::string& gameId) const { return Find(boards_, gameId); }

std::optional<std::string> Catalogue::AchievementId(int checkpoint) const {
    return Find(achievementIds_, checkpoint);
}

std::optional<std::string> Catalogue::BoardId(int board) const { return Find(boardIds_, board); }

}  // namespace service
