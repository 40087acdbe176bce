#include "views/cards/DelSquadView.h"

#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "views/cards/NewSquadView.h"

namespace kyv {
namespace {
void closeQuestion() { UIViewMgr::getInstance()->hideView(UINAME::DelSquad); }
}  // namespace

Ref<DelSquadView> DelSquadView::create() { return createView<DelSquadView>("game/squad/delSquad.csb"); }

// The veil covers the whole of a wide window, so that no touch beside it reaches the squad screen's own.
void DelSquadView::initUI() { adaptiveMaskLayer("bg"); }

void DelSquadView::bindEvents() {
    onRelease("bg", closeQuestion);
    onTap("btn_yes", closeQuestion);
    onTap("btn_no", [this] { delSquadCallBack(); });
}

void DelSquadView::delSquadCallBack() {
    if (pendingDeleteIndex == -1) {
        return;
    }
    CharacterSystem& cards = *CharacterSystem::instance;
    cards.deleteSquad(pendingDeleteIndex);
    pendingDeleteIndex = -1;
    // The active squad moves up when one before it goes.
    cards.setActiveSquad(cards.getSquadIndex(cards.getActiveSquad()));
    cards.saveSquadList();
    if (auto* squads = UIViewMgr::getInstance()->getView<NewSquadView>(UINAME::NewSquad)) {
        squads->initData();
    }
    closeQuestion();
}

}  // namespace kyv
