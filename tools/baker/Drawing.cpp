/*
 * Turns a described picture into SVG text and later into pixels. Drawing::from() checks the size
 * and walks the element tree with appendSvg(), which rewrites the short placement attributes as
 * one transform and leaves each emoji as a marked piece of text. Drawing::render() swaps those
 * pieces for embedded pictures from emojiAddress() and has librsvg draw the finished document into
 * a Bitmap through a Canvas. Renders on different threads share the table of emoji pictures, which
 * a mutex guards.
 */
#include "tools/baker/Drawing.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include "tools/baker/Packing.h"

namespace baker {
namespace {

// The margin comes off both sides, so that a picture of this size still fits a page together with
// its margins.
constexpr int kLargestSide = kLargestPage - 2 * kMargin;
/// Brackets an emoji in a drawing's text. XML cannot hold it.
constexpr char kEmojiMark = '\x01';
constexpr int kEmojiSide = 128;

// Gives back one GObject reference on leaving scope, also when a Mistake is thrown. The deleter is
// a function pointer, so it has to be passed along with the object.
template <class T>
using Object = std::unique_ptr<T, decltype(&g_object_unref)>;

/// A cairo context that draws into a bitmap.
class Canvas {
public:
    // Cairo writes straight into the vector's memory, so the bitmap must outlive the canvas and
    // keep its size meanwhile. The context is made from the surface, which is why surface_ is
    // declared first.
    explicit Canvas(Bitmap& bitmap)
        : surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.pixels.data()),
                                                       CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height,
                                                       bitmap.width * 4)),
          context_(cairo_create(surface_)) {}
    ~Canvas() {
        cairo_destroy(context_);
        cairo_surface_destroy(surface_);
    }
    Canvas(const Canvas&) = delete;
    operator cairo_t*() const { return context_; }

private:
    cairo_surface_t* surface_;
    cairo_t* context_;
};

/// The glyph as a square picture in a data address. librsvg would draw the font's glyphs as black shapes.
const std::string& emojiAddress(const std::string& glyph, const Where& where) {
    static std::mutex mutex;
    static std::map<std::string, std::string> drawn;
    static PangoFontMap* const fonts = pango_cairo_font_map_new();
    // Covers the font map as well as the table, so emoji are drawn one at a time. The returned
    // reference stays good after unlocking, because a std::map does not move its entries and
    // nothing here erases them.
    const std::lock_guard lock(mutex);
    if (const auto found = drawn.find(glyph); found != drawn.end()) {
        return found->second;
    }

    const Object<PangoContext> context(pango_font_map_create_context(fonts), g_object_unref);
    const Object<PangoLayout> layout(pango_layout_new(context.get()), g_object_unref);
    // 109 is the size at which the font's pictures are stored.
    PangoFontDescription* font = pango_font_description_from_string("Noto Color Emoji 109px");
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_text(layout.get(), glyph.c_str(), -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    // One emoji is 128 to 192 pixels wide here; two of them side by side take at least 256 and are
    // refused.
    if (pango_layout_get_unknown_glyphs_count(layout.get()) > 0 || width < kEmojiSide || width > kEmojiSide * 3 / 2) {
        throw Mistake(where, "\"{}\" is not one emoji of Noto Color Emoji", glyph);
    }
    Bitmap bitmap(kEmojiSide, kEmojiSide);
    {
        // The canvas has to be gone before toPng() reads the pixels, since destroying the surface
        // completes whatever cairo still holds back.
        const Canvas canvas(bitmap);
        // A layout 136 pixels wide starts at -4 and so loses four pixels on either side.
        cairo_move_to(canvas, (kEmojiSide - width) / 2, (kEmojiSide - height) / 2);
        pango_cairo_show_layout(canvas, layout.get());
    }
    const std::string png = bitmap.toPng();
    const std::unique_ptr<char, decltype(&g_free)> encoded(
        g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size()), g_free);
    return drawn[glyph] = std::string("data:image/png;base64,") + encoded.get();
}

/// The SVG transform for the short attributes "at", "turn", "scale" and "flip".
std::string transformOf(const Element& element, bool hasScaleOfItsOwn) {
    // SVG applies the rightmost step first: the element's own "transform", then flip, scale, turn
    // and finally the move. A turn or flip is therefore about the element's origin and does not
    // swing it around the picture.
    std::string transform;
    if (element.find("at")) {
        const Pair at = element.pair("at");
        transform += fmt::format("translate({} {})", at.x, at.y);
    }
    if (const std::string* turn = element.find("turn")) {
        transform += fmt::format(" rotate({})", *turn);
    }
    if (const std::string* scale = element.find("scale"); scale && !hasScaleOfItsOwn) {
        transform += fmt::format(" scale({})", *scale);
    }
    if (element.flag("flip")) {
        transform += " scale(-1 1)";
    }
    return transform + element.string("transform");
}

void appendSvg(std::string& out, const Element& element) {
    static const std::set<std::string_view> kTags = {
        "circle",         "clipPath",       "defs", "ellipse", "emoji",   "filter",  "g",
        "line",           "linearGradient", "mask", "path",    "pattern", "polygon", "polyline",
        "radialGradient", "rect",           "stop", "text",    "tspan",   "use"};
    static const std::set<std::string_view> kPlacement = {"at", "turn", "scale", "flip", "transform"};
    if (element.isText()) {
        out += escapedXml(element.content);
        return;
    }
    // Filter steps keep their attributes as written, because "scale" can be one of their own, as
    // in feDisplacementMap.
    const bool isFilterStep = element.tag.starts_with("fe");
    if (!isFilterStep && !kTags.contains(element.tag)) {
        throw Mistake(element.where, "<{}> cannot stand in a drawing", element.tag);
    }
    const bool isEmoji = element.tag == "emoji";
    out += '<';
    out += isEmoji ? "image" : element.tag;
    for (const auto& [name, value] : element.attributes) {
        if (isFilterStep || !kPlacement.contains(name)) {
            out.append(" ").append(name).append("=\"").append(escapedXml(value)).append("\"");
        }
    }
    if (const std::string transform = transformOf(element, isFilterStep); !transform.empty()) {
        out += fmt::format(" transform=\"{}\"", transform);
    }
    if (isEmoji) {
        // The emoji is centred on its origin: a size of 40 gives x and y of -20. The text between
        // the two marks is looked up only in render().
        const double side = element.number("size", kEmojiSide);
        out += fmt::format(R"( x="{0}" y="{0}" width="{1}" height="{1}" href="{2}{3}{2}"/>)", -side / 2, side,
                           kEmojiMark, trimmed(element.text()));
        return;
    }
    out += '>';
    for (const Element& child : element.children) {
        appendSvg(out, child);
    }
    out.append("</").append(element.tag).append(">");
}

}  // namespace

Drawing Drawing::from(const Element& element) {
    const Pair size = element.pair("size");
    // Fractions are cut off after this check, so 10.7 becomes 10, while 0.5 is refused instead of
    // becoming 0.
    if (std::min(size.x, size.y) < 1 || std::max(size.x, size.y) > kLargestSide) {
        throw Mistake(element.where, "a picture's sides are 1 to {} pixels", kLargestSide);
    }
    Drawing drawing{.width = static_cast<int>(size.x), .height = static_cast<int>(size.y), .where = element.where};
    const Pair origin = element.pair("origin", Pair{});
    if (element.find("origin")) {
        // The origin counts from the top and the anchor from the bottom. In a picture of 100 by
        // 200, an origin of 50 150 gives the anchor 0.5 0.25. An explicit "anchor" overrides this.
        drawing.anchor = {origin.x / drawing.width, 1 - origin.y / drawing.height};
    }
    drawing.anchor = element.pair("anchor", drawing.anchor);
    drawing.svg = fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" stroke-linejoin="round" stroke-linecap="round" )svg"
        R"svg(font-family="LXGW WenKai" font-weight="bold" text-anchor="middle" color-interpolation-filters="sRGB">)svg"
        R"svg(<g transform="translate({} {}) scale({})">)svg",
        drawing.width, drawing.height, origin.x, origin.y, element.number("zoom", 1));
    for (const Element& child : element.children) {
        appendSvg(drawing.svg, child);
    }
    drawing.svg += "</g></svg>";
    return drawing;
}

Bitmap Drawing::render() const {
    std::string document;
    bool isEmoji = false;
    // Each emoji brings two marks, so the pieces alternate between plain SVG and emoji, beginning
    // with SVG.
    for (const std::string& piece : split(svg, kEmojiMark)) {
        document += isEmoji ? emojiAddress(piece, where) : piece;
        isEmoji = !isEmoji;
    }

    GError* error = nullptr;
    const Object<RsvgHandle> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &error),
        g_object_unref);
    Bitmap bitmap(width, height);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    // Without a handle the second call is skipped, so the error is set at most once. The temporary
    // canvas ends with the condition, before the bitmap is returned.
    if (!handle || !rsvg_handle_render_document(handle.get(), Canvas(bitmap), &viewport, &error)) {
        const std::unique_ptr<GError, decltype(&g_error_free)> owned(error, g_error_free);
        throw Mistake(where, "the drawing cannot be rendered: {}", error->message);
    }
    return bitmap;
}

}  // namespace baker
