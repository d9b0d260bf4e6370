#pragma once

#include <optional>
#include <string>

#include "platform/core/World.h"
#include "service/client/Catalogue.h"

// The game's achievements and leaderboards as the games service names them.
service::Catalogue GameCatalogue();

// Puts the games service behind the game-services client: the embedded one on records.db, or, given its
// address, a server.
void ConnectGameServices(engine::World& world, const std::optional<std::string>& serverUrl);
