#pragma once
// `adconfig read`: runs one of the game's readers on a plain document and reports,
// as JSON, what it left in the holders and the store.

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace adconfig {

/// The two readers of the game: the start-up reader (local copy) and the client
/// reader (remote and fallback copies).
enum class Reader { Startup, Client };

/// {"reader", "completed", "error", "AdIDs", "MorrowAds", "GameStartScript", "store"}.
/// The passphrase field of AdIDs is never part of it.
nlohmann::ordered_json readerReport(std::string_view documentText, Reader reader,
                                    std::string_view label);

}  // namespace adconfig
