#include "engine/scene/Stage.h"
#include "foundation/ui/UIViewMgr.h"
#include "tests/support/game/Journey.h"
#include "views/crafting/BuildView.h"

namespace kyv {
namespace {

constexpr int kMillRecipe = 38;

class CatalogueInAWindow : public Journey, public testing::WithParamInterface<Size> {};

TEST_P(CatalogueInAWindow, ShowsItsCellsAndTheMillsDetail) {
    Stage::get().setFrameSize(GetParam());
    enterFarm();
    tap("btn_yingzao");
    BuildView& catalogue = *UIViewMgr::getInstance()->getView<BuildView>(UINAME::Build);
    snapshot("open");
    tap(*catalogue.getGuideNodeByItemId(kMillRecipe));
    tap(showing(fmt::format("lim_text_{}", kMillRecipe)));
    snapshot("mill");
    tap("zhuzhai");
    snapshot("houses");
}

INSTANTIATE_TEST_SUITE_P(Aspects, CatalogueInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
