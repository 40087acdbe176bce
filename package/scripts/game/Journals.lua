-- Two more buttons in the HUD's corner: the older task journal and the finished missions, which only scripts open.
-- They end the second row, after the townsfolk's two (see Townsfolk.lua for why that row stands where it does).

local GET_MISSION_LIST = 57
local TASK, TASK_FINSH = 10, 31

local function show(id)
    return function() kyv.UIViewMgr:getInstance():showView(id) end
end

local BUTTONS = {
    { name = "oldJournalBtn", picture = "mainUI/btn_oldJournal.png", x = 506, y = -151, action = show(TASK) },
    { name = "finishedBtn", picture = "mainUI/btn_finished.png", x = 631, y = -151, action = show(TASK_FINSH) },
}

gLuaGlobal.NetMgr:on(GET_MISSION_LIST, function()
    kyv.UIViewMgr:getInstance():getUILayer():schedule("journalsCorner", 0.5, function()
        gLuaGlobal.HudCorner:dress(BUTTONS)
    end)
end)

return {}
