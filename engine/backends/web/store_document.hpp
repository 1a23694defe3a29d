#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::web {

// The browser store's whole content as one JSON object of integers, kept under one storage
// key: a save replaces the whole text in one write, so it lands entirely or not at all.
class StoreDocument final {
  public:
    // Reads a stored text. False, with the reason, when it is not a JSON object; entries whose
    // value is not an integer are skipped and counted in `skipped`.
    bool parse(std::string_view text, std::string& error);
    std::size_t skipped() const { return m_skipped; }

    const std::map<std::string, int, std::less<>>& values() const { return m_values; }
    // The text of this document with the entries written over it; the document itself is
    // unchanged until the write is known to have landed (apply()).
    std::string textWith(const std::vector<std::pair<std::string, int>>& entries) const;
    void apply(const std::vector<std::pair<std::string, int>>& entries);

  private:
    std::map<std::string, int, std::less<>> m_values;
    std::size_t m_skipped = 0;
};

}  // namespace engine::web
