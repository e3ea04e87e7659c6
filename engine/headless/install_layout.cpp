/*
 * Picks the content folders once per process, preferring an installed copy over the paths compiled
 * in.
 */
#include "engine/headless/install_layout.h"

#include <system_error>

namespace engine {

std::filesystem::path installedShareDir(const std::filesystem::path& exeDir) {
    // For example, /usr/bin leads to /usr/share/haulroad.
    const std::filesystem::path share = exeDir.parent_path() / "share" / "haulroad";
    std::error_code ec;
    // With an error code passed in, a path that cannot be examined counts as not installed instead
    // of throwing.
    if (std::filesystem::is_regular_file(share / "content" / "build_settings.json", ec))
        return share;
    return {};
}

namespace {

std::filesystem::path runningExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

InstallLayout findLayout() {
    const std::filesystem::path exeDir = runningExecutableDir();
    // An unknown executable folder stays empty and so leads to the build tree's paths.
    if (const auto share = exeDir.empty() ? exeDir : installedShareDir(exeDir); !share.empty())
        return {share / "content", share / "streaming_assets", share / "resources"};
    return {HR_CONTENT_DIR, HR_STREAMING_ASSETS_DIR, HR_RESOURCES_DIR};
}

}  // namespace

const InstallLayout& installLayout() {
    static const InstallLayout layout = findLayout();
    return layout;
}

}  // namespace engine
