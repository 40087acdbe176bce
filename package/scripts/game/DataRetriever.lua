-- Configuration tables that only scripts read.

local loader = kyv.DataRetriever:getInstance()
local wanted = {}

local DataRetriever = {}

-- Has the table at that path, such as "/festivals", loaded by the next onGameInit.
function DataRetriever:want(path)
    table.insert(wanted, path)
end

-- The text of any table that has loaded; otherwise nil.
function DataRetriever:text(path)
    local text = loader:getData(path)
    return text ~= "" and text or nil
end

-- Called by the loader's getDataByLuaWhenGameInit. The tables come as checkComplete is polled.
function DataRetriever:onGameInit()
    for _, path in ipairs(wanted) do
        loader:getHttpDataWithLua(path, path)
    end
    wanted = {}
end

return DataRetriever
