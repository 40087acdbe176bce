-- Two more buttons in the HUD's corner: the older task journal and the finished missions, which only scripts open.
-- They stand in the second row, clear of three things that come and go: the strip of guide icons, which grows from
-- the middle of the top edge, just above; the banner of a newly found item, on the left; and the task panel below it.

local GET_MISSION_LIST = 57
local TASK, TASK_FINSH = 10, 31

local function show(id)
    return function() kyv.UIViewMgr:getInstance():showView(id) end
end

local BUTTONS = {
    { name = "oldJournalBtn", picture = "mainUI/btn_oldJournal.png", x = 700, y = -175, action = show(TASK) },
    { name = "finishedBtn", picture = "mainUI/btn_finished.png", x = 830, y = -175, action = show(TASK_FINSH) },
}

gLuaGlobal.NetMgr:on(GET_MISSION_LIST, function()
    kyv.UIViewMgr:getInstance():getUILayer():schedule("journalsCorner", 0.5, function()
        gLuaGlobal.HudCorner:dress(BUTTONS)
    end)
end)

return {}
