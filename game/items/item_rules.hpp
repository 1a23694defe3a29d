#pragma once
#include <string_view>
#include <vector>

namespace game {

// The flags that a pick-up operation of Moves ("Item7get1qiv") sets in every one of its cases:
// once they all hold, what it picks up has left its place. Empty for any other operation.
std::vector<int> pickUpRecords(std::string_view op);

}  // namespace game
