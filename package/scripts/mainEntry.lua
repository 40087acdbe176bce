-- Run once at launch, before the game's controller exists. The game calls back through gLuaGlobal.

gLuaGlobal = {
    NetMgr = require("game.NetMgr"),
    UIViewMgr = require("game.UIViewMgr"),
    DataRetriever = require("game.DataRetriever"),
}
gLuaGlobal.Session = require("game.Session")
gLuaGlobal.HudCorner = require("game.HudCorner")
gLuaGlobal.Townsfolk = require("game.Townsfolk")
gLuaGlobal.Journals = require("game.Journals")
gLuaGlobal.OlderCards = require("game.OlderCards")
gLuaGlobal.Party = require("game.Party")
gLuaGlobal.Tutorials = require("game.Tutorials")

return 0
