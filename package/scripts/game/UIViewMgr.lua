-- Screens: the game's own by their ids, and screens of scripts, which get ids above the game's.

local FIRST_SCRIPT_VIEW = 1000

local ids = {} -- by scene file
local nextId = FIRST_SCRIPT_VIEW

local UIViewMgr = {}

-- Not kept in a local: the manager needs a scene, and there may be none yet when this file is loaded.
local function views()
    return kyv.UIViewMgr:getInstance()
end

function UIViewMgr:show(id)
    return views():showView(id)
end

function UIViewMgr:close(id)
    views():hideView(id)
end

-- Opens a scene file as a screen, or finds the one that is open. Returns the view and the id that closes it.
function UIViewMgr:open(scene, sheets)
    if not ids[scene] then
        ids[scene], nextId = nextId, nextId + 1
    end
    local id = ids[scene]
    local view = views():getView(id)
    if not view then
        view = kyv.BaseView:create()
        view:init(scene, sheets or {})
        views():addChildUILayer(view)
        views():MappingView(view, id)
        views():pushView(id)
    end
    return view, id
end

-- Called by the game when a reset has closed every screen.
function UIViewMgr:onResetGame()
    gLuaGlobal.Session:clear()
end

return UIViewMgr
