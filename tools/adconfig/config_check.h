#pragma once
// `adconfig check`: what a configuration's maker wants to know before publishing
// a document, beyond whether the game can read it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/adconfig/reader_report.h"

namespace adconfig {

/// One line per problem, each starting with `label`, for the readers in `readers`: a
/// malformed document, attributes a reader requires and a record lacks, attribute
/// names no reader knows, switch values that read as off though they look on,
/// scrambled values too short to unscramble, and "site-info" in a remote copy.
std::vector<std::string> checkConfiguration(std::string_view documentText,
                                            std::span<const Reader> readers,
                                            std::string_view label);

}  // namespace adconfig
