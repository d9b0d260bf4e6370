/*
 * Parses the command line, then hands over to one of three paths: a store command, a replay
 * command or the game itself. Whatever they throw is turned into a message on stderr and an exit
 * code.
 */
#include "platform/app/Application.h"

#include <iostream>

#include "platform/app/GameRun.h"
#include "platform/app/MainLoop.h"
#include "platform/app/ReplayCommand.h"
#include "platform/app/RunError.h"
#include "platform/store/DataDir.h"
#include "platform/store/StoreCommand.h"

namespace engine {

int RunApplication(int argc, char** argv, const GameSetup& setup) {
    ParseOutcome parsed = ParseOptions(argc, argv);
    // No options means there is nothing to run: with exit code 0 the message is ordinary output,
    // otherwise an error.
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << std::endl;
        return parsed.exitCode;
    }
    const Options& options = *parsed.options;
    try {
        if (options.storeCommand) {
            return RunStoreCommand(options.storeArgs, ResolveDataDir(options.dataDir), std::cout, std::cerr);
        }
        if (options.replayCommand) {
            return RunReplayCommand(options.replayArgs, ResolveDataDir(options.dataDir), setup, std::cout,
                                    std::cerr);
        }
        // GameRun is built inside the try, so bad input found during its setup also ends in the
        // handlers below.
        return RunMainLoop(std::make_unique<GameRun>(options, setup));
    } catch (const RunError& e) {
        std::cerr << e.message << std::endl;
        return e.code;
    } catch (const std::exception& e) {
        std::cerr << "flickball: " << e.what() << std::endl;
        return 1;
    }
}

}  // namespace engine
