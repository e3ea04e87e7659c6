#pragma once
// An advertising configuration document, parsed: the root's "IDs" records with
// their attributes in document order. Values are as the XML parser delivers them
// (character references and the five predefined entities resolved, nothing
// trimmed); an attribute that is present but empty is the empty text.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PelAdSdk {

/// What a document type declaration does to a document.
enum class DoctypeRule {
    /// The document is refused: the start-up reader's XML defaults.
    Refuse,
    /// Accepted, and nothing in it is used: no external entity or subset is
    /// resolved and no entity it defines is expanded (a reference stays as its own
    /// text), so a document built to explode costs no more than its size.
    IgnoreDefinitions,
};

class ConfigError : public std::runtime_error {
public:
    enum class Kind {
        Malformed,         ///< not one well-formed XML document
        DoctypeRefused,    ///< a document type declaration where none is allowed
        MissingAttribute,  ///< a record lacks an attribute its reader requires
    };
    ConfigError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

struct ConfigRecord {
    /// 1 for the first record of the document.
    std::size_t number = 0;
    std::vector<std::pair<std::string, std::string>> attributes;

    /// The value of `name` (exact case), or nullptr when the record lacks it.
    const std::string* find(std::string_view name) const;
};

class ConfigDocument {
public:
    /// Parses `text` (UTF-8); `label` names the document in error messages. Throws
    /// ConfigError (Malformed or DoctypeRefused) and then nothing is kept.
    static ConfigDocument parse(std::string_view text, DoctypeRule rule, std::string label);

    const std::string& label() const { return label_; }
    const std::vector<ConfigRecord>& records() const { return records_; }
    /// Names of the root's other child elements, in order ("ids" is not a record).
    const std::vector<std::string>& otherElements() const { return otherElements_; }
    bool hadDoctype() const { return hadDoctype_; }

private:
    std::string label_;
    std::vector<ConfigRecord> records_;
    std::vector<std::string> otherElements_;
    bool hadDoctype_ = false;
};

}  // namespace PelAdSdk
