#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine::ads {

// What a load asks of the network: string extras, in the order they were added.
class AdRequest final {
  public:
    using Extras = std::vector<std::pair<std::string, std::string>>;
    AdRequest() = default;
    explicit AdRequest(Extras extras) : m_extras(std::move(extras)) {}
    const Extras& extras() const { return m_extras; }

  private:
    Extras m_extras;
};

class AdRequestBuilder final {
  public:
    // A key given twice keeps its last value, as a network would read it.
    AdRequestBuilder& addExtra(std::string key, std::string value) {
        for (auto& e : m_extras)
            if (e.first == key) {
                e.second = std::move(value);
                return *this;
            }
        m_extras.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    AdRequest build() const { return AdRequest(m_extras); }

  private:
    AdRequest::Extras m_extras;
};

}  // namespace engine::ads
