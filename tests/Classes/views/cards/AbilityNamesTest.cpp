#include <gmock/gmock.h>

#include "engine/ui/Text.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/CardView.h"
#include "views/cards/NewCardView.h"

namespace kyv {
namespace {

using testing::Contains;
using testing::IsSupersetOf;
using testing::Not;

/// Every text that a screen holds, however deep.
void collectTexts(const Node& node, std::vector<std::string>& texts) {
    if (const auto* text = dynamic_cast<const ui::Text*>(&node)) {
        texts.push_back(text->string());
    }
    for (const Ref<Node>& child : node.children()) {
        collectTexts(*child, texts);
    }
}

class AbilityNames : public Holdings {
protected:
    AbilityNames() { playAs(1); }

    static std::vector<std::string> textsOf(const Node& screen) {
        std::vector<std::string> texts;
        collectTexts(screen, texts);
        return texts;
    }
};

// The four abilities go by one set of names on the screens that leave them to us, the names of the accessory screen.
TEST_F(AbilityNames, TheCardScreensNameTheFourAbilitiesAlike) {
    views().showView<NewCardView>(UINAME::NewCard)->initData();
    views().showView(UINAME::Card);
    for (const UINAME id : {UINAME::NewCard, UINAME::Card}) {
        const std::vector<std::string> texts = textsOf(view<BaseView>(id));
        EXPECT_THAT(texts, IsSupersetOf({"营造", "生产", "气力", "商业"})) << static_cast<int>(id);
        for (const char* other : {"建造", "制作", "体力", "交易", "贸易", "营商"}) {
            EXPECT_THAT(texts, Not(Contains(other))) << static_cast<int>(id);
        }
    }
}

}  // namespace
}  // namespace kyv
