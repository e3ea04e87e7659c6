#pragma once
// The client reader: applies the remote or the fallback copy of the advertising
// configuration to `AdIDs` and `MorrowAds`, and stores the two delay switches and
// the StartApp identifier in the saved game.

#include "startup/config_document.h"

namespace engine {
class Store;
}

namespace PelAdSdk {

class ClientConfigReader {
public:
    /// Reads each record in the client's order: the six scrambled identifiers,
    /// "BackFillEnabled", the summary debug line, the joined packages, "UnityAdID"
    /// to "SnapAndroidAppID" (storing the delay switches as each is read), the
    /// packages one by one, "xmlURL", then the package slots. After the last record
    /// the StartApp identifier is stored. A missing required attribute stops the
    /// reading there with ConfigError: what was set before it stays set, and
    /// nothing after it (the StartApp entry included) is written.
    static void read(const ConfigDocument& document, engine::Store& store);
};

}  // namespace PelAdSdk
