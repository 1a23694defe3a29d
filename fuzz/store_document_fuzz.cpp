// The browser store's document: whatever text the browser's storage gives back, read, written
// over and read again.
#include <cstdint>
#include <string>

#include "engine/backends/web/store_document.hpp"
#include "fuzz/json_mutator.hpp"

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    return fuzz::mutateJson(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::web::StoreDocument doc;
    std::string error;
    if (!doc.parse(std::string_view(reinterpret_cast<const char*>(data), size), error)) return 0;
    const std::vector<std::pair<std::string, int>> save = {{"flag000", 1}, {"flagsum", 7}};
    const std::string text = doc.textWith(save);
    engine::web::StoreDocument again;
    if (!again.parse(text, error)) __builtin_trap();  // what it writes, it must read back
    doc.apply(save);
    if (again.values() != doc.values()) __builtin_trap();
    return 0;
}
