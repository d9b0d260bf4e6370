/*
 * Sets one public field on each of two service clients; a later call overwrites both.
 */
#include "platform/services/ConfigureServices.h"

#include "platform/services/AdClient.h"

namespace engine {

void ConfigureServices(World& world, SignInAnswer signIn, bool adsFail) {
    world.Service<GameServices>().signInAnswer = signIn;
    world.Service<AdClient>().failLoads = adsFail;
}

}  // namespace engine
