#pragma once
// The cross-promotion icon's class-wide store link, until the icon itself is built.

#include <string>

struct MiniADdIcon2_script {
    /// "market://details?id=" and the package of the second cross-promotion entry; empty
    /// until the icon has built it.
    static inline std::string miniicon_url;
};
