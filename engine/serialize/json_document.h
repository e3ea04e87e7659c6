#pragma once
// Reading a JSON document from text or a file, with errors worded for a log line.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// The whole file as text, or nullopt with `error` set ("cannot open the file").
std::optional<std::string> readTextFile(const std::filesystem::path& file, std::string& error);

/// The parsed document, or nullopt with `error` set to the parser's line, column and reason.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error);

/// One array of a document handed over element by element as the parser finishes
/// each, instead of being kept: a document of many entries then never exists whole
/// in memory, and each entry is read while its bytes are still in the cache.
struct JsonArrayStream {
    /// The root object's field whose array is streamed; in the document it stays
    /// an empty array. A value that is not an array is kept as usual.
    std::string_view field;
    /// Called with each element and its index, which it may move from. Returning
    /// false ends the parse: parseJsonText gives nullopt with `error` empty, as the
    /// receiver has already said why.
    std::function<bool(nlohmann::json& element, std::size_t index)> onElement;
};

/// As above, with the elements of `stream.field` handed to `stream.onElement`.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error,
                                            const JsonArrayStream& stream);

/// A short description of a value for error messages: `3`, `"fast"`, `an array of 2`.
std::string describeJson(const nlohmann::json& value);

}  // namespace engine
