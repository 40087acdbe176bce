#pragma once

#include "engine/ui/Image.h"
#include "systems/items/Backpack.h"
#include "tests/support/game/Journey.h"
#include "views/hud/MainView.h"

namespace kyv {

/// The HUD of a new account, over its farm.
class Hud : public Journey {
protected:
    void SetUp() override { enterFarm(); }

    static MainView& hud() { return view<MainView>(UINAME::Main); }
    /// 0 for nothing.
    static int heldId() {
        const Item* held = Backpack::instance->heldItem();
        return held ? held->itemId : 0;
    }
    std::string pictureOf(std::string_view path) { return showing<ui::Image>(path).frame()->name; }
    /// The item's cell, brought into view.
    static Node& cellOf(const std::string& tab, int itemId) {
        Node* cell = hud().scrolltoQuickBagByItemType(tab, itemId, false, true).cell;
        if (!cell) {
            throw std::runtime_error(fmt::format("item {} is not in the tab {}", itemId, tab));
        }
        return *cell;
    }
};

}  // namespace kyv
