#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

struct CharacterCardPool;

/// The card draw: a tab for each pool, its tickets and the draws left today, and a draw of one or ten. The view
/// refuses a draw that cannot go out; the model applies what comes back. Main thread.
class ExtractCardView : public BaseView {
public:
    static constexpr int kTabs = 5;
    /// The tabs that have a background, buttons and a ticket text.
    static constexpr int kDrawnTabs = 2;

    static Ref<ExtractCardView> create();

    void selectTab(int tab);
    void updateData();
    void showAwardCard();
    void drawOne();
    void drawTen();
    int currentTab() const { return tab_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// Null when the model has no pool for the current tab.
    const CharacterCardPool* pool() const;
    /// Whether the lowest stack of the pool's ticket holds `needed`, else toasts the tab's ticket text.
    bool hasTickets(const CharacterCardPool& pool, int needed) const;
    bool hasDrawsLeft(const CharacterCardPool& pool, int needed) const;
    void showDrawsLeft();
    void showPoolContents();

    int tab_ = 1;
};

}  // namespace kyv
