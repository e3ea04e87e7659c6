#pragma once
// Splitting a script line into words: whitespace separates words, double
// quotes keep spaces inside a word (with \" and \\ escapes), and # outside
// quotes starts a comment.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptToken {
    std::string text;
    bool quoted = false;
};

/// The words of `line`, or nullopt with `error` set for an unterminated quote.
std::optional<std::vector<ScriptToken>> tokenizeScriptLine(std::string_view line,
                                                           std::string& error);

}  // namespace engine
