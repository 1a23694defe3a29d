#pragma once
// Mutations that know JSON: they keep a document parseable and push it where hand-made files
// go wrong, deep nesting, numbers past every range (written as text, past a double's) and values
// of the wrong type, so the fuzzer spends its time past the parser. Anything that is not JSON
// gets libFuzzer's own byte mutations.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

using nlohmann::json;

inline void collect(json& node, std::vector<json*>& out, int depth = 0) {
    if (depth > 64) return;
    out.push_back(&node);
    if (node.is_object())
        for (auto& [key, value] : node.items())
            collect(value, out, depth + 1);
    else if (node.is_array())
        for (auto& value : node)
            collect(value, out, depth + 1);
}

inline void mutateValue(json& node, std::mt19937& random) {
    static const json kOdd[] = {3000000000LL,
                                -1,
                                1e300,
                                -2147483649LL,
                                18446744073709551615ULL,
                                0.5,
                                "",
                                "x",
                                nullptr,
                                true,
                                json::array(),
                                json::object(),
                                "../../etc/passwd",
                                "\xff\xfe"};
    switch (random() % 6) {
        case 0:  // a value of another kind or size
            node = kOdd[random() % std::size(kOdd)];
            break;
        case 1: {  // nest it deep, in arrays or in "children"
            const int levels = 1 + static_cast<int>(random() % 300);
            const bool children = random() % 2 == 0;
            for (int i = 0; i < levels; ++i)
                node = children ? json{{"name", "N" + std::to_string(i)},
                                       {"children", json::array({node})}}
                                : json::array({node});
            break;
        }
        case 2:  // a copy of itself beside itself
            if (node.is_array() && !node.empty()) node.push_back(node[random() % node.size()]);
            break;
        case 3:  // a key dropped
            if (node.is_object() && !node.empty()) {
                auto it = node.begin();
                std::advance(it, static_cast<long>(random() % node.size()));
                node.erase(it);
            }
            break;
        case 4:  // a number nudged over an edge
            if (node.is_number_integer())
                node = static_cast<long long>(node.get<unsigned long long>() * 1000003ULL + 1);
            if (node.is_number_float()) node = -node.get<double>() * 1e10;
            break;
        default:  // a string of the names the game uses, or longer
            if (node.is_string()) node = node.get<std::string>() + node.get<std::string>();
            break;
    }
}

// Numbers a document can hold as text but not as a value: past a double's range either way,
// below its smallest step, more digits than any integer, the edges of the range.
inline const char* const kNumberTexts[] = {"1e400",
                                           "-1e400",
                                           "1e-400",
                                           "1.7976931348623159e308",
                                           "1.7976931348623157e308",
                                           "4.9e-324",
                                           "-0",
                                           "18446744073709551616",
                                           "-9223372036854775809",
                                           "1E+999",
                                           "0.000000000000000000000000000000000000001e-320"};
inline const char kNumberMark[] = "\x01number\x01";

inline size_t mutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::mt19937 random(seed);
    auto doc = json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded() || random() % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<json*> nodes;
    collect(doc, nodes);
    json& node = *nodes[random() % nodes.size()];
    // One time in eight, a value becomes one of the numbers written as text; else a value mutation.
    const bool number = random() % 8 == 0;
    if (number)
        node = kNumberMark;
    else
        mutateValue(node, random);
    std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    if (number) {
        const std::string mark = json(kNumberMark).dump();
        if (auto at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), kNumberTexts[random() % std::size(kNumberTexts)]);
    }
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::copy(text.begin(), text.end(), data);
    return text.size();
}

}  // namespace fuzz
