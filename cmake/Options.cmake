# How everything is compiled, and the two functions that the folders' lists use.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

set(KYV_SANITIZE "" CACHE STRING "Value of -fsanitize= for everything but the baker")

# What the baker writes: package/ for the client, bucket/ and world/ for the local server.
set(KYV_BAKED_DIR ${CMAKE_BINARY_DIR}/baked)

find_program(KYV_CCACHE ccache)
if(KYV_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_DEPEND=1 ${KYV_CCACHE})
endif()

# Plain char is unsigned on the phones' ARM, which needs no flag for it, and fused multiply-add would change results
# between machines.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off
                    "SHELL:-Xclang -fno-pch-timestamp")
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    add_compile_options(-funsigned-char)
endif()
add_link_options(-fuse-ld=mold)
# A library's calls of its own functions are bound when it is linked: the loader would otherwise look each one up at
# every start, since the game's library is loaded with all its calls bound.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")

# The builds that only run the tests (the sanitizers' and arm64's) compile the files of a folder a few at a time, as
# one file: what the standard library and our headers put in every file is then compiled once for the few. A name in a
# file's anonymous namespace must then differ from those of the files beside it, or the file stands alone (below).
option(KYV_UNITY "Compile the files of each folder a few at a time" OFF)
set(KYV_UNITY_FILES 8 CACHE STRING "How many files of a folder are compiled as one")
# Files whose own names clash with a neighbour's in the same batch.
set(KYV_STANDALONE_FILES
    Classes/actors/cutscenes/MovieShowSteps.cpp
    Classes/actors/npc/ScriptSystem.cpp
    Classes/actors/player/PlayerTools.cpp
    Classes/net/handlers/ResourceHandlers.cpp
    Classes/views/album/CollectionItemDetails.cpp
    Classes/views/cards/CardUpClass.cpp
    Classes/views/cards/CardView.cpp
    Classes/views/cards/ExtractCardInfoView.cpp
    Classes/views/cards/NewCardUpgradeView.cpp
    Classes/views/cards/NewCardView.cpp
    Classes/views/cards/NewHouseView.cpp
    Classes/views/cards/ResidentNode.cpp
    Classes/views/crafting/BuildingFoodView.cpp
    Classes/views/crafting/BulidUpgradeView.cpp
    Classes/views/crafting/CraftPanel.cpp
    Classes/views/crafting/CraftParts.cpp
    Classes/views/crafting/MakingView.cpp
    Classes/views/crafting/NewBuildView.cpp
    Classes/views/crafting/TerrainSelectView.cpp
    Classes/views/missions/TaskView.cpp
    Classes/views/missions/TaskViewDetails.cpp
    Classes/views/townsfolk/NewTalkToNpcView.cpp
    Classes/views/townsfolk/TalkFrameNode.cpp
    Classes/views/trade/MutualMarketPutawayView.cpp
    Classes/views/trade/NightMarketView.cpp
    server/core/Game.cpp
    server/rules/belongings/CardRules.cpp
    server/rules/belongings/ShopRules.cpp
    server/rules/belongings/StallRules.cpp
    server/rules/belongings/StoreRules.cpp
    server/rules/furniture/JewelryBoxRules.cpp
    server/rules/social/TeamRules.cpp
    tests/Classes/actors/npc/TownsfolkTest.cpp
    tests/Classes/views/cards/HouseChoiceTest.cpp
    tests/Classes/views/cards/SquadViewsTest.cpp
    tests/Classes/views/missions/TaskJournalTest.cpp
    tests/Classes/views/trade/OlderShopViewsTest.cpp
    tests/journeys/BuildTest.cpp
    tests/journeys/CraftTest.cpp
    tests/journeys/GatherTest.cpp
    tests/journeys/HensTest.cpp
    tests/journeys/HoldingsTest.cpp
    tests/journeys/JewelryBoxTest.cpp
    tests/journeys/NightMarketTest.cpp
    tests/journeys/NpcShopTest.cpp
    tests/journeys/OrdersTest.cpp
    tests/journeys/OtherPlayersTest.cpp
    tests/journeys/PlayerMarketTest.cpp
    tests/journeys/RecycleTest.cpp
    tests/journeys/StoryTest.cpp
    tests/journeys/SurvivesKillTest.cpp
)

# Adds every source file below the given folders to the target.
function(kyv_sources target)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    target_sources(${target} PRIVATE ${sources})
    if(NOT KYV_UNITY)
        return()
    endif()
    # Batches are made within each folder from its files in name order, counting the files that stand alone, so that a
    # file added or set apart moves no other file into another batch.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    list(SORT sources)
    set(folder "")
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
        cmake_path(GET name PARENT_PATH here)
        if(NOT here STREQUAL folder)
            set(folder ${here})
            set(index 0)
        endif()
        if(name IN_LIST KYV_STANDALONE_FILES)
            set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        else()
            math(EXPR batch "${index} / ${KYV_UNITY_FILES}")
            string(MAKE_C_IDENTIFIER "${here}_${batch}" group)
            set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
endfunction()

# Gives the target the include root, the preset's sanitizers and the precompiled standard headers.
function(kyv_target target)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC fmt::fmt Threads::Threads)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
    if(KYV_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=${KYV_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=${KYV_SANITIZE})
    endif()
endfunction()
