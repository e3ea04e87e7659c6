#include "engine/serialize/json_document.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

std::optional<std::string> readTextFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "cannot open the file: no such file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return std::move(text).str();
}

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // what() starts with "[json.exception.parse_error.101] "; the rest is the useful part.
        std::string_view what = e.what();
        if (const std::size_t close = what.find("] ");
            what.starts_with('[') && close != what.npos) {
            what.remove_prefix(close + 2);
        }
        error = std::string(what);
        return std::nullopt;
    }
}

std::string describeJson(const nlohmann::json& value) {
    constexpr std::size_t kShown = 40;
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array: {
            // A short list of plain values is shown as it is: "got [0,90]".
            constexpr std::size_t kShownElements = 4;
            const bool plain = value.size() <= kShownElements &&
                               std::all_of(value.begin(), value.end(), [](const nlohmann::json& e) {
                                   return e.is_primitive();
                               });
            if (!plain) return "an array of " + std::to_string(value.size());
            break;
        }
        default:
            break;
    }
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kShown) text = text.substr(0, kShown) + "...";
    return text;
}

}  // namespace engine
