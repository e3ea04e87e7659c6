/*
 * Makes one forward pass over an XML text and gives the byte offset and reason of the first broken
 * rule it meets. Two whole-text checks come first, UTF-8 and then forbidden characters. The
 * scanner then takes character data and markup in turn, each handler moving the shared position
 * past what it consumed or recording a fault, which ends the loop. An element depth tells text
 * inside the root from text outside it, and entity names gathered from the document type
 * declaration decide which later references are known. Tag names are not compared, so nesting has
 * to be checked beforehand.
 */
#include "startup/xml_well_formedness.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "startup/utf8_text.h"

namespace PelAdSdk {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kPredefinedEntities[] = {"lt", "gt", "amp", "apos", "quot"};
/// A longer "name" between '&' and ';' is a bare '&' followed by text.
constexpr std::size_t kLongestReference = 64;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// XML's Char production.
bool isXmlChar(std::uint32_t c) {
    // The gap from 0xD800 to 0xDFFF is the surrogates. Numeric references need this test because
    // "&#xD800;" is plain ASCII and passes both checks on the raw bytes.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

/// Offset of the first character XML forbids in well-formed UTF-8, or npos: C0
/// controls other than tab and line breaks, U+FFFE and U+FFFF.
std::size_t firstForbiddenCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && !isSpace(static_cast<char>(c))) return i;
        // U+FFFE is EF BF BE and U+FFFF is EF BF BF, so masking the low bit of the third byte
        // matches both. In valid UTF-8 0xEF only ever starts a character, which is why the UTF-8
        // check has to run first.
        if (c == 0xEF && text.substr(i + 1, 1) == "\xBF" && i + 2 < text.size() &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE)
            return i;
    }
    return std::string_view::npos;
}

// Holds a view of the text, which must outlive the scan. One object serves one run, since
// position, depth and fault are not reset.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::optional<XmlFault> run() {
        if (const std::size_t bad = EncryptStringSample::firstInvalidUtf8(text_);
            bad != std::string_view::npos)
            return fault(bad, "the text is not UTF-8");
        if (const std::size_t bad = firstForbiddenCharacter(text_); bad != std::string_view::npos)
            return fault(bad, "a character XML does not allow");
        // Unskipped, the mark's three bytes would count as text outside the root, and an XML
        // declaration right after them, at offset 3, would be refused as misplaced.
        if (text_.starts_with(kByteOrderMark)) start_ = pos_ = kByteOrderMark.size();
        while (!fault_ && pos_ < text_.size()) {
            if (text_[pos_] == '<')
                markup();
            else
                characterData();
        }
        return fault_;
    }

private:
    std::optional<XmlFault> fault(std::size_t offset, std::string what) {
        // The first fault wins: a CDATA section that stands outside the root and also never ends
        // is reported for its place.
        if (!fault_) fault_ = XmlFault{offset, std::move(what)};
        return fault_;
    }
    bool at(std::string_view s) const { return text_.substr(pos_).starts_with(s); }
    /// Moves past `close`, searched from `from`; false (a fault) when it never comes.
    bool skipPast(std::string_view close, std::size_t from, const char* what) {
        const std::size_t end = text_.find(close, from);
        if (end == std::string_view::npos) {
            // The position has not moved yet, so the fault points at the opening of the construct
            // and not at the end of the text.
            fault(pos_, std::string("an unterminated ") + what);
            return false;
        }
        pos_ = end + close.size();
        return true;
    }

    void characterData() {
        // With no further '<' the search gives npos, the largest size_t, and the minimum turns
        // that into the end of the text.
        const std::size_t end = std::min(text_.find('<', pos_), text_.size());
        const std::string_view run = text_.substr(pos_, end - pos_);
        if (depth_ == 0 && !std::all_of(run.begin(), run.end(), isSpace))
            fault(pos_, "text outside the root element");
        else if (const std::size_t end = run.find("]]>"); end != std::string_view::npos)
            fault(pos_ + end, "\"]]>\" in text");
        else
            references(run, pos_);
        pos_ = end;
    }

    void markup() {
        // Order matters: the specific "<!" forms must be tried before the bare "<!", which refuses
        // whatever reaches it, and startTag takes all that is left.
        if (at("<!--")) return comment();
        if (at("<![CDATA[")) {
            if (depth_ == 0) fault(pos_, "a CDATA section outside the root element");
            skipPast("]]>", pos_, "CDATA section");
            return;
        }
        if (at("<?")) return processingInstruction();
        if (at("<!DOCTYPE")) return doctype();
        if (at("</")) {
            --depth_;
            skipPast(">", pos_, "end tag");
            return;
        }
        if (at("<!")) {
            fault(pos_, "unknown markup");
            return;
        }
        startTag();
    }

    void comment() {
        const std::size_t bodyStart = pos_ + 4;
        const std::size_t open = pos_;
        if (!skipPast("-->", bodyStart, "comment")) return;
        // The position is now past "-->", so the body ends 3 bytes before it. In "<!--a--->" the
        // first "-->" begins at the second dash, which leaves "a-"; the trailing dash is what
        // gives that case away.
        const std::string_view body = text_.substr(bodyStart, pos_ - 3 - bodyStart);
        if (body.find("--") != std::string_view::npos || body.ends_with('-'))
            fault(open, "\"--\" inside a comment");
    }

    void processingInstruction() {
        const std::size_t open = pos_;
        std::size_t nameEnd = open + 2;
        while (nameEnd < text_.size() && !isSpace(text_[nameEnd]) && text_[nameEnd] != '?')
            ++nameEnd;
        std::string target(text_.substr(open + 2, nameEnd - open - 2));
        // Setting bit 0x20 lowers ASCII letters, so "XML" is caught as well, while
        // "xml-stylesheet" is a different target and may stand anywhere.
        std::transform(target.begin(), target.end(), target.begin(),
                       [](unsigned char c) { return static_cast<char>(c | 0x20); });
        if (target == "xml" && open != start_)
            fault(open, "an XML declaration that is not at the very start");
        // Searching from the end of the name keeps the '?' of the opening "<?" from being taken as
        // part of the closing "?>".
        skipPast("?>", nameEnd, "processing instruction");
    }

    void doctype() {
        const std::size_t open = pos_;
        int brackets = 0;
        // Finds the '>' that really ends the declaration. In <!DOCTYPE r [<!ENTITY e "a>b">]> the
        // first '>' is skipped with its quotes, the second is passed over because one bracket is
        // open, and the third ends it with the count back at 0.
        for (std::size_t i = open + 2; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '"' || c == '\'') {
                i = text_.find(c, i + 1);
                if (i == std::string_view::npos) break;
            } else if (text_.substr(i).starts_with("<!--")) {
                i = text_.find("-->", i + 4);
                if (i == std::string_view::npos) break;
                // Lands on the '>' of "-->", and the loop's own step then passes it; otherwise
                // that '>' could end the declaration when no bracket is open.
                i += 2;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                declareEntities(text_.substr(open, i - open));
                pos_ = i + 1;
                return;
            }
        }
        fault(open, "an unterminated document type declaration");
    }

    /// General entities (not "% name" parameter entities) of an internal subset.
    void declareEntities(std::string_view declaration) {
        constexpr std::string_view kEntity = "<!ENTITY";
        for (std::size_t i = declaration.find(kEntity); i != std::string_view::npos;
             i = declaration.find(kEntity, i + 1)) {
            std::size_t name = i + kEntity.size();
            while (name < declaration.size() && isSpace(declaration[name])) ++name;
            std::size_t end = name;
            while (end < declaration.size() && !isSpace(declaration[end])) ++end;
            const std::string_view entity = declaration.substr(name, end - name);
            // A parameter entity has "%" as its first word and is left out, because an '&'
            // reference cannot name one.
            if (!entity.empty() && entity != "%") declared_.emplace_back(entity);
        }
    }

    void startTag() {
        for (std::size_t i = pos_ + 1; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '"' || c == '\'') {
                const std::size_t close = text_.find(c, i + 1);
                if (close == std::string_view::npos) break;
                // Quoted values are handled whole, so a '>' inside one does not end the tag. The
                // offset passed along makes a fault in the value count from the start of the text.
                attributeValue(text_.substr(i + 1, close - i - 1), i + 1);
                if (fault_) return;
                i = close;
            } else if (c == '>') {
                // "<p>" opens a level that "</p>" will close, but "<br/>" has no end tag, so
                // counting it would leave the depth too high and let text after the root pass.
                if (text_[i - 1] != '/') ++depth_;
                pos_ = i + 1;
                return;
            }
        }
        fault(pos_, "an unterminated tag");
    }

    void attributeValue(std::string_view value, std::size_t offset) {
        if (const std::size_t lt = value.find('<'); lt != std::string_view::npos) {
            fault(offset + lt, "'<' inside an attribute value");
            return;
        }
        references(value, offset);
    }

    /// Every '&' in `run` (found at `offset`) must start a reference XML allows.
    void references(std::string_view run, std::size_t offset) {
        for (std::size_t amp = run.find('&'); amp != std::string_view::npos && !fault_;
             amp = run.find('&', amp + 1)) {
            const std::size_t semicolon = run.find(';', amp + 1);
            const std::string_view name = semicolon == std::string_view::npos
                                              ? std::string_view()
                                              : run.substr(amp + 1, semicolon - amp - 1);
            // In "a & b; c" the candidate name is " b", and its space shows the '&' to be bare. A
            // missing ';' gives an empty name and ends the same way.
            const bool plausible = !name.empty() && name.size() <= kLongestReference &&
                                   name.find_first_of(" \t\r\n&<>\"'") == std::string_view::npos;
            if (!plausible)
                fault(offset + amp, "a bare '&' (write &amp;)");
            else if (name.front() == '#')
                characterReference(name.substr(1), offset + amp);
            else if (!isKnownEntity(name))
                fault(offset + amp,
                      "a reference to the undeclared entity '&" + std::string(name) + ";'");
        }
    }

    void characterReference(std::string_view digits, std::size_t offset) {
        int base = 10;
        if (!digits.empty() && digits.front() == 'x') {
            base = 16;
            digits.remove_prefix(1);
        }
        std::uint32_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
        // For "&#x41;" the digits "41" are read in base 16 as 65. Requiring the whole run to be
        // consumed refuses "&#12a;", and a number too large for 32 bits fails through the error
        // code.
        const bool whole =
            !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
        if (!whole || !isXmlChar(value))
            fault(offset, "a character reference to a character XML does not allow");
    }

    bool isKnownEntity(std::string_view name) const {
        return std::find(std::begin(kPredefinedEntities), std::end(kPredefinedEntities), name) !=
                   std::end(kPredefinedEntities) ||
               std::find(declared_.begin(), declared_.end(), name) != declared_.end();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t start_ = 0;  // where the document starts, after a byte order mark
    int depth_ = 0;
    std::vector<std::string> declared_;
    std::optional<XmlFault> fault_;
};

}  // namespace

std::optional<XmlFault> findWellFormednessFault(std::string_view text) {
    return Scanner(text).run();
}

}  // namespace PelAdSdk
