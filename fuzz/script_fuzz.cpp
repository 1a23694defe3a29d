// The headless runner's script, line by line, played on a small room scene: every action with
// whatever values a script may hold. Seeded with the game's walkthroughs.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/backends/headless/runner.hpp"
#include "fuzz/json_mutator.hpp"
#include "game/register.hpp"
#include "game/state/persistence.hpp"

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    // A script is lines of JSON; mutate one of them.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    if (lines.empty()) return LLVMFuzzerMutate(data, size, maxSize);
    auto& line = lines[seed % lines.size()];
    std::string buffer = line;
    buffer.resize(std::max<size_t>(line.size() * 2 + 64, 256));
    buffer.resize(fuzz::mutateJson(reinterpret_cast<uint8_t*>(buffer.data()), line.size(),
                                   buffer.size(), seed));
    line = buffer;
    std::string out;
    for (auto& l : lines)
        out += l + "\n";
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::copy(out.begin(), out.end(), data);
    return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Registry registry = [] {
        engine::Registry made;
        game::registerGame(made);
        return made;
    }();
    engine::RunnerOptions options;
    options.assetsDir = RE_FUZZ_ASSETS;
    options.scene = "room1";
    engine::HeadlessRunner runner(registry, options, nullptr);
    runner.addDump("flags", game::dumpGameFlags);
    runner.addDump("store", game::dumpStoredFlags);
    if (!runner.start()) return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int lines = 0;
    for (std::string line; std::getline(in, line) && lines < 64; ++lines) {
        // Long waits are valid and only slow; they are the runner's range checks' business,
        // not the fuzzer's time.
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object()) {
            auto n = parsed.find("n");
            auto s = parsed.find("seconds");
            if ((n != parsed.end() && n->is_number() && n->get<double>() > 120) ||
                (s != parsed.end() && s->is_number() && s->get<double>() > 2))
                continue;
        }
        std::string error;
        if (!runner.runLine(line, error)) break;
    }
    return 0;
}
