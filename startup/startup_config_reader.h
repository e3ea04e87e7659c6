#pragma once
// The start-up reader: applies the shipped local copy of the advertising
// configuration, record by record, to `AdIDs` and `GameStartScript.xmlURL`. It
// writes nothing to the store and ignores what only the client reader reads (the
// scrambled identifiers, "BackFillEnabled" and the cross-promotion entries).

#include "startup/config_document.h"

namespace PelAdSdk {

class StartupConfigReader {
public:
    /// Reads "xmlURL", then "UnityAdID" to "SnapAndroidAppID" in each record; a
    /// later record overwrites an earlier one attribute by attribute. A missing
    /// required attribute stops the reading there with ConfigError: what was set
    /// before it stays set.
    static void read(const ConfigDocument& document);
};

}  // namespace PelAdSdk
