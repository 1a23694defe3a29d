#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"

namespace game {

// What tells one combination lock from another.
struct DialLockSetup {
    const char* className;
    int largestDigit;                // a dial turns 0, 1, ..., largestDigit, 0, ...
    std::array<int, 3> combination;  // dials 1, 2, 3
    int guardFlag;                   // the lock opens only once an item use has set it
    int openView;                    // the room view of the opened lock
    bool viewBeforeSound;            // lock 1 shows its view first, the others sound first
    bool hasFourthButton;            // lock 1's scene has a PushBotton4
};

inline constexpr DialLockSetup kLock1{.className = "Qivbox1Answer",
                                      .largestDigit = 9,
                                      .combination = {7, 8, 3},
                                      .guardFlag = 114,
                                      .openView = 28,
                                      .viewBeforeSound = true,
                                      .hasFourthButton = true};
inline constexpr DialLockSetup kLock2{.className = "Qivbox2Answer",
                                      .largestDigit = 9,
                                      .combination = {8, 8, 8},
                                      .guardFlag = 109,
                                      .openView = 35,
                                      .viewBeforeSound = false,
                                      .hasFourthButton = false};
inline constexpr DialLockSetup kLock3{.className = "Qivbox3Answer",
                                      .largestDigit = 7,
                                      .combination = {1, 3, 6},
                                      .guardFlag = 110,
                                      .openView = 102,
                                      .viewBeforeSound = false,
                                      .hasFourthButton = false};

// A combination lock of three dials. Each dial tap turns one dial a step forward and shows
// its digit's picture on the dial's button; the answer button opens the lock when the digits
// match and the guarding flag is set. The digits are not progress: they start at 0 with the
// scene and are never saved.
template <const DialLockSetup& kLock>
class DialLock final : public engine::Component {
  public:
    static constexpr const char* kClassName = kLock.className;
    static void describe(engine::ClassBuilder<DialLock>& c);

    static constexpr int kDials = 3;

    engine::Ref<engine::GameObject> PanelRooms;
    std::vector<engine::Ref<engine::GameObject>> boxButton =
        std::vector<engine::Ref<engine::GameObject>>(kDials);
    std::vector<engine::Picture> boxPicture = std::vector<engine::Picture>(kLock.largestDigit + 1);

    void PushBotton1();
    void PushBotton2();
    void PushBotton3();
    // Lock 1's scene has a fourth dial button although the lock has three dials: it clicks
    // and turns nothing.
    void PushBotton4();
    void ChangeButtonNumberL(int buttonNo);
    void AnswerButton();
    void showOpenView();

    void start() override;
    // While its dials are on the canvas: each dial's next digit, and the opened view once the
    // dials show the combination.
    void forecastPictures(std::vector<std::string>& paths) const override;

    const std::array<int, kDials>& digits() const { return buttonNumber; }

  private:
    void pushButton(int buttonNo);
    std::array<int, kDials> buttonNumber{};
};

using Qivbox1Answer = DialLock<kLock1>;
using Qivbox2Answer = DialLock<kLock2>;
using Qivbox3Answer = DialLock<kLock3>;

extern template class DialLock<kLock1>;
extern template class DialLock<kLock2>;
extern template class DialLock<kLock3>;

}  // namespace game
