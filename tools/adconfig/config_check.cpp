/*
 * Collects the problems of a configuration document as lines of text instead of stopping at the
 * first one. checkConfiguration builds a Checker for one run; it searches the raw text, parses it,
 * and then goes from document to records to attributes. The helper lists of names come from the
 * same attribute tables and switch functions that the start-up code declares, so the rules follow
 * those. The chosen readers decide which attributes are required and which of the reader-specific
 * checks apply. A document that cannot be parsed yields the parser's message and no record checks.
 */
#include "tools/adconfig/config_check.h"

#include <algorithm>
#include <cctype>

#include "startup/ad_attributes.h"
#include "startup/config_document.h"

namespace adconfig {

namespace {

using namespace PelAdSdk;

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// std::tolower is undefined for negative values other than EOF, so the lambda takes unsigned char:
// a byte above 127 would otherwise arrive negative where char is signed.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // A text of blanks alone has no first character to keep and becomes empty.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

/// A value a person means as "on".
bool looksOn(std::string_view value) {
    // " True " is trimmed and lowered to "true" and so counts as on; "0", "off" and the empty text
    // do not.
    const std::string v = lowered(trimmed(value));
    return v == "1" || v == "true" || v == "yes" || v == "on";
}

/// The attribute names of one reader, in its reading order.
std::vector<std::string_view> requiredBy(Reader reader) {
    // The order of this list is the order in which missing attributes are reported. kXmlUrl stands
    // first for the start-up reader and last for the client; optional placement attributes are
    // left out for both.
    std::vector<std::string_view> names;
    if (reader == Reader::Startup) names.push_back(kXmlUrl);
    if (reader == Reader::Client) {
        for (const AdAttribute& a : scrambledAttributes()) names.push_back(a.name);
        names.push_back(kBackFillEnabled);
        names.insert(names.end(), kPackageAttributes.begin(), kPackageAttributes.end());
    }
    for (const AdAttribute& a : placementAttributes()) {
        if (a.need == Need::Required) names.push_back(a.name);
    }
    if (reader == Reader::Client) names.push_back(kXmlUrl);
    return names;
}

// Covers both readers whichever were chosen, so checking for one reader does not call the other's
// attributes unknown.
std::vector<std::string_view> knownNames() {
    std::vector<std::string_view> names = {kXmlUrl, kBackFillEnabled};
    names.insert(names.end(), kPackageAttributes.begin(), kPackageAttributes.end());
    for (const AdAttribute& a : scrambledAttributes()) names.push_back(a.name);
    for (const AdAttribute& a : placementAttributes()) names.push_back(a.name);
    return names;
}

const char* readerName(Reader reader) {
    return reader == Reader::Startup ? "the start-up reader" : "the client reader";
}

class Checker {
public:
    Checker(std::span<const Reader> readers, std::string_view label)
        : readers_(readers.begin(), readers.end()), label_(label) {}

    // Good for one call per Checker, because the list of problems is moved out at the end.
    std::vector<std::string> run(std::string_view text) {
        // Searches the text before it is parsed, so the words are found inside comments or values
        // and in a document that then turns out to be malformed.
        if (uses(Reader::Client) && text.find("site-info") != std::string_view::npos) {
            add("the text \"site-info\" appears: the client takes a remote copy holding it for a "
                "missing document");
        }
        try {
            check(ConfigDocument::parse(text, DoctypeRule::IgnoreDefinitions, label_));
        } catch (const ConfigError& e) {
            // Bypasses add(), which would put the label in front a second time.
            problems_.push_back(e.what());  // the message starts with the label
        }
        return std::move(problems_);
    }

private:
    bool uses(Reader reader) const {
        return std::find(readers_.begin(), readers_.end(), reader) != readers_.end();
    }

    void add(const std::string& problem) { problems_.push_back(label_ + ": " + problem); }

    void check(const ConfigDocument& document) {
        if (document.hadDoctype() && uses(Reader::Startup)) {
            add("a document type declaration: the start-up reader refuses the document");
        }
        for (const std::string& name : document.otherElements()) {
            // Only names that differ from the record element in upper or lower case are reported;
            // other foreign elements pass without a word.
            if (lowered(name) == lowered(kRecordElement)) {
                add("element " + quoted(name) + " is not a record: records are named " +
                    quoted(kRecordElement) + " exactly");
            }
        }
        if (document.records().empty())
            add("no " + quoted(kRecordElement) + " record: nothing applies");
        for (const ConfigRecord& record : document.records()) checkRecord(record);
    }

    void checkRecord(const ConfigRecord& record) {
        const std::string where = "record " + std::to_string(record.number) + ": ";
        for (const Reader reader : readers_) {
            // An attribute that both readers need gives two lines when it is missing, one naming
            // each reader.
            for (const std::string_view name : requiredBy(reader)) {
                if (!record.find(name)) {
                    add(where + "lacks " + quoted(name) + ", which " + readerName(reader) +
                        " requires");
                }
            }
        }
        for (const auto& [name, value] : record.attributes) checkAttribute(where, name, value);
    }

    void checkAttribute(const std::string& where, const std::string& name,
                        const std::string& value) {
        const std::vector<std::string_view> known = knownNames();
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            std::string problem = where + "unknown attribute " + quoted(name);
            for (const std::string_view k : known) {
                // The name already failed the exact comparison, so a match here can differ only in
                // case, and the correct spelling is added as a hint.
                if (lowered(k) == lowered(name))
                    problem += " (names are case-sensitive: " + quoted(k) + ")";
            }
            add(problem);
            // An unknown name has no value rules to check.
            return;
        }
        checkSwitch(where, name, value);
        checkScrambled(where, name, value);
    }

    void checkSwitch(const std::string& where, const std::string& name, const std::string& value) {
        // This switch has its own rule for "on", so it is handled apart from the placement
        // switches and only when the client reader is checked.
        if (name == kBackFillEnabled) {
            if (uses(Reader::Client) && !backFillIsOn(value) && looksOn(value)) {
                add(where + quoted(name) + " is " + quoted(value) +
                    ", which reads as off: it is on only with a lower-case \"t\", as in \"true\"");
            }
            return;
        }
        for (const AdAttribute& a : placementAttributes()) {
            // Reports only a value that looks on but reads as off: "true" gives a line, while "1"
            // and "0" do not.
            if (a.name == name && a.form == ValueForm::Switch && !switchIsOn(value) &&
                looksOn(value)) {
                add(where + quoted(name) + " is " + quoted(value) +
                    ", which reads as off: only \"1\" is on");
            }
        }
    }

    void checkScrambled(const std::string& where, const std::string& name,
                        const std::string& value) {
        if (!uses(Reader::Client)) return;
        for (const AdAttribute& a : scrambledAttributes()) {
            // size() counts bytes, so an accented letter in UTF-8 counts as more than one
            // character here.
            if (a.name == name && value.size() <= 4) {
                add(where + quoted(name) +
                    " has 4 characters or fewer: it unscrambles to the empty text");
            }
        }
    }

    // Copied from the caller's span, so the list does not depend on the caller's storage.
    std::vector<Reader> readers_;
    std::string label_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkConfiguration(std::string_view documentText,
                                            std::span<const Reader> readers,
                                            std::string_view label) {
    return Checker(readers, label).run(documentText);
}

}  // namespace adconfig
