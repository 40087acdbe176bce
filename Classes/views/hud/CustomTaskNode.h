#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "foundation/Common.h"

namespace kyv {

inline constexpr std::string_view kSerifFont = "fonts/SiYuanSongTi.otf";

/// Adds black text in the task panel's manner, hanging from its upper-left corner.
ui::Text& addTaskText(Node& parent, std::string_view text, float fontSize, Vec2 position,
                      Color outline = {250, 243, 230});

/// One objective on the HUD's task panel: a circle, its tick and the text, around the node's position. Main thread.
class CustomTaskNode : public ui::Widget {
public:
    static Ref<CustomTaskNode> create(const std::string& markup) { return make<CustomTaskNode>(markup); }
    explicit CustomTaskNode(const std::string& markup);

    /// Shows the words of a `RichLabel` mark-up, without its colours.
    void setString(const std::string& markup);
    const std::string& string() const { return text_->string(); }
    void setComplete() { tick_->setVisible(true); }
    bool isComplete() const { return tick_->isVisible(); }
    /// How far below this line the next one goes.
    float lineHeight() const;

private:
    Ref<Node> tick_;
    Ref<ui::Text> text_;
};

}  // namespace kyv
