#pragma once
// Where a copy of the game finds what it ships with. An installed game keeps its
// content beside its executable (<prefix>/bin/haulroad and
// <prefix>/share/haulroad/...); a game run from its build tree falls back to the
// checkout it was built from and the folders that build made.

#include <filesystem>

namespace engine {

struct InstallLayout {
    std::filesystem::path content;          ///< build_settings.json, scenes/, assets/
    std::filesystem::path streamingAssets;  ///< the enciphered local configuration
    std::filesystem::path resources;        ///< the packaged fallback configuration
};

/// The share folder of an installed copy whose executable lives in `exeDir`, when it
/// holds content; empty otherwise.
std::filesystem::path installedShareDir(const std::filesystem::path& exeDir);

/// This process's layout: installed beside the running executable, else the build tree's.
const InstallLayout& installLayout();

}  // namespace engine
