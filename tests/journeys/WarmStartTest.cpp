/*
 * Starts the game three times against one server and checks that a later start downloads only the
 * tables published since; each startAgain runs this test anew under a name, into the early branch.
 */
#include "foundation/Tables.h"
#include "net/storage/ConfigTables.h"
#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

TEST_F(Journey, WarmStart) {
    if (!startName().empty()) {
        launch();
        waitUntilLoaded();  // Nobody is there to log in.
        EXPECT_FALSE(townLevelSplit.empty());
        // Under "unchanged" the new text must be absent, under the other name present.
        EXPECT_EQ(userAgreement == "新的协议", startName() != "unchanged");
        return;
    }

    // Each call must see only the downloads since the previous one, so every start is counted by
    // itself.
    const auto downloadedTables = [this] {
        Texts files = server().takeDownloads();
        std::erase_if(files, [](const std::string& file) { return !file.ends_with(".json"); });
        return files;
    };
    enterFarm();
    EXPECT_EQ(downloadedTables().size(), configTables().size());

    EXPECT_TRUE(startAgain("unchanged"));
    EXPECT_EQ(downloadedTables(), Texts{});

    server().publish("userAgreement.json", R"({"text":"新的协议"})");
    EXPECT_TRUE(startAgain("one version raised"));
    EXPECT_EQ(downloadedTables(), Texts{"userAgreement.json"});
}

}  // namespace
}  // namespace kyv
