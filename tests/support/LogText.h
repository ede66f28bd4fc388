#pragma once
// The log as text for tests: mark it, act, then look for a line in what was logged since.
//
//   const auto mark = engine::Log::LastSequence();
//   ...
//   EXPECT_NE(LogSince(mark).find("threw std::runtime_error"), std::string::npos);

#include <cstdint>
#include <string>

namespace testing_support {

// Every line logged after `mark`, each ended by a newline.
std::string LogSince(std::uint64_t mark);

} // namespace testing_support
