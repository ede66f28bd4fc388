#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Characters (code points) in UTF-8 text: every byte that does not continue a sequence starts
// one. Texts from content and the stores are checked as UTF-8 when read.
inline std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

} // namespace engine
