/*
 * Builds the script module `kyv` by describing native types to the binding layer, one registrar
 * for each group of types. `register_all_cpp_kyv` makes the module over the Lua state and passes
 * it by reference to the registrars in turn; they keep no state of their own. Entries bind a
 * member function directly where its signature suits. A lambda stands in where a script's
 * arguments need adapting: a reference turned into a pointer, one overload chosen, or a result
 * dropped.
 */
#include "lua/KyvModule.h"

#include "engine/script/Binding.h"
#include "foundation/ui/BaseModel.h"
#include "foundation/ui/BaseView.h"
#include "foundation/ui/UIViewMgr.h"
#include "lua/MissionBindings.h"
#include "net/LuaNetMgr.h"
#include "net/storage/ConfigTables.h"
#include "net/storage/DataRetriever.h"
#include "views/guides/NoviceGuideMgr.h"
#include "views/townsfolk/NpcApproveView.h"

namespace kyv {
namespace {

// `BaseView` has to be described ahead of `NpcApproveView`, which names it as its base. Helpers
// such as `setTextFontName` and `createMaskLayer` are static, so their lambdas take a `BaseView&`
// they ignore, which lets a script call them on a view like the other methods.
void lua_register_cpp_kyv_BaseView(script::Module& module) {
    using Callback = std::function<void()>;
    // No constructor or method is bound, so this entry only makes the type known as an `Object`.
    module.type<BaseModel, Object>("BaseModel");
    module.type<BaseView, Node>("BaseView")
        .constructor()
        .function("create", &BaseView::create)
        .method("init", &BaseView::init)
        .method(
            "setTextFontName",
            [](BaseView&, ui::Text& text, std::string_view font) { BaseView::setTextFontName(&text, font); }, kGameFont)
        .method("serializeChild", [](BaseView& view, Node& node) { view.serializeChild(&node); })
        .method("loadPlistFiles", &BaseView::loadPlistFiles)
        .method("loadImageTexture",
                [](BaseView&, ui::Image& image, std::string_view frame) { BaseView::loadImageTexture(&image, frame); })
        .method("getUIChildByName", &BaseView::getUIChildByName)
        .method("addUpdate", &BaseView::addUpdate)
        .method("sendEvent", &BaseView::sendEvent)
        .method("addClickTouchEventListener", &BaseView::addClickTouchEventListener)
        .method("addEventTouch", &BaseView::addEventTouch)
        .method("addEvent",
                [](BaseView& view, const std::string& name, std::function<void(const Event&)> listener) {
                    // The listener arrives by value and is moved on, which spares a copy. Whatever
                    // `addEvent` returns does not reach the script.
                    view.addEvent(name, std::move(listener));
                })
        .method("bindWSCommandEvent", &BaseView::bindWSCommandEvent)
        // A script's callback never reaches the native side, so it names no command to hear.
        .method("bindNetCommandEventCallBack", [](BaseView&, const std::function<void(int, const std::string&)>&) {})
        .method("setGuideButtonCallBack",
                [](BaseView& view, Callback callback) { view.setGuideButtonCallBack(std::move(callback)); })
        .method("createMaskLayer", [](BaseView&, Node& parent) { BaseView::createMaskLayer(&parent); })
        .method("adaptiveMaskLayer",
                [](BaseView&, Node& node) {
                    // A node that is not a `Layout` gives null here, and the call then does
                    // nothing and reports nothing.
                    if (auto* layout = dynamic_cast<ui::Layout*>(&node)) {
                        BaseView::adaptiveMaskLayer(layout);
                    }
                })
        .method("addChildView", [](BaseView& view, Node& node) { view.addChildView(&node); })
        .method("setModel", &BaseView::setModel);
    // The favour levels have no opener of their own: a script shows them and says which level is reached.
    module.type<NpcApproveView, BaseView>("NpcApproveView").method("initData", &NpcApproveView::initData);
}

void lua_register_cpp_kyv_DataRetriever(script::Module& module) {
    // The handle is kept in a variable because the loop after the fixed methods adds more to the
    // same type.
    auto type = module.type<DataRetriever>("DataRetriever");
    type.function("init", &DataRetriever::init)
        .function("getInstance", &DataRetriever::getInstance)
        .method("checkComplete", &DataRetriever::checkComplete)
        .method("getPercent", &DataRetriever::getPercent)
        .method("getData", &DataRetriever::getData)
        .method("getIpHead", &DataRetriever::getIpHead)
        .method("getHttpDataWithLua", &DataRetriever::getHttpDataWithLua)
        .method("addNowCounter", &DataRetriever::addNowCounter)
        .method("addMaxCounter", &DataRetriever::addMaxCounter)
        .method("getVersionList", &DataRetriever::getVersionList)
        .method("getDataByLuaWhenGameInit", &DataRetriever::getDataByLuaWhenGameInit)
        // Scripts may call it, but only the boot loads that table.
        .method("getAchievementData", [](DataRetriever&) {});
    // The lambda below captures `table` by reference and runs long after this function has
    // returned. The entries of `configTables()` must therefore stay at the same address for as
    // long as scripts can call the getters.
    for (const ConfigTable& table : configTables()) {
        // Marking a table `Scripts::Yes` is enough to give scripts its getter; a table without
        // that mark gets no method from this loop.
        if (table.offeredTo == ConfigTable::Scripts::Yes) {
            type.method(table.getter, [&table](DataRetriever& loader) { loader.getTable(table); });
        }
    }
}

// `getView` and `showView` also have template overloads, so their plain address would be
// ambiguous. The lambdas call the form that returns a `Node*`. The `true` after `hideView` repeats
// the C++ default of `remove`, which a member pointer does not carry.
void lua_register_cpp_kyv_UIViewMgr(script::Module& module) {
    module.type<UIViewMgr, Object>("UIViewMgr")
        .function("new",
                  [] {
                      // A manager made this way has its own map of views, stack and queue, so a
                      // view registered in it is unknown to the one from `getInstance`. The `Ref`
                      // owns it while the layers are built.
                      Ref<UIViewMgr> views = make<UIViewMgr>();
                      views->init();  // Every other function needs the layers.
                      return views;
                  })
        .function("getInstance", &UIViewMgr::getInstance)
        .method("init", &UIViewMgr::init)
        .method("getView", [](UIViewMgr& views, UINAME id) { return views.getView(id); })
        .method("showView", [](UIViewMgr& views, UINAME id) { return views.showView(id); })
        .method("isViewShow", &UIViewMgr::isViewShow)
        .method("hideView", &UIViewMgr::hideView, true)
        .method("pushView", &UIViewMgr::pushView)
        .method("popView", &UIViewMgr::popView)
        .method("hideAll", &UIViewMgr::hideAll)
        .method("hideOtherView", &UIViewMgr::hideOtherView)
        .method("getUILayer", &UIViewMgr::getUILayer)
        .method("getUIUPLayer", &UIViewMgr::getUIUPLayer)
        .method("addChildUILayer", [](UIViewMgr& views, Node& node) { views.addChildUILayer(&node); })
        .method("setLock", &UIViewMgr::setLock)
        .method("getUiCounts", &UIViewMgr::getUiCounts)
        .method("MappingView", [](UIViewMgr& views, Node& view, UINAME id) { views.MappingView(&view, id); });
}

// A script names its commands with `addMsgId` or `addMsgList`. `dealMsg` hands the script handler
// no arguments, so `getMsgId` and `getMsgStr` are there for it to read the frame. An object from
// the constructor has its own set of commands, apart from that of `getInstance`.
void lua_register_cpp_kyv_LuaNetMgr(script::Module& module) {
    module.type<LuaNetMgr>("LuaNetMgr")
        .constructor()
        .function("getInstance", &LuaNetMgr::getInstance)
        .method("addMsgId", &LuaNetMgr::addMsgId)
        .method("removeMsgId", &LuaNetMgr::removeMsgId)
        .method("addMsgList", &LuaNetMgr::addMsgList)
        .method("dealMsg", &LuaNetMgr::dealMsg)
        .method("getMsgId", &LuaNetMgr::getMsgId)
        .method("getMsgStr", &LuaNetMgr::getMsgStr)
        .method("send", &LuaNetMgr::send)
        .function("LuaLog", &LuaNetMgr::LuaLog)
        .function("MessageBox", &LuaNetMgr::MessageBox);
}

void lua_register_cpp_kyv_NoviceGuideMgr(script::Module& module) {
    module.type<NoviceGuideMgr, Object>("NoviceGuideMgr")
        .constructor()
        .function("getInstance", &NoviceGuideMgr::getInstance)
        .method("init", &NoviceGuideMgr::init)
        .method("isCurGuideOver", &NoviceGuideMgr::isCurGuideOver)
        .method("isGuideIdHasOk", &NoviceGuideMgr::isGuideIdHasOk)
        .method(
            "showGuide",
            [](NoviceGuideMgr& guides, Node* target, int unused, Vec2 position, int arrowDir, bool keepMask) {
                // The arguments go through unchanged and in the same order. The `false` that
                // follows the lambda lines up with its last parameter, `keepMask`.
                guides.showGuide(target, unused, position, arrowDir, keepMask);
            },
            false)
        .method("update", &NoviceGuideMgr::update)
        .method("saveGuideIdLocation", &NoviceGuideMgr::saveGuideIdLocation)
        .method("fishingGuide", &NoviceGuideMgr::fishingGuide)
        .method("setStageId", &NoviceGuideMgr::setStageId, 0)
        .method("guideChengJiu", &NoviceGuideMgr::guideChengJiu)
        .method("clearGuideState", &NoviceGuideMgr::clearGuideState)
        .method("removeGuide", &NoviceGuideMgr::removeGuide)
        .method("clearAllSavedInfo", &NoviceGuideMgr::clearAllSavedInfo)
        .method("goContinueGuide", &NoviceGuideMgr::goContinueGuide)
        .method("goNextStage", &NoviceGuideMgr::goNextStage);
}

}  // namespace

// The result is fixed, so it says nothing about whether the registrations worked.
int register_all_cpp_kyv(lua_State* lua) {
    script::Module module(lua, "kyv");
    lua_register_cpp_kyv_BaseView(module);
    lua_register_cpp_kyv_DataRetriever(module);
    lua_register_cpp_kyv_UIViewMgr(module);
    lua_register_cpp_kyv_LuaNetMgr(module);
    // This registrar is defined in `lua/MissionBindings.cpp`; the others are local to this file. A
    // new registrar takes effect only once it is called here.
    lua_register_cpp_kyv_MissionSystem(module);
    lua_register_cpp_kyv_NoviceGuideMgr(module);
    return 1;
}

}  // namespace kyv
