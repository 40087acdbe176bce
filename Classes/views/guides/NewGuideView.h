#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

/// The picture book of the tutorials (view 120): the pages of one tip, each a picture and a text with coloured words,
/// read from "guideInfo.json". Closing it claims the tip's 5 jade. Main thread.
class NewGuideView : public BaseView {
public:
    static constexpr int kMaxPages = 7;

    struct ColorInfo {
        std::string color;
        int index = 0;
    };
    struct TextInfo {
        std::string text;
        std::vector<ColorInfo> format;
    };

    static Ref<NewGuideView> create();
    ~NewGuideView() override;

    void setData(int guideId);
    void setPageState(int oldPage, int newPage);
    void generateDownLabel(int page);

    /// The page's text pieces, as `generateDownLabel` lays them out in "desNode".
    struct Piece {
        std::string text;
        Color color;
        Vec2 position;
        bool absorbsTaps = false;
    };
    /// `pieceWidth` measures a piece. Also gives the widest x, which centres the text.
    static std::vector<Piece> layOutPieces(const TextInfo& page,
                                           const std::function<float(const std::string&)>& pieceWidth, float& widestX);
    /// "#rrggbb" as a colour; black, with a log line, for anything else.
    static Color parseColor(const std::string& text);
    /// The entry of that tip in the book's file; none when the file does not parse or has no such entry.
    static bool readEntry(const std::string& file, int guideId, int& maxPage, std::string& title,
                          std::map<int, TextInfo>& pages);

    int guideId = 0;
    int curPage = 1;
    int maxPage = 1;
    std::map<int, TextInfo> pages;
    std::string title;

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void loadTexTrue();
    void unloadTexTrue();
    void claimAndClose();

    ui::Text* titleLabel_ = nullptr;
};

/// The picture of the teleport guide (view 119), which any touch closes. Main thread.
class TpGuideView : public BaseView {
public:
    static Ref<TpGuideView> create();

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
