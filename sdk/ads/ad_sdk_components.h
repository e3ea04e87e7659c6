#pragma once
// Makes the SDK's components nameable in scene files.

namespace sdk::ads {

/// Registers AdSdkManager and the mediated networks' settings; calling it again changes nothing.
void registerAdSdkComponents();

}  // namespace sdk::ads
