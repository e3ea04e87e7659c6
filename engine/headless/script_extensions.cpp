/*
 * Keeps the game's script commands and print topics in two separate maps, so one name can serve in
 * both.
 */
#include "engine/headless/script_extensions.h"

namespace engine {

void ScriptExtensions::addCommand(std::string name, std::string usage, Handler run) {
    // Adding a name again replaces its earlier entry.
    commands_[std::move(name)] = Entry{std::move(usage), std::move(run)};
}

void ScriptExtensions::addPrintTopic(std::string name, std::string usage, Handler run) {
    printTopics_[std::move(name)] = Entry{std::move(usage), std::move(run)};
}

// The pointer leads into the map, whose entries stay in place when others are added; nullptr means
// the name is unknown.
const ScriptExtensions::Handler* ScriptExtensions::command(std::string_view name) const {
    const auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : &found->second.run;
}

const ScriptExtensions::Handler* ScriptExtensions::printTopic(std::string_view name) const {
    const auto found = printTopics_.find(name);
    return found == printTopics_.end() ? nullptr : &found->second.run;
}

}  // namespace engine
