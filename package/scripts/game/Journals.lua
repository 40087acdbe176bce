-- Two more buttons in the HUD's corner: the older task journal and the finished missions, which only scripts open.
-- They stand in the third row, under the navigation list's and the levels' buttons, clear of what comes and goes:
-- the strip of guide icons in the middle of the top edge, the banner of a newly found item and the task panel on the
-- left, and the label of a walk to a target, which stands over the middle of the window.

local GET_MISSION_LIST = 57
local TASK, TASK_FINSH = 10, 31

local function show(id)
    return function() kyv.UIViewMgr:getInstance():showView(id) end
end

local BUTTONS = {
    { name = "oldJournalBtn", picture = "mainUI/btn_oldJournal.png", x = 386, y = -300, action = show(TASK) },
    { name = "finishedBtn", picture = "mainUI/btn_finished.png", x = 516, y = -300, action = show(TASK_FINSH) },
}

gLuaGlobal.NetMgr:on(GET_MISSION_LIST, function()
    kyv.UIViewMgr:getInstance():getUILayer():schedule("journalsCorner", 0.5, function()
        gLuaGlobal.HudCorner:dress(BUTTONS)
    end)
end)

return {}
