/*
 * Runs one store verb from the command line and turns its outcome into an exit code.
 * RunStoreCommand checks the words first, so bad usage returns 2 before any file is opened; it
 * then opens the store and hands over to Run, which relies on those checks when it indexes its
 * arguments.
 */
#include "platform/store/StoreCommand.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/CommandVerb.h"
#include "platform/core/ErrorEcho.h"
#include "platform/store/KeyValueStore.h"

namespace engine {
namespace {

constexpr const char* kUsage =
    "usage: flickball store list|get KEY|set KEY TEXT|set-int KEY N|clear [--data-dir DIR]";

std::optional<int32_t> ParseInt32(const std::string& text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text: "12x" stops at the x, and an empty text or 2147483648
    // gives an error, so all three return nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A listing has one entry per line of tab-separated fields, so newlines, tabs and carriage returns inside a
// key or value are shown as \n, \t and \r, and a backslash as \\.
std::string OnOneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        switch (c) {
            case '\n':
                line += "\\n";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\\':
                line += "\\\\";
                break;
            default:
                line += c;
        }
    }
    return line;
}

int Usage(std::ostream& err, const std::string& problem) {
    err << "flickball store: " << problem << "; " << kUsage << '\n';
    return 2;
}

int Run(KeyValueStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string& verb = args[0];
    if (verb == "list") {
        auto entries = store.TryList();
        // TryList has already logged the reason, so only the exit code is left to give.
        if (!entries) return 1;
        for (const auto& entry : *entries) {
            out << OnOneLine(entry.key) << '\t' << KeyValueStore::KindName(entry.kind) << '\t'
                << (entry.kind == KeyValueStore::Kind::Int ? std::to_string(entry.number)
                                                           : OnOneLine(entry.text))
                << '\n';
        }
        return 0;
    }
    if (verb == "get") {
        // Searches the full listing instead of calling GetString or GetInt, which answer a missing
        // key or one of the other kind with a default; here a missing key has to be told apart and
        // both kinds print.
        auto entries = store.TryList();
        if (!entries) return 1;
        auto found =
            std::find_if(entries->begin(), entries->end(), [&](const auto& e) { return e.key == args[1]; });
        if (found == entries->end()) {
            err << "flickball store: no entry has the key " << args[1] << '\n';
            return 1;
        }
        // The text goes out as stored, without the escapes of the listing, so a newline in it is a
        // real line break.
        out << (found->kind == KeyValueStore::Kind::Int ? std::to_string(found->number) : found->text)
            << '\n';
        return 0;
    }
    // The dereference depends on RunStoreCommand having parsed the same word already. The last
    // branch is reached by "clear" alone, so a verb added to the operand table needs its own case
    // before it, or it would erase the entries.
    bool done = verb == "set"       ? store.SetString(args[1], args[2])
                : verb == "set-int" ? store.SetInt(args[1], *ParseInt32(args[2]))
                                    : store.DeleteAll();
    return done ? 0 : 1;
}

}  // namespace

int RunStoreCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                    std::ostream& out, std::ostream& err) {
    static const std::map<std::string, size_t> kOperands = {
        {"list", 0}, {"get", 1}, {"set", 2}, {"set-int", 2}, {"clear", 0}};
    if (auto problem = VerbProblem(args, kOperands)) return Usage(err, *problem);
    if (args[0] == "set-int" && !ParseInt32(args[2])) {
        return Usage(err, "'" + args[2] + "' is not a 32-bit integer");
    }

    // Installed before Open, which logs why a file cannot be used, and kept in scope through Run,
    // whose failed reads and writes are logged too.
    ScopedSink echo(std::make_shared<ErrorEcho>(err, "flickball store: "));
    auto store = KeyValueStore::Open(dataDir);
    // Without the file the command would show or change records that vanish at exit; the reason is shown.
    if (!store->persistent()) return 1;
    return Run(*store, args, out, err);
}

}  // namespace engine
