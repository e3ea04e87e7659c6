#pragma once
// Where the tool takes the passphrase from: a file, or the environment variable
// ADCONFIG_PASSPHRASE. Never from a plain argument, which any user of the machine
// can read in the process list.

#include <optional>
#include <string>

namespace adconfig {

inline constexpr const char* kPassphraseVariable = "ADCONFIG_PASSPHRASE";

/// The passphrase from `file` (its first line, as the game reads it) when one is given,
/// else from the environment; nullopt with `error` when there is none.
std::optional<std::string> findPassphrase(const std::string& file, std::string& error);

}  // namespace adconfig
