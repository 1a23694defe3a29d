/*
 * Folds repeated log lines into counts. write() looks a line up by level and text, delivers it at
 * first sight and afterwards only raises its counter until a power of ten is reached. Whatever
 * goes out passes through deliver(), to the kept errors and the listeners. The destructor still
 * delivers outstanding counts, so what a listener captures must outlive the log.
 */
#include "engine/core/log.hpp"

namespace engine {

Log::~Log() {
    writeRepeatCounts();
}

std::string Log::repeatLine(std::string_view text, std::size_t times) {
    return "(written " + std::to_string(times) + " times) " + std::string(text);
}

std::string Log::key(LogLevel level, std::string_view text) {
    std::string k(1, level == LogLevel::Error ? 'E' : 'I');
    k += text;
    return k;
}

void Log::deliver(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) m_errors.emplace_back(text);
    for (auto& [id, listener] : m_listeners)
        listener(level, text);
}

void Log::write(LogLevel level, std::string_view text) {
    std::string k = key(level, text);
    auto found = m_seen.find(k);
    if (found == m_seen.end()) {
        if (m_seen.size() < kRemembered) m_seen.emplace(std::move(k), Seen{1, 1});
        deliver(level, text);
        return;
    }
    Seen& seen = found->second;
    ++seen.times;
    // 10, 100, 1000, ...: a count now and then shows the line is still coming.
    std::size_t mark = 10;
    // Finds the smallest power of ten not below the count: 10 stops at 10 and is told, 11 runs on
    // to 100 and stays silent.
    while (mark < seen.times)
        mark *= 10;
    if (seen.times == mark) {
        seen.told = seen.times;
        deliver(level, repeatLine(text, seen.times));
    }
}

std::size_t Log::timesWritten(LogLevel level, std::string_view text) const {
    auto found = m_seen.find(key(level, text));
    return found == m_seen.end() ? 0 : found->second.times;
}

void Log::writeRepeatCounts() {
    for (auto& [k, seen] : m_seen)
        if (seen.times > seen.told) {
            // After 37 writes the last count told was 10, so 37 goes out now; storing it keeps a
            // second call silent.
            seen.told = seen.times;
            const LogLevel level = k[0] == 'E' ? LogLevel::Error : LogLevel::Info;
            deliver(level, repeatLine(std::string_view(k).substr(1), seen.times));
        }
}

}  // namespace engine
