#pragma once
// The configuration client: our small ad SDK. Once the start-up behaviour has
// applied the shipped local copy it hands over here; the client checks that the
// device is online, asks for the remote copy, falls back to the packaged copy when
// the remote one cannot be had, and reads the document into `AdIDs` and the five
// cross-promotion slots. Everything is class-wide and lives for the whole process.
//
// Operations that reach the platform (network, store, packaged files) take the
// engine the calling behaviour runs in; the SDK keeps no engine of its own, so it
// can never talk to one that has gone.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "startup/config_document.h"

namespace engine {
class Runtime;
class Store;
}  // namespace engine

namespace PelAdSdk {

class IuserInIcentivizedCallback;
class NetworkHandler;

class MorrowAds {
public:
    static constexpr std::size_t kPackageSlots = 5;

    static inline const std::string PEL_SDK_Version = "Version 3.4 Updated on 30/9/2015";

    /// The package identifier given to setConfig; names the fallback resource.
    static inline std::optional<std::string> packageName;
    /// The document text accepted for parsing.
    static inline std::optional<std::string> dataObj;
    /// A document text has been accepted; every later one is refused in this process.
    static inline bool isDataRead = false;
    /// The document parsed last.
    static inline std::optional<ConfigDocument> xmlObj;
    /// The device was offline at the last setConfig; the client then does nothing more.
    static inline bool HaltEverything = false;
    /// init has run; the start-up scene then loads nothing more in this process.
    static inline bool morrowAdsSdk_initialized = false;

    static inline std::int32_t Current_ScreenOrientation = 1;
    static constexpr std::int32_t ScreenOrientation_Landscape = 1;
    static constexpr std::int32_t ScreenOrientation_Portrait = 2;

    /// The "BackFillEnabled" switch: on when its text holds a lower-case "t".
    static inline bool isBackFilledEnabled = true;
    /// "PackageA" to "PackageE" joined with "*"; absent until a record has been read.
    static inline std::optional<std::string> CrossPromoPackages;
    /// The five cross-promotion entries: the address of a promoted game's icon.
    static inline std::string PackageA;
    static inline std::string PackageB;
    static inline std::string PackageC;
    static inline std::string PackageD;
    static inline std::string PackageE;
    /// The slots the cross-promotion icon asks for; absent until a record completes.
    static inline std::array<std::optional<std::string>, kPackageSlots> arrpackages;
    /// The remote copy's own "xmlURL"; kept, never used.
    static inline std::string xmlURL;
    /// Receives rewarded-video incentives. Nothing in the game sets it; whoever does
    /// clears it before the receiver goes.
    static inline IuserInIcentivizedCallback* callbackObj = nullptr;

    /// Checks reachability and, when online, starts the request for the remote copy
    /// through `networkHandObj`. Offline, the client halts: no request, no fallback.
    static void setConfig(const engine::Runtime& engine, bool debugMode, std::string mpackageName,
                          std::string AppName, std::string AppBundleVersion,
                          const std::shared_ptr<NetworkHandler>& networkHandObj,
                          std::int32_t screen_Orientation);
    /// The request's outcome: the remote text, or nullopt to read the fallback copy.
    /// A document that fails to read ends this call with its ConfigError, and the
    /// client then stays uninitialised.
    static void init(const engine::Runtime& engine, std::optional<std::string> data);
    /// Accepts the first document text of the process and reads it.
    static void setDataObj(const engine::Runtime& engine, std::string obj);
    /// Reads the packaged fallback copy named after the package; a fallback that fails
    /// to read is logged here and leaves what it set before the failure.
    static void readDataLocally(const engine::Runtime& engine);
    /// Parses `dataObj` (a document type declaration is accepted, nothing in it used)
    /// and reads it with the client reader.
    static void ParseJson(const engine::Runtime& engine);
    /// Stores `obj` as the document text and reads it, without the checks of setDataObj.
    static void temp_parsingxml(const engine::Runtime& engine, std::string obj);
    /// The client reader over `xmlObj`; ends with InitializeAllAdNetworks.
    static void getIDs(const engine::Runtime& engine);
    /// Stores the StartApp identifier in the saved game (only once some record gave one).
    static void InitializeAllAdNetworks(engine::Store& store);

    /// Unscrambles an identifier: the first character stays, and so does the last
    /// when the length is even; the characters between are swapped pairwise. The
    /// swap is its own inverse, so the same call scrambles. Values of 4 characters
    /// or fewer give the empty text (and a debug line).
    static std::string decryptID(std::string_view val);

    /// A rewarded video has been watched: the receiver, when there is one, rewards.
    static void VideoAdRewardedEvent(std::int32_t amount);

    /// Cross-promotion slots 1 to 5; absent until a client reader run completed a record.
    static std::optional<std::string> getaddsurlpackage();
    static std::optional<std::string> getaddsurlpackage2();
    static std::optional<std::string> getaddsurlpackage3();
    static std::optional<std::string> getaddsurlpackage4();
    static std::optional<std::string> getaddsurlpackage5();

    /// PackageA ... PackageE in order.
    static std::array<std::string*, kPackageSlots> packageFields();

    static void resetForTests();

private:
    /// Names the document being read in error messages.
    static inline std::string dataSource_;
};

}  // namespace PelAdSdk
