#pragma once
// Passphrase files, read one way by the game and by the tools that prepare its
// files, so a copy enciphered with a file always deciphers with the same file.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The first line of `file` (without its line break): a passphrase kept in a file
/// never shows in the process list. Nullopt with `error` naming the file when it
/// cannot be read or its first line is empty.
std::optional<std::string> readPassphraseFile(const std::filesystem::path& file,
                                              std::string& error);

}  // namespace engine
