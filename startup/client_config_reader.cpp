#include "startup/client_config_reader.h"

#include <array>

#include "engine/platform/store.h"
#include "engine/platform/store_batch.h"
#include "startup/ad_ids.h"
#include "startup/config_record_reading.h"
#include "startup/morrow_ads.h"
#include "startup/utils_pel_sdk.h"

namespace PelAdSdk {

namespace {

using Packages = std::array<const std::string*, MorrowAds::kPackageSlots>;

void readScrambled(const ConfigDocument& document, const ConfigRecord& record) {
    for (const AdAttribute& attribute : scrambledAttributes()) {
        *attribute.field = MorrowAds::decryptID(requiredValue(document, record, attribute.name));
    }
}

/// The debug summary of the network identifiers held at this moment.
std::string summary() {
    const auto text = [](const AdIDs::Text& value) { return value.value_or(""); };
    return "ADMOB BANNER ID: " + text(AdIDs::AdmobBannerID) +
           "\nADMOB INTER ID: " + text(AdIDs::AdmobInterID) +
           "\nLEADBOLT APP TRACKER ID: " + text(AdIDs::LeadboltAppTrackerID) +
           "\nHEYZAP PUBLISHER KEY: " + text(AdIDs::HeyZapPublisherKey) +
           "\nGoogle Analytics ID: " + text(AdIDs::GoogleAnalyticsID) +
           "\nUnity Ad ID: " + text(AdIDs::UnityAdID) +
           "\nStartApp Publisher Ad ID: " + text(AdIDs::StartAppID) +
           "\nBackfilling is: " + (MorrowAds::isBackFilledEnabled ? "True" : "False");
}

Packages requiredPackages(const ConfigDocument& document, const ConfigRecord& record) {
    Packages packages{};
    for (std::size_t i = 0; i < packages.size(); ++i) {
        packages[i] = &requiredValue(document, record, kPackageAttributes[i]);
    }
    return packages;
}

std::string joined(const Packages& packages) {
    std::string text;
    for (std::size_t i = 0; i < packages.size(); ++i) {
        if (i > 0) text += kPackageSeparator;
        text += *packages[i];
    }
    return text;
}

void readRecord(const ConfigDocument& document, const ConfigRecord& record, engine::Store& store) {
    readScrambled(document, record);
    MorrowAds::isBackFilledEnabled =
        backFillIsOn(requiredValue(document, record, kBackFillEnabled));
    UtilsPelSdk::Log(summary());
    MorrowAds::CrossPromoPackages = joined(requiredPackages(document, record));
    for (const AdAttribute& attribute : placementAttributes()) {
        applyAttribute(document, record, attribute, &store);
    }
    const Packages packages = requiredPackages(document, record);
    const auto fields = MorrowAds::packageFields();
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = *packages[i];
    MorrowAds::xmlURL = requiredValue(document, record, kXmlUrl);
    for (std::size_t i = 0; i < fields.size(); ++i) MorrowAds::arrpackages[i] = *fields[i];
    UtilsPelSdk::Log(MorrowAds::CrossPromoPackages.value_or(""));
}

}  // namespace

void ClientConfigReader::read(const ConfigDocument& document, engine::Store& store) {
    // The switches and the StartApp identifier are saved as one group. What the
    // records gave before a stop is still saved, as it would be one write at a time.
    engine::StoreBatch batch(store);
    try {
        for (const ConfigRecord& record : document.records()) readRecord(document, record, batch);
    } catch (const ConfigError&) {
        batch.commit();
        throw;
    }
    // Only a value some record has given is stored: with none, the entry the
    // saved game already holds stays as it was.
    if (AdIDs::StartAppID) batch.setString(StoreKeys::kStartAppId, *AdIDs::StartAppID);
    batch.commit();
}

}  // namespace PelAdSdk
