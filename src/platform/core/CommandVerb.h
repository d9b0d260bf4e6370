#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What is wrong with the words of a subcommand (`store …`, `replay …`) whose verbs each take a fixed number
// of operands; nothing when the verb is known and has them.
inline std::optional<std::string> VerbProblem(const std::vector<std::string>& args,
                                              const std::map<std::string, size_t>& operands) {
    if (args.empty()) return "a command is missing";
    auto verb = operands.find(args[0]);
    if (verb == operands.end()) return "unknown command '" + args[0] + "'";
    if (args.size() - 1 != verb->second) {
        return args[0] + " takes " + std::to_string(verb->second) + " argument(s), not " +
               std::to_string(args.size() - 1);
    }
    return std::nullopt;
}

}  // namespace engine
