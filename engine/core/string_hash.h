#pragma once
// A hash for maps keyed by std::string that look up by std::string_view without
// building a string: declare them with std::equal_to<> as well.

#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

}  // namespace engine
