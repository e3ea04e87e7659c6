/*
 * Walks records in order, URL first and then placements, overwriting static state; without records
 * nothing changes.
 */
#include "startup/startup_config_reader.h"

#include "startup/config_record_reading.h"
#include "startup/game_start_script.h"

namespace PelAdSdk {

void StartupConfigReader::read(const ConfigDocument& document) {
    for (const ConfigRecord& record : document.records()) {
        // Static, so two records leave only the second's URL.
        GameStartScript::xmlURL = requiredValue(document, record, kXmlUrl);
        for (const AdAttribute& attribute : placementAttributes()) {
            applyAttribute(document, record, attribute, nullptr);
        }
    }
}

}  // namespace PelAdSdk
