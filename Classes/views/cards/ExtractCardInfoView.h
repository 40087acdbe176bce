#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"

namespace engine::ui {
class ScrollView;
}

namespace kyv {

/// The header of one rarity's section in a pool's contents: its picture and its fixed rate text. Main thread.
class ExtractCardItem : public BaseView {
public:
    static Ref<ExtractCardItem> create();

    /// `image` 0 to 2 (人, 地, 天), `text` 0 to 3.
    void setData(int image, int text);

protected:
    void initUI() override {}
};

/// What a draw pool can yield, by rarity, from the card-pool table. The rates are fixed texts. Closing it shows the
/// card draw again. Main thread.
class ExtractCardInfoView : public BaseView {
public:
    static constexpr float kCellWidth = 110;
    static constexpr float kRowHeight = 100;
    static constexpr float kHeaderHeight = 60;
    static constexpr int kPerRow = 9;

    static Ref<ExtractCardInfoView> create();

    void setCardPoolId(int poolId, int tab);
    void updateScroll(bool withoutSsr);
    /// The rows a section takes, its header's counted in.
    static int getRow(int count, float cellWidth, float rowWidth);
    void setCardAndItem(const std::vector<int>& ids, int headerRows, float top, float offset);

    const std::vector<int>& ssrSection() const { return ssr_; }
    const std::vector<int>& srSection() const { return sr_; }
    const std::vector<int>& otherSection() const { return other_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    ui::ScrollView& scroll();

    int poolId_ = 0;
    int tab_ = 0;
    std::vector<int> ssr_;
    std::vector<int> sr_;
    std::vector<int> other_;
};

}  // namespace kyv
