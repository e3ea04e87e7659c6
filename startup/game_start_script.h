#pragma once
// The start-up behaviour: records who the game is and its two links in the saved
// game, reads the shipped local copy of the advertising configuration, deciphers
// and applies it, keeps the screen awake and hands over to the configuration
// client, whose request outcome it passes back. It never leaves the start-up
// scene itself; the loading panel and the ad start-up lead on to the menu.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/routine.h"
#include "startup/client/pel_network_handler_delegate.h"
#include "startup/config_document.h"

namespace PelAdSdk {
class NetworkHandler;
}

class GameStartScript final : public PelAdSdk::PELNetworkHandlerDelegate {
    HR_COMPONENT(GameStartScript)

    // Class-wide: the values outlive the scene, as the rest of the game reads them.
    static inline std::string BundleIdentifier;
    static inline std::string PrivacyPolicy;
    static inline std::string MoreApps;
    /// The deciphered local copy.
    static inline std::optional<std::string> dataObj;
    /// The parsed local copy.
    static inline std::optional<PelAdSdk::ConfigDocument> xmlObj;
    /// The local copy's "xmlURL": where the configuration client fetches the remote copy.
    static inline std::string xmlURL;
    /// The request object handed to the client.
    static inline std::shared_ptr<PelAdSdk::NetworkHandler> networkobj;

    /// Where the local copy lies: the streaming-assets folder, "/", the package, ".xml".
    std::string filePath;

    void start() override;
    void onDestroy() override;

    /// Reads the local copy through a web request on its path, as the phone must.
    engine::Routine userDetailsXmlPath1();
    /// Starts LoadFile for every streaming asset whose name holds the package identifier.
    void userDetailsXmlPath();
    /// Reads and applies one local copy; editor side files ("meta") are skipped.
    engine::Routine LoadFile(std::filesystem::path xmlFile);

    /// Stores `obj` as the local copy's text and applies it.
    void temp_parsingxml(std::string obj);
    /// Parses `dataObj` with the XML defaults (no document type declaration).
    void ParseJson();
    /// The start-up reader, then the never-sleeping screen and the hand-over.
    void getIDs();

    void NetworkCallFailure(std::string errorMsg) override;
    void NetworkCallSuccess(std::string data) override;

    void describe(engine::Visitor& v) override;

    static void resetForTests();

private:
    /// The local copy's text, or nullopt (logged once, naming `where`) when it cannot
    /// be deciphered.
    static std::optional<std::string> decipher(const std::string& enciphered,
                                               const std::string& where);
    /// Applies a deciphered local copy; a document the reader refuses is logged once.
    void apply(std::string plain, const std::string& where);
};
