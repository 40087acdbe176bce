#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

class CharacterCard;

/// Raises a card's class with its fragments: what the class needs, the skill at this class and at the next with its
/// numbers in colour, and a button that is green when the fragments suffice. The server's answer redraws it. It is
/// the registered view 22 when the card hub opens it, and a child of the older card screen otherwise. Main thread.
class CardUpClass : public BaseView {
public:
    static Ref<CardUpClass> create();

    void setData(const CharacterCard& card);
    bool canUpgrade() const { return canUpgrade_; }

    /// The next class's skill text cut into runs: text before a number, then the number up to its "%", and so on;
    /// the last run is the text after the last "%". Runs at odd places are drawn in colour.
    static std::vector<std::string> cutIntoSegments(std::string_view text);

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void closeByBackground();
    void upgrade();
    void showCurrentText(const std::string& text);
    void showNextText(const std::string& text);

    int cardId_ = 0;
    bool canUpgrade_ = false;
};

}  // namespace kyv
