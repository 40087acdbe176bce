/*
 * Lists the contents of one draw pool as sections by rarity, each with a header above a grid of
 * icons. setCardPoolId sorts the pool's ids into three lists that share no id within a pool entry,
 * and updateScroll then sizes the scroll area and lays the sections out from its top downwards.
 * The layout needs the lists filled first, since their lengths decide the height. getRow supplies
 * the height both for the total and for the step to the next section, so the two agree.
 */
#include "views/cards/ExtractCardInfoView.h"

#include <array>

#include "engine/ui/ScrollView.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/IAPManager.h"
#include "systems/items/ItemProvider.h"
#include "views/cards/ExtractCardModel.h"

namespace kyv {
namespace {

constexpr std::array kHeaderImages = {"extractCard/text_ren.png", "extractCard/text_di.png",
                                      "extractCard/text_tian.png"};
// The texts add up: 1.96% and 4.76% make the 6.72% used when the top section is left out, and
// 6.72% with 93.28% makes 100%.
constexpr std::array kRateTexts = {"卡保底出卡率1.96%", "卡保底出卡率4.76%", "卡保底出卡率6.72%", "卡保底出卡率93.28%"};
constexpr std::array kPoolNames = {"初缘卡池", "知交卡池"};

void addNew(std::vector<int>& section, int id) {
    if (std::ranges::find(section, id) == section.end()) {
        section.push_back(id);
    }
}

// One section to lay out. It only points at the view's list, so it must not outlive it; the two
// numbers are places in kHeaderImages and kRateTexts.
struct Section {
    const std::vector<int>* ids;
    int image;
    int text;
};

std::string iconOf(int id) {
    if (id <= ExtractCardModel::kLastCardId) {
        return fmt::format("card_avatar_{}", id);
    }
    const Item* item = ItemProvider::instance->getTemplate(id);
    return item ? item->frameName : "";
}

}  // namespace

Ref<ExtractCardItem> ExtractCardItem::create() {
    return createNode<ExtractCardItem>("game/card/extractCardItem.csb", {"plist/extractCard.plist"});
}

void ExtractCardItem::setData(int image, int text) {
    // Clamping keeps at() from throwing: an image of 5 shows the last picture, one of -1 the
    // first.
    loadImageTexture(&widget<ui::Image>("Image_rarity"), kHeaderImages.at(std::clamp(image, 0, 2)));
    setText("Text_rate", kRateTexts.at(std::clamp(text, 0, 3)));
}

Ref<ExtractCardInfoView> ExtractCardInfoView::create() {
    return createView<ExtractCardInfoView>("game/card/NewExtractCardInfoView.csb", {"plist/extractCard.plist"});
}

void ExtractCardInfoView::initUI() { adaptiveMaskLayer("layout_bg"); }

void ExtractCardInfoView::bindEvents() {
    onRelease("layout_bg", [] {
        // Nothing of this view is captured, so the handler can go on to the next screen after
        // hiding it.
        UIViewMgr& views = *UIViewMgr::getInstance();
        views.hideView(UINAME::ExtractCardInfo, true);
        views.showView(UINAME::ExtractCard);
    });
}

ui::ScrollView& ExtractCardInfoView::scroll() { return widget<ui::ScrollView>("ScrollView_cards"); }

void ExtractCardInfoView::setCardPoolId(int poolId, int tab) {
    poolId_ = poolId;
    tab_ = tab;
    // Tabs count from 1, so tab 2 takes the second name.
    setText("Text_name", tab >= 1 && tab <= std::ssize(kPoolNames) ? kPoolNames.at(tab - 1) : "");
    for (const CardPoolEntry& pool : IAPManager::instance->cardPools) {
        if (pool.id != poolId) {
            continue;
        }
        for (const int id : pool.ssrCards) {
            addNew(ssr_, id);
        }
        for (const int id : pool.srCards) {
            addNew(sr_, id);
        }
        // This has to follow the two loops above: the odds may name cards of the higher sections
        // too, and only what neither of them holds goes to the last one.
        for (const CharacterCardIdProbability& odds : pool.probabilities) {
            if (std::ranges::find(ssr_, odds.cardId) == ssr_.end() &&
                std::ranges::find(sr_, odds.cardId) == sr_.end()) {
                addNew(other_, odds.cardId);
            }
        }
    }
    updateScroll(ssr_.empty());
}

int ExtractCardInfoView::getRow(int count, float cellWidth, float rowWidth) {
    const int width = static_cast<int>(rowWidth);
    // Guards the division below against a list without width.
    if (width <= 0) {
        return 1;
    }
    const int cells = static_cast<int>(cellWidth) * count;
    const int rows = cells / width;
    // In a width of 1000 with cells of 110, 5 cards give 0 full rows and the result 1, while 20
    // cards give 2200 / 1000 = 2 with a remainder and the result 4. No cards at all still give 1.
    return rows + 1 + (cells % width != 0 && rows != 0 ? 1 : 0);
}

void ExtractCardInfoView::updateScroll(bool withoutSsr) {
    std::vector<Section> sections;
    if (withoutSsr) {
        sections = {{&sr_, 1, 2}, {&other_, 0, 3}};
    } else {
        sections = {{&ssr_, 2, 0}, {&sr_, 1, 1}, {&other_, 0, 3}};
    }
    ui::ScrollView& list = scroll();
    const float width = list.innerSize().width;
    float total = 0;
    for (const Section& section : sections) {
        total += static_cast<float>(getRow(static_cast<int>(section.ids->size()), kCellWidth, width)) * kRowHeight +
                 kHeaderHeight;
    }
    // The area only grows; a short list keeps the scene's height. The top is read after this,
    // because y runs upwards and places are measured down from it.
    if (total > list.innerSize().height) {
        list.setInnerSize({width, total});
    }
    const float top = list.innerSize().height;
    float offset = 0;
    for (const Section& section : sections) {
        const Ref<ExtractCardItem> header = ExtractCardItem::create();
        if (header) {
            header->setData(section.image, section.text);
            header->setPosition({0, top - offset});
            list.addChild(header.get());
        }
        setCardAndItem(*section.ids, 1, top, offset);
        // A section of 5 cards takes 1 * 100 + 60 = 160, so the next header stands 160 lower. An
        // empty section takes as much.
        offset += static_cast<float>(getRow(static_cast<int>(section.ids->size()), kCellWidth, width)) * kRowHeight +
                  kHeaderHeight;
    }
}

void ExtractCardInfoView::setCardAndItem(const std::vector<int>& ids, int headerRows, float top, float offset) {
    for (int i = 0; i < std::ssize(ids); ++i) {
        const Ref<ui::Image> icon = make<ui::Image>(iconOf(ids[i]));
        icon->setAnchor({0.5f, 1});
        // The anchor is the middle of the upper edge. Icon 10 falls in column 1 of row 1: x is 55
        // + 5 + 110 = 170, and y is 100 below the first row.
        icon->setPosition({kCellWidth / 2 + 5 + static_cast<float>(i % kPerRow) * kCellWidth,
                           top - offset - kHeaderHeight * static_cast<float>(headerRows) -
                               static_cast<float>(i / kPerRow) * kRowHeight});
        icon->setSize({kCellWidth, kRowHeight});
        icon->setScale(0.5f);
        scroll().addChild(icon.get());
    }
}

}  // namespace kyv
