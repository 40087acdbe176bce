-- The first-time tutorials that the town selects. The tool tutorial follows the guide that teaches the hoe from the
-- quick bag, which leaves picture-book tip 1 at its end: it starts once that guide has ended and the HUD stands
-- alone, and again from its start at each login until it is done.

local GET_UNREAD = 321
local MAIN_VIEW = 1
local TOOL_TUTORIAL = 1
local QUICK_BAG_TIP = 1
-- The mark of a picture-book tip is kept under "8:<tip>", read or not.
local QUICK_BAG_TIP_MARK = '"8:' .. QUICK_BAG_TIP .. '"'
local CHECK = "toolTutorial"

local Tutorials = { quickBagGuideDone = false, toolTutorialStarted = false }

local function views()
    return kyv.UIViewMgr:getInstance()
end

local function tutorials()
    return kyv.NoviceGuideMgr:getInstance()
end

-- The tip's icon shows on the HUD from the moment the guide ends.
local function quickBagGuideDone()
    if not Tutorials.quickBagGuideDone then
        local hud = views():getView(MAIN_VIEW)
        local strip = hud and hud:getUIChildByName("guideIconNode")
        for _, icon in ipairs(strip and strip:children() or {}) do
            Tutorials.quickBagGuideDone = Tutorials.quickBagGuideDone or icon:tag() == QUICK_BAG_TIP
        end
    end
    return Tutorials.quickBagGuideDone
end

-- True once there is nothing more to wait for.
function Tutorials:selectToolTutorial()
    local manager = tutorials()
    if manager:isGuideIdHasOk(TOOL_TUTORIAL, 0) then
        return true
    end
    -- Another tutorial that is under way keeps its turn.
    local free = manager:isCurGuideOver() or self.toolTutorialStarted
    if not free or not views():isViewShow(MAIN_VIEW) or views():getUiCounts() > 0 or not quickBagGuideDone() then
        return false
    end
    self.toolTutorialStarted = true
    manager:setStageId(TOOL_TUTORIAL)
    return true
end

-- The marks come at each login, after the HUD's data.
gLuaGlobal.NetMgr:on(GET_UNREAD, function(payload)
    Tutorials.quickBagGuideDone = payload:find(QUICK_BAG_TIP_MARK, 1, true) ~= nil
    local layer = views():getUILayer()
    layer:schedule(CHECK, 0.5, function()
        if Tutorials:selectToolTutorial() then
            layer:unschedule(CHECK)
        end
    end)
end)

return Tutorials
