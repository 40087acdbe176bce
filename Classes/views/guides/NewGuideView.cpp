/*
 * Shows one tutorial tip as a small book: `setData` reads the tip's entry, loads its pictures and
 * draws page 1, and the left and right buttons then turn the pages. A turn goes through
 * `setPageState` for the dots and `generateDownLabel` for the picture and the words. A release on
 * the background claims the jade and hides the view, and the destructor drops the tip's pictures.
 * A second small view at the end hides itself as soon as it is touched.
 */
#include "views/guides/NewGuideView.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "foundation/Utilities.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/game/GameHooks.h"

namespace kyv {
namespace {

constexpr std::string_view kBookFile = "guideInfo.json";
constexpr std::string_view kBookFont = "fonts/SiYuanSongTi.otf";
constexpr int kTipJade = 5;
constexpr float kPieceFontSize = 30;
// A piece that would start to the right of this x goes to the next line. Pieces are not broken, so
// a long one may run past it.
constexpr float kLineBreakX = 599;
constexpr float kLineHeight = 35;
constexpr float kDotPitch = 34.5f;
constexpr float kPictureLeft = 173;
constexpr float kPictureY = 450;
constexpr std::string_view kPictureName = "texture";

std::string pagePicture(int guideId, int page) { return fmt::format("cours/pic_cours_{}-{}.png", guideId, page); }

int hexDigit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

}  // namespace

Ref<NewGuideView> NewGuideView::create() { return createView<NewGuideView>("game/guideView/newGuideView.csb"); }

NewGuideView::~NewGuideView() { unloadTexTrue(); }

void NewGuideView::initUI() {
    adaptiveMaskLayer("panel_bg");
    widget<ui::ScrollView>("imgMask").setBounces(false);
    Node& book = widget<Node>("bg");
    auto& heading = addAt<ui::Text>(book, {103, 767}, kCenter, "教程", kBookFont, 48.0f);
    heading.setTextColor(kBlack);
    auto& titleText = book.add<ui::Text>("", kBookFont, 36.0f);
    titleText.setTextColor(kBlack);
    titleText.setAnchor(kCenter);
    titleText.setNormalizedPosition({0.5f, 0.9f});
    titleLabel_ = &titleText;
    setShown("imgBg", false);
}

void NewGuideView::bindEvents() {
    addClickTouchEventListener(&widget("leftBtn"), [this](ui::Widget&, TouchPhase phase) {
        if (phase != TouchPhase::Ended || curPage <= 1) {
            return;
        }
        // The dots need the old and the new page, so they are switched before `curPage` changes.
        setPageState(curPage, curPage - 1);
        --curPage;
        generateDownLabel(curPage);
    });
    addClickTouchEventListener(&widget("rightBtn"), [this](ui::Widget&, TouchPhase phase) {
        if (phase != TouchPhase::Ended || curPage >= maxPage) {
            return;
        }
        setPageState(curPage, curPage + 1);
        ++curPage;
        generateDownLabel(curPage);
    });
}

// On false the outputs are left as they were. `pages` is added to and not emptied, so the caller
// clears it first.
bool NewGuideView::readEntry(const std::string& file, int guideId, int& maxPage, std::string& title,
                             std::map<int, TextInfo>& pages) {
    const std::optional<std::string> text = files::read(file);
    const std::optional<Json> root = text ? Json::tryParse(*text) : std::nullopt;
    if (!root || !root->isArray()) {
        log::warning("the picture book's {} does not parse; tip {} shows an empty page", file, guideId);
        return false;
    }
    const auto entry =
        std::ranges::find_if(root->items(), [guideId](const Json& each) { return each["id"].asInt(-1) == guideId; });
    if (entry == root->items().end()) {
        return false;
    }
    // Kept within 1 to 7: 0 becomes 1 and 9 becomes 7. The count comes from this field, not from
    // the content entries, so a page may have no words.
    maxPage = std::max(1, (*entry)["maxPage"].asInt(1));
    if (maxPage > kMaxPages) {
        log::warning("tip {} has {} pages; the book shows the first {}", guideId, maxPage, kMaxPages);
        maxPage = kMaxPages;
    }
    title = (*entry)["title"].asString();
    int number = 1;
    for (const Json& content : (*entry)["content"].items()) {
        if (number > kMaxPages) {
            log::warning("tip {} has a page past the seventh; it is dropped", guideId);
            break;
        }
        TextInfo page;
        // The page is stored all the same, or the later pages would move up and no longer match
        // their pictures.
        if (!content.has("text")) {
            log::warning("page {} of tip {} has no text", number, guideId);
        }
        page.text = content["text"].asString();
        for (const Json& format : content["format"].items()) {
            page.format.push_back({format["color"].asString(), format["index"].asInt()});
        }
        pages[number++] = std::move(page);
    }
    return true;
}

// The order matters: the entry gives `maxPage`, which the loading and the dots rely on, and the
// pictures must be registered before `generateDownLabel` looks them up.
void NewGuideView::setData(int id) {
    guideId = id;
    pages.clear();
    readEntry(std::string(kBookFile), guideId, maxPage, title, pages);
    loadTexTrue();
    curPage = 1;
    setPageState(1, 1);
    generateDownLabel(1);
    onRelease("panel_bg", [this] { claimAndClose(); });
}

// The claim and the jade are each left out when their instance does not exist. The toast spells
// the amount out, so it has to change together with `kTipJade`.
void NewGuideView::claimAndClose() {
    if (WSManager::instance) {
        WSManager::instance->getGuideTipsReward(guideId);
    }
    if (GameHooks::instance) {
        GameHooks::instance->addDiamond(kTipJade, true);
    }
    showToast("获得了5宝玉！");
    UIViewMgr::getInstance()->hideView(UINAME::NewGuide, true);
}

void NewGuideView::loadTexTrue() {
    for (int page = 1; page <= maxPage; ++page) {
        const std::string name = pagePicture(guideId, page);
        // A frame already registered is kept, and a picture without a file is passed over; its
        // page then shows words only.
        if (frames::find(name) || !files::exists(name)) {
            continue;
        }
        if (const Ref<Texture> texture = textures::load(name)) {
            const Ref<SpriteFrame> frame = make<SpriteFrame>(texture);
            frame->anchor = kCenter;
            frames::add(name, frame);
        }
    }
}

void NewGuideView::unloadTexTrue() {
    for (int page = 1; page <= maxPage; ++page) {
        const std::string name = pagePicture(guideId, page);
        frames::drop(name);
        textures::drop(name);
    }
}

void NewGuideView::setPageState(int oldPage, int newPage) {
    for (int dot = maxPage + 1; dot <= kMaxPages; ++dot) {
        setShown(fmt::format("P_{}", dot), false);
    }
    Node& dots = widget<Node>("page");
    // Centres the row by its page count: a book 800 wide with 4 pages gives 400 - 4 * 34.5 / 2 =
    // 331.
    dots.setX(widget<Node>("bg").size().width * 0.5f - static_cast<float>(maxPage) * kDotPitch * 0.5f);
    if (auto* shown = findWidget<Sprite>(fmt::format("P_{}", newPage))) {
        shown->setFrame(fmt::format("guide/P_{}_2.png", newPage));
    }
    // With equal pages, as `setData` passes them, this would turn the dot just lit back to its
    // plain picture.
    if (oldPage != newPage) {
        if (auto* left = findWidget<Sprite>(fmt::format("P_{}", oldPage))) {
            left->setFrame(fmt::format("guide/P_{}.png", oldPage));
        }
    }
}

Color NewGuideView::parseColor(const std::string& text) {
    const bool wellFormed = text.size() == 7 && text[0] == '#' &&
                            std::all_of(text.begin() + 1, text.end(), [](char c) { return hexDigit(c) >= 0; });
    if (!wellFormed) {
        log::warning("the picture book's colour \"{}\" is no \"#\" with six hex digits; its piece stays black", text);
        return kBlack;
    }
    // Two digits make one channel: "#ff8000" gives 255, 8 * 16 + 0 = 128 and 0.
    const auto pair = [&text](std::size_t at) {
        return static_cast<std::uint8_t>(hexDigit(text[at]) * 16 + hexDigit(text[at + 1]));
    };
    return Color{pair(1), pair(3), pair(5), 255};
}

// Cuts the text at "#" and gives each piece a colour and a place. A format entry names the piece
// it colours by index, and the pieces before it stay black: "Tap #Use# now" with one entry of
// index 1 gives "Tap " black, "Use" coloured and " now" black. A text without "#" comes back as
// one black piece, whatever its formats.
std::vector<NewGuideView::Piece> NewGuideView::layOutPieces(const TextInfo& page,
                                                            const std::function<float(const std::string&)>& pieceWidth,
                                                            float& widestX) {
    std::vector<Piece> laid;
    widestX = 0;
    const std::vector<std::string> pieces = splitStringByDelimiter(page.text, "#");
    if (pieces.size() < 2) {
        laid.push_back({page.text, kBlack, {0, 0}, false});
        return laid;
    }
    laid.reserve(pieces.size());
    std::size_t next = 0;
    float lineX = 0;
    float lineY = 0;
    for (const ColorInfo& format : page.format) {
        const Color color = parseColor(format.color);
        // Entries have to come in rising order of index; one for a piece already laid is passed
        // over.
        if (format.index < 0 || static_cast<std::size_t>(format.index) < next) {
            continue;
        }
        const auto last = static_cast<std::size_t>(format.index);
        for (std::size_t piece = next; piece <= last && piece < pieces.size(); ++piece) {
            const bool coloured = piece == last;
            const float startX = lineX;
            widestX = std::max(widestX, startX);
            Vec2 at{startX, lineY};
            // With widths of 300, 350 and 100 the pieces start at 0, 300 and 650. As 650 is past
            // 599, the third goes to x 0 at y -35, and the next starts at 100.
            if (startX > kLineBreakX) {
                lineY -= kLineHeight;
                at = {0, lineY};
                lineX = 0;
            }
            laid.push_back({pieces[piece], coloured ? color : kBlack, at, coloured});
            lineX += pieceWidth(pieces[piece]);
        }
        next = last + 1;
    }
    // Lays what follows the last coloured piece. A line begun here stands at x -10, while the
    // running x still counts from 0.
    for (std::size_t piece = next; piece < pieces.size(); ++piece) {
        Vec2 at{lineX, lineY};
        if (lineX > kLineBreakX) {
            lineY -= kLineHeight;
            at = {-10, lineY};
            lineX = 0;
        }
        // These take taps only on a page without formats; elsewhere just the coloured pieces do.
        laid.push_back({pieces[piece], kBlack, at, page.format.empty()});
        lineX += pieceWidth(pieces[piece]);
        widestX = std::max(widestX, lineX);
    }
    return laid;
}

void NewGuideView::generateDownLabel(int page) {
    Node& book = widget<Node>("bg");
    // The old picture is found by its name, so the new one must carry the same name or the
    // pictures would pile up.
    book.removeChildByName(kPictureName);
    const std::string picture = pagePicture(guideId, page);
    if (const Ref<SpriteFrame> frame = frames::find(picture)) {
        auto& shown = book.add<Sprite>(frame.get());
        shown.setAnchor(kCenter);
        shown.setPosition({shown.size().width * 0.5f + kPictureLeft, kPictureY});
        shown.setName(kPictureName);
    }
    Node& words = widget<Node>("desNode");
    words.removeAllChildren();
    if (titleLabel_) {
        titleLabel_->setString(title);
    }
    const auto found = pages.find(page);
    const TextInfo shown = found == pages.end() ? TextInfo{} : found->second;
    const auto measure = [](const std::string& text) {
        // Measured with the font and size of the labels below, or the pieces would overlap or
        // leave gaps.
        const ui::Text probe(text, kGameFont, kPieceFontSize);
        return probe.textSize().width;
    };
    float widestX = 0;
    for (const Piece& piece : layOutPieces(shown, measure, widestX)) {
        auto& text = addAt<ui::Text>(words, piece.position, kLeftMiddle, piece.text, kGameFont, kPieceFontSize);
        text.setTextColor(piece.color);
        if (piece.absorbsTaps) {
            text.setTouchEnabled(true);
        }
    }
    // Centres the widest line: a book 1000 wide and a line of 600 give 500 - 300 = 200.
    words.setX(book.size().width * 0.5f - widestX * 0.5f);
}

// The teleport guide's picture

Ref<TpGuideView> TpGuideView::create() { return createView<TpGuideView>("game/guideView/TpGuideView.csb"); }

void TpGuideView::initUI() { adaptiveMaskLayer("panel_bg"); }

void TpGuideView::bindEvents() {
    addEventTouch(&widget("panel_bg"), TouchPhase::Began,
                  [](ui::Widget&, TouchPhase) { UIViewMgr::getInstance()->hideView(UINAME::TpGuide, true); });
}

}  // namespace kyv
