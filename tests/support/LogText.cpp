/*
 * Joins the text of the log lines after a mark, empty when none.
 */
#include "support/LogText.h"

#include "engine/Log.h"

namespace testing_support {

std::string LogSince(std::uint64_t mark) {
    std::string all;
    for (const auto& line : engine::Log::Since(mark)) {
        all += line.text + "\n";
    }
    return all;
}

} // namespace testing_support
