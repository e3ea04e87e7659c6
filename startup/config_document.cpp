/*
 * Turns configuration text into records that own their strings, or throws and hands out nothing.
 * pugixml parses first, then further checks run over the raw text and the node tree, and only a
 * document that passes them is copied out. A refused document ends in a ConfigError whose message
 * starts with its label, so the caller can tell which copy was at fault.
 */
#include "startup/config_document.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "startup/ad_attributes.h"
#include "startup/xml_well_formedness.h"

namespace PelAdSdk {

namespace {

// parse_default drops the document type node; without parse_doctype the search for node_doctype in
// parse would find nothing and Refuse would have no effect.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype;

/// "line 3, column 14" of a byte offset into `text`.
std::string position(std::string_view text, std::ptrdiff_t offset) {
    const std::size_t end =
        std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text.size());
    const std::string_view before = text.substr(0, end);
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = end - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

[[noreturn]] void malformed(const std::string& label, const std::string& what) {
    throw ConfigError(ConfigError::Kind::Malformed,
                      label + ": not a well-formed document: " + what);
}

// The parser lets more pass that XML forbids: several root elements, a repeated
// attribute and what findWellFormednessFault looks for. Other tools would read such a document
// differently (or not at all), so it counts as malformed and nothing of it is applied.

void requireOneRoot(const pugi::xml_document& document, const std::string& label) {
    int elements = 0;
    for (const pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_element) ++elements;
    }
    if (elements != 1) malformed(label, "more than one root element");
}

void requireUniqueAttributes(const pugi::xml_node& root, const std::string& label) {
    // The explicit stack keeps deep nesting off the call stack. The whole tree is walked, not just
    // the records, and each element starts with a fresh set of names.
    std::vector<pugi::xml_node> pending{root};
    while (!pending.empty()) {
        const pugi::xml_node element = pending.back();
        pending.pop_back();
        std::unordered_set<std::string_view> names;
        for (const pugi::xml_attribute attribute : element.attributes()) {
            if (!names.insert(attribute.name()).second) {
                malformed(label, std::string("element '") + element.name() +
                                     "' repeats the attribute '" + attribute.name() + "'");
            }
        }
        for (const pugi::xml_node child : element.children()) {
            if (child.type() == pugi::node_element) pending.push_back(child);
        }
    }
}

// Names and values are copied because pugixml's strings die with the tree when parse returns.
ConfigRecord toRecord(const pugi::xml_node& element, std::size_t number) {
    ConfigRecord record;
    record.number = number;
    for (const pugi::xml_attribute attribute : element.attributes()) {
        record.attributes.emplace_back(attribute.name(), attribute.value());
    }
    return record;
}

}  // namespace

// The pointer refers into this record, so it holds only while the record lives and its attributes
// stay unchanged.
const std::string* ConfigRecord::find(std::string_view name) const {
    for (const auto& [key, value] : attributes) {
        if (key == name) return &value;
    }
    return nullptr;
}

ConfigDocument ConfigDocument::parse(std::string_view text, DoctypeRule rule, std::string label) {
    pugi::xml_document xml;
    const pugi::xml_parse_result result =
        xml.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!result) malformed(label, position(text, result.offset) + ": " + result.description());
    if (const std::optional<XmlFault> fault = findWellFormednessFault(text))
        malformed(label,
                  position(text, static_cast<std::ptrdiff_t>(fault->offset)) + ": " + fault->what);

    ConfigDocument document;
    document.label_ = std::move(label);
    for (const pugi::xml_node node : xml.children()) {
        if (node.type() == pugi::node_doctype) document.hadDoctype_ = true;
    }
    // Broken text that also carries a declaration is reported as Malformed, since the syntax
    // checks come first; the root and attribute checks come after this one.
    if (document.hadDoctype_ && rule == DoctypeRule::Refuse) {
        throw ConfigError(ConfigError::Kind::DoctypeRefused,
                          document.label_ + ": a document type declaration is not allowed here");
    }
    requireOneRoot(xml, document.label_);
    const pugi::xml_node root = xml.document_element();
    requireUniqueAttributes(root, document.label_);
    for (const pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        if (child.name() == kRecordElement) {
            // Only records are counted: with the children IDs, Other, IDs the second IDs gets
            // number 2.
            document.records_.push_back(toRecord(child, document.records_.size() + 1));
        } else {
            document.otherElements_.emplace_back(child.name());
        }
    }
    return document;
}

}  // namespace PelAdSdk
