#include "engine/serialize/json_document.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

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

namespace {

using nlohmann::json;

/// Builds the document from the parser's events and refuses a key that appears
/// twice in one object. The parser alone would keep the last value; other readers
/// keep the first or refuse the file, so such a document has no one meaning and is
/// refused, as repeated XML attributes are.
class DocumentBuilder {
public:
    DocumentBuilder(json& root, const JsonArrayStream* stream) : root_(root), stream_(stream) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(json::number_integer_t value) { return add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return add(value); }
    bool number_float(json::number_float_t value, const std::string&) { return add(value); }
    bool string(json::string_t& value) { return add(std::move(value)); }
    bool binary(json::binary_t& value) { return add(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) {
        const bool streamed = stream_ && open_.size() == 1 && open_.back().key == stream_->field;
        return open(json::array(), streamed);
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& name) {
        Frame& object = open_.back();
        if (object.value->contains(name)) {
            error_ = where() + "the key '" + name + "' appears twice";
            return false;
        }
        object.key = std::move(name);
        slot_ = &(*object.value)[object.key];
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const json::exception& e) {
        // what() starts with "[json.exception.parse_error.101] "; the rest is the useful part.
        std::string_view what = e.what();
        if (const std::size_t close = what.find("] ");
            what.starts_with('[') && close != what.npos) {
            what.remove_prefix(close + 2);
        }
        error_ = std::string(what);
        return false;
    }

    const std::string& error() const { return error_; }
    /// Whether the stream's receiver ended the parse.
    bool stopped() const { return stopped_; }

private:
    struct Frame {
        json* value = nullptr;
        std::string key;        // an object's key being read
        bool streamed = false;  // the streamed array: its elements go to the receiver
    };

    bool inStreamedArray() const { return !open_.empty() && open_.back().streamed; }

    /// Puts `value` where the parser is: the root, the next array element or the slot
    /// of the last key.
    template <typename Value>
    json* place(Value&& value) {
        if (open_.empty()) {
            root_ = json(std::forward<Value>(value));
            return &root_;
        }
        if (inStreamedArray()) {
            element_ = json(std::forward<Value>(value));
            return &element_;
        }
        json& parent = *open_.back().value;
        if (parent.is_array()) {
            parent.emplace_back(std::forward<Value>(value));
            return &parent.back();
        }
        *slot_ = json(std::forward<Value>(value));
        return slot_;
    }
    template <typename Value>
    bool add(Value&& value) {
        place(std::forward<Value>(value));
        return inStreamedArray() ? deliver() : true;
    }
    bool open(json&& container, bool streamed = false) {
        open_.push_back({place(std::move(container)), {}, streamed});
        return true;
    }
    bool close() {
        open_.pop_back();
        return inStreamedArray() ? deliver() : true;
    }

    /// Hands the element just finished to the receiver, then lets it go.
    bool deliver() {
        const bool keepGoing = stream_->onElement(element_, streamed_);
        ++streamed_;
        element_ = nullptr;
        stopped_ = !keepGoing;
        return keepGoing;
    }

    /// "objects[2].components[0]: ", the object being read; empty at the root.
    std::string where() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < open_.size(); ++i) {
            const Frame& f = open_[i];
            if (f.streamed)
                path += "[" + std::to_string(streamed_) + "]";
            else if (f.value->is_array())
                path += "[" + std::to_string(f.value->size() - 1) + "]";
            else
                path += (path.empty() ? "" : ".") + f.key;
        }
        return path.empty() ? path : path + ": ";
    }

    json& root_;
    const JsonArrayStream* stream_;
    std::vector<Frame> open_;
    json* slot_ = nullptr;
    json element_;              // the streamed array's element being read
    std::size_t streamed_ = 0;  // elements handed over so far
    bool stopped_ = false;
    std::string error_;
};

std::optional<json> parse(std::string_view text, std::string& error,
                          const JsonArrayStream* stream) {
    json document;
    DocumentBuilder builder(document, stream);
    try {
        if (json::sax_parse(text.begin(), text.end(), &builder)) return document;
        error = builder.stopped() ? std::string() : builder.error();
    } catch (const json::exception& e) {
        builder.parse_error(0, {}, e);
        error = builder.error();
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error) {
    return parse(text, error, nullptr);
}

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& error,
                                            const JsonArrayStream& stream) {
    return parse(text, error, &stream);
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
