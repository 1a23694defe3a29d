#pragma once
#include <cstdint>

namespace bench {

// How many times the program has asked for memory so far (every operator new).
std::uint64_t allocationCount();

}  // namespace bench
