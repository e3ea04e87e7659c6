#pragma once
// The rules of well-formed XML that the parser lets pass. The parser checks the
// structure (tags, nesting, quotes); this scan, run on a text the parser accepted,
// refuses what the parser would keep or silently change: text that is not UTF-8 or
// holds characters XML forbids, a bare '&', a reference to an undeclared entity or
// to a character XML forbids (&#0; would cut a value short), '<' inside an
// attribute value, text outside the root element, "]]>" in text, "--" inside a
// comment and an XML declaration anywhere but at the very start.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace PelAdSdk {

struct XmlFault {
    std::size_t offset = 0;  ///< byte offset into the text
    std::string what;
};

/// The first rule `text` breaks, or nullopt. Entities declared in the document's
/// internal subset count as declared.
std::optional<XmlFault> findWellFormednessFault(std::string_view text);

}  // namespace PelAdSdk
