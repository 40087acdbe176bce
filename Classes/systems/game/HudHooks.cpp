/*
 * Looks the HUD up among the open views at each call, so no pointer is kept here.
 */
#include "systems/game/HudHooks.h"

#include "foundation/ui/UIViewMgr.h"

namespace kyv {

HudHooks* HudHooks::get() { return UIViewMgr::getInstance()->getView<HudHooks>(UINAME::Main); }

HudHooks* HudHooks::show() { return UIViewMgr::getInstance()->showView<HudHooks>(UINAME::Main); }

}  // namespace kyv
