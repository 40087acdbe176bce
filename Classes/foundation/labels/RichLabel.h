#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "foundation/Common.h"

namespace kyv {

class Fields;

/// One line of text whose pieces can have a colour, a picture and a tap action. The mark-up is the pieces joined by
/// "#", then "@", then a JSON array of their attributes. Main thread.
class RichLabel : public ui::Widget {
public:
    /// At font size 30. `lineWidth` stays 0.
    static Ref<RichLabel> create(const std::string& markup);
    static Ref<RichLabel> create(const std::string& markup, int fontSize);

    /// The widths of the pieces and the unscaled widths of the pictures, summed.
    float lineWidth = 0;

    /// How far the line reaches as it is laid out, pictures at their drawn size: what stands after it starts there.
    [[nodiscard]] float laidOutWidth() const { return nextX_; }

private:
    // What a tap on a piece or a picture does: the album's card of an item, or the compass. Defined with the views
    // that it opens, in views/common/RichLabelActions.cpp.
    static void perform(const Fields& action, int image);
    static void introduce(int picturedItemId, int itemId);

    void build(const std::string& markup, int fontSize);
    ui::Widget& addPiece(const std::string& text, Color color, int fontSize);
    void addPicture(int image);

    float nextX_ = 0;
};

}  // namespace kyv
