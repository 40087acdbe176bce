-- Two more buttons in the HUD's corner: the older task journal and the finished missions, which only scripts open.

local GET_MISSION_LIST = 57
local MAIN_VIEW, TASK, TASK_FINSH = 1, 10, 31
local CORNER = "node_lefttop"
local BUTTONS = {
    { name = "oldJournalBtn", picture = "mainUI/btn_oldJournal.png", x = 776, view = TASK },
    { name = "finishedBtn", picture = "mainUI/btn_finished.png", x = 906, view = TASK_FINSH },
}

local function views()
    return kyv.UIViewMgr:getInstance()
end

-- Each new HUD gets the buttons once.
local function dressHud()
    local hud = views():getView(MAIN_VIEW)
    local corner = hud and hud:getUIChildByName(CORNER)
    if not corner or corner:childByName(BUTTONS[1].name) then
        return
    end
    for _, button in ipairs(BUTTONS) do
        local image = engine.Image:new(button.picture)
        image:setName(button.name)
        image:setPosition({ x = button.x, y = -14 })
        image:onTap(function() views():showView(button.view) end)
        corner:addChild(image)
    end
end

gLuaGlobal.NetMgr:on(GET_MISSION_LIST, function()
    views():getUILayer():schedule("journalsCorner", 0.5, dressHud)
end)

return {}
