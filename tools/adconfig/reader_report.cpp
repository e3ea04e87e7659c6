/*
 * Runs one of the game's configuration readers and gathers what it left behind into a JSON report.
 * The readers write to static holders, and the client reader also to a store, so readerReport
 * clears the holders, runs the reader against a RecordingStore and then copies everything out.
 * Because the holders are shared by the whole process, two reports must not be made at the same
 * time.
 */
#include "tools/adconfig/reader_report.h"

#include <nlohmann/json.hpp>

#include "startup/ad_ids.h"
#include "startup/client_config_reader.h"
#include "startup/game_start_script.h"
#include "startup/morrow_ads.h"
#include "startup/startup_config_reader.h"
#include "startup/utils_pel_sdk.h"
#include "tools/adconfig/recording_store.h"

namespace adconfig {

namespace {

using json = nlohmann::ordered_json;
using namespace PelAdSdk;

// An unset value becomes null, which keeps it distinct from an empty text, reported as "".
json text(const std::optional<std::string>& value) {
    return value ? json(*value) : json(nullptr);
}

json adIds() {
    json fields = json::object();
    for (const AdIDs::Field& field : AdIDs::fields())
        fields[std::string(field.name)] = text(*field.value);
    return fields;
}

json morrowAds() {
    json slots = json::array();
    for (const auto& slot : MorrowAds::arrpackages) slots.push_back(text(slot));
    return {{"isBackFilledEnabled", MorrowAds::isBackFilledEnabled},
            {"CrossPromoPackages", text(MorrowAds::CrossPromoPackages)},
            {"PackageA", MorrowAds::PackageA},
            {"PackageB", MorrowAds::PackageB},
            {"PackageC", MorrowAds::PackageC},
            {"PackageD", MorrowAds::PackageD},
            {"PackageE", MorrowAds::PackageE},
            {"arrpackages", slots},
            {"xmlURL", MorrowAds::xmlURL}};
}

// Without this a second report in the same process would show values left by the first.
void resetHolders() {
    AdIDs::resetForTests();
    MorrowAds::resetForTests();
    GameStartScript::resetForTests();
    UtilsPelSdk::resetForTests();
}

}  // namespace

json readerReport(std::string_view documentText, Reader reader, std::string_view label) {
    resetHolders();
    RecordingStore store;
    json report = {{"reader", reader == Reader::Startup ? "startup" : "client"},
                   {"completed", true},
                   {"error", nullptr}};
    // Parsing happens inside the try as well, so a malformed document and a reader that stops
    // halfway both end up in "error". Exceptions of other types pass through to the caller.
    try {
        if (reader == Reader::Startup) {
            StartupConfigReader::read(
                ConfigDocument::parse(documentText, DoctypeRule::Refuse, std::string(label)));
        } else {
            ClientConfigReader::read(
                ConfigDocument::parse(documentText, DoctypeRule::IgnoreDefinitions,
                                      std::string(label)),
                store);
        }
    } catch (const ConfigError& e) {
        report["completed"] = false;
        report["error"] = e.what();
    }
    // Read after a failure too, so the report shows what the reader had already set when it
    // stopped.
    report["AdIDs"] = adIds();
    report["MorrowAds"] = morrowAds();
    report["GameStartScript"] = {{"xmlURL", GameStartScript::xmlURL}};
    report["store"] = store.writes();
    return report;
}

}  // namespace adconfig
