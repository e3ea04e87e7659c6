#pragma once
// Reading a JSON document from text or a file, with errors worded for a log line.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// The whole file as text, or nullopt with `error` set ("cannot open the file").
std::optional<std::string> readTextFile(const std::filesystem::path& file, std::string& error);

/// The parsed document, or nullopt with `error` set to the parser's line, column and reason.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error);

/// A short description of a value for error messages: `3`, `"fast"`, `an array of 2`.
std::string describeJson(const nlohmann::json& value);

}  // namespace engine
