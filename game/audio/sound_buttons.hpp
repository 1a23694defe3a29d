#pragma once
#include "engine/core/ref.hpp"
#include "engine/world/registry.hpp"
#include "engine/world/widgets.hpp"

namespace game {

// An ambient loop (the waterfall) that buttons and animations start and stop; it does not
// follow the music switch.
class SEmizu final : public engine::Component {
  public:
    static constexpr const char* kClassName = "SEmizu";
    static void describe(engine::ClassBuilder<SEmizu>& c);

    engine::Ref<engine::AudioSource> Taki_BGM;

    void BgmPlay();
    void BgmStop();
};

// A button or animation event that plays the sound effect set on it in the scene.
class Se_go final : public engine::Component {
  public:
    static constexpr const char* kClassName = "Se_go";
    static void describe(engine::ClassBuilder<Se_go>& c);

    int noSE = 0;
    void Sego();
};

// The same as Se_go; scenes use both.
class Se_go2 final : public engine::Component {
  public:
    static constexpr const char* kClassName = "Se_go2";
    static void describe(engine::ClassBuilder<Se_go2>& c);

    int noSE = 0;
    void Sego2();
};

}  // namespace game
