#pragma once
// The shipped room as a player first sees it: the loading cover gone, the story and the how-to
// windows closed by finger taps on their buttons.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/harness.hpp"

namespace support {

inline void openRoom(GameHarness& h, const std::string& language = "English") {
    ASSERT_TRUE(h.started());
    h.run(R"({"do":"set","language":")" + language + R"("}
{"do":"wait","seconds":2}
{"do":"tap","x":540,"y":1563}
{"do":"wait","seconds":1}
{"do":"tap","x":540,"y":1563}
{"do":"wait","seconds":1})");
}

}  // namespace support
