#pragma once

namespace kyv {

/// The steps that `MainGame` takes from an empty screen to the running game, and back after a lost connection.
enum class BootState : int {
    EarlyInit = 1,
    RetrieveData = 2,
    WaitForData = 3,
    ListSheets = 4,
    LoadSheets = 5,
    LoadResource = 6,
    ShowNotice = 9,
    WaitForNotice = 10,
    ShowLogin = 11,
    WaitForLogin = 12,
    LoginDone = 13,
    PrepareConnect = 14,
    Connect = 15,
    WaitForConnection = 16,
    Auth = 17,
    WaitForAuth = 18,
    ShowRealName = 19,
    WaitForRealName = 20,
    Initialize = 21,
    WaitForInitialize = 22,
    InitializeMap = 23,
    WaitForMaps = 24,
    InitializeData = 25,
    WaitForWorld = 26,
    PostInitialize = 27,
    Running = 28,
    Reset = 29,
    ReloadMap = 31,
    WaitForRetry = 32,
    HotUpdate = 33,
};

}  // namespace kyv
