/*
 * Adds the front end's component types to the registry it is given, one call for each type. The
 * call names the type itself, so its header has to be included above.
 */
#include "engine/world/registry.hpp"
#include "game/frontend/daiarogu.hpp"
#include "game/frontend/end_system.hpp"
#include "game/frontend/example.hpp"
#include "game/frontend/gdpr_system.hpp"
#include "game/frontend/hint_steps.hpp"
#include "game/frontend/load_icon.hpp"
#include "game/frontend/move_end.hpp"
#include "game/frontend/moves_title.hpp"
#include "game/frontend/moves_window.hpp"
#include "game/frontend/now_network.hpp"
#include "game/frontend/nowload.hpp"
#include "game/frontend/picture_localizer.hpp"
#include "game/frontend/splash_move.hpp"
#include "game/frontend/spot_marks.hpp"
#include "game/frontend/sys_info.hpp"
#include "game/frontend/tap_answers.hpp"
#include "game/frontend/text_localizer.hpp"
#include "game/frontend/title_daiarogu.hpp"

namespace game {

// A new front-end component needs its own line here as well as its header. One header can bring
// several types: tap_answers.hpp declares both CaptionStrip and TapAnswer, and each is added
// separately.
void registerFrontend(engine::Registry& registry) {
    registry.add<splashMove>();
    registry.add<Example>();
    registry.add<gdprSystem>();
    registry.add<MovesTitle>();
    registry.add<TitleDaiarogu>();
    registry.add<MovesWindow>();
    registry.add<Daiarogu>();
    registry.add<MoveEnd>();
    registry.add<EndSystem>();
    registry.add<NowNetwork>();
    registry.add<nowload>();
    registry.add<load_icon>();
    registry.add<SysInfo>();
    registry.add<TextLocalizer>();
    registry.add<PictureLocalizer>();
    registry.add<SpotMarks>();
    registry.add<CaptionStrip>();
    registry.add<TapAnswer>();
    registry.add<HintWords>();
    registry.add<HintStage>();
    registry.add<HintSteps>();
}

}  // namespace game
