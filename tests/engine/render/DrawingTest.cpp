/*
 * Builds small scenes on a stage of 200 by 100 units and checks what reaches the picture, how many
 * draw calls it took and what was logged. Tests add nodes under scene() and read single pixels
 * through at(), which renders the scene afresh, so a change made between two reads shows in the
 * second. Colours are mostly compared exactly, which the flat colours and the unsmoothed picture
 * allow. Pictures from files are first saved as PNGs and then handed to the engine by name. Tests
 * that open windows of their own shut the engine down before the window goes.
 */
#include "engine/host/Host.h"
#include "engine/host/Window.h"
#include "engine/io/Files.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Shapes.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;

constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr Color kBlue{0, 0, 255};

class EngineDrawing : public test::Harness {
protected:
    EngineDrawing() { Stage::get().setDesignSize({200, 100}); }

    static ColorLayer& box(Node& parent, Color color, const Rect& area = {0, 0, 200, 100}, float z = 0) {
        ColorLayer& layer = parent.add<ColorLayer>(color, area.size());
        layer.setPosition(area.origin());
        layer.setZ(z);
        return layer;
    }

    /// Transparent on the left, and on the right red above blue.
    static Ref<SpriteFrame> picture() {
        Bitmap bitmap(2, 2);
        bitmap.at(1, 0) = kRed;
        bitmap.at(1, 1) = kBlue;
        const Ref<Texture> texture = Texture::fromBitmap(bitmap);
        // Stretched over the stage, each texel covers 100 by 50 units; smoothing would blend
        // neighbours and spoil exact comparisons.
        texture->setSmooth(false);
        return make<SpriteFrame>(texture);
    }

    static Sprite& fillWith(Node& parent, SpriteFrame* frame) {
        Sprite& sprite = parent.add<Sprite>(frame);
        sprite.setAnchor({});
        sprite.setSize({200, 100});
        return sprite;
    }

    // The bitmap's row 0 is the top while the tests count y from the bottom, so y 90 reads row 9.
    Color at(int x, int y) { return render().at(x, 99 - y); }

    static int drawCalls() {
        Stage::get().compose();
        return Stage::get().statistics().drawCalls;
    }
};

TEST_F(EngineDrawing, DepthDecidesAndAtEqualDepthTheLaterDrawWins) {
    struct Case {
        float firstZ, secondZ;
        Color seen;
    };
    // The lower depth is the nearer: -1 beats 0. The pairs near 65536 in size are a tenth apart,
    // so the depth has to tell about 1.3 million steps over its 131072 units, more than 16 bits
    // hold.
    for (const Case c : {Case{0, 0, kGreen},
                         {-1, 0, kRed},
                         {65535.9f, 65536, kRed},
                         {65536, 65536, kGreen},
                         {-65536, -65535.9f, kRed},
                         {64535.1f, 64535, kGreen}}) {
        scene().removeAllChildren();
        Node& parent = scene().add<Node>();
        parent.setZ(100);
        // The parent adds its 100, so the layer ends up at firstZ, and depths have to be compared
        // after summing up the tree.
        box(parent, kRed).setZ(c.firstZ - 100);
        box(scene(), kGreen).setZ(c.secondZ);
        EXPECT_EQ(at(50, 50), c.seen) << c.firstZ << " then " << c.secondZ;
    }
}

TEST_F(EngineDrawing, TransparentPixelsWriteNoDepthAndMeshesHaveTheirOwn) {
    fillWith(scene(), picture()).setZ(-10);
    // The mesh rises from depth -30 at the bottom to 10 at the top, so it lies at about 6 where y
    // is 90 and at about -26 where y is 10. The picture at -10 is in front above and behind below,
    // and its clear left half must not hide the mesh at y 90.
    scene().add<MeshNode>().setGeometry(
        {{{0, 0}, -30, kGreen}, {{200, 0}, -30, kGreen}, {{0, 100}, 10, kGreen}, {{200, 100}, 10, kGreen}},
        {0, 1, 2, 2, 1, 3});
    EXPECT_EQ(at(50, 90), kGreen);
    EXPECT_EQ(at(150, 90), kRed);
    EXPECT_EQ(at(150, 10), kGreen);
}

// Geometry that points past its vertices would have the driver read beyond them: the mesh keeps what it had.
TEST_F(EngineDrawing, AMeshWithAnIndexBeyondItsVerticesKeepsItsGeometry) {
    MeshNode& mesh = scene().add<MeshNode>();
    const auto square = [](Color color) {
        return std::vector<Vertex>{
            {{0, 0}, 0, color}, {{200, 0}, 0, color}, {{0, 100}, 0, color}, {{200, 100}, 0, color}};
    };
    mesh.setGeometry(square(kGreen), {0, 1, 2, 2, 1, 3});
    EXPECT_EQ(at(150, 50), kGreen);
    // Index 4 is one past the last of vertices 0 to 3. The square is red this time, so a geometry
    // taken over by mistake would show.
    mesh.setGeometry(square(kRed), {0, 1, 2, 2, 1, 4});
    expectLog("index beyond its 4 vertices");
    EXPECT_EQ(at(150, 50), kGreen);
}

TEST_F(EngineDrawing, NegativeOrdersGoBehindTheParentAndGlobalOrderGoesFirst) {
    ColorLayer& parent = box(scene(), kRed, {0, 0, 100, 100});
    ColorLayer& child = box(parent, kGreen);
    // All depths are equal, so order alone decides. Drawn first, the child shows only right of x
    // 100, where the parent ends. With a global order of 1 it comes after the parent and covers
    // it.
    child.setLocalOrder(-1);
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(150, 50), kGreen);
    child.setGlobalOrder(1);
    EXPECT_EQ(at(50, 50), kGreen);
}

TEST_F(EngineDrawing, TheInterfaceCameraDrawsOverTheZoomedWorld) {
    scene().add<Camera>();
    Camera& world = scene().add<Camera>(2);
    // A scale of 0.5 shows half as many units each way, so the red box of 50 by 25 fills the 100
    // by 50 pixels at the lower left: x 98 is inside and x 102 is out.
    world.setPosition({1000, -500});
    world.setScale(0.5f);
    // Blue is far behind red by depth, 500 against -500, and still has to show, since the
    // interface goes over the world whatever the depths are.
    box(scene(), kBlue, {0, 0, 20, 20}, 500);
    box(scene(), kRed, {1000, -500, 50, 25}, -500).setCameraMask(2);
    EXPECT_EQ(at(10, 10), kBlue);
    EXPECT_EQ(at(98, 48), kRed);
    EXPECT_EQ(at(102, 48), kBlack);
}

TEST_F(EngineDrawing, OpacityPassesDownFromWidgetsOnly) {
    Node& plain = scene().add<Node>();
    ui::Layout& widget = scene().add<ui::Layout>();
    for (Node* parent : std::initializer_list<Node*>{&plain, &widget}) {
        // 51 is a fifth of 255, so white over black comes out as 51 where the opacity is passed on
        // and stays 255 where it is not.
        parent->setOpacity(51);
    }
    box(plain, kWhite, {0, 0, 100, 100});
    box(widget, kWhite, {100, 0, 100, 100});
    EXPECT_EQ(at(50, 50), kWhite);
    EXPECT_EQ(at(150, 50), Color(51, 51, 51));
}

TEST_F(EngineDrawing, ClipsNest) {
    RectClip& band = scene().add<RectClip>(Rect{0, 20, 200, 60});
    const Ref<Node> rightHalf = make<Node>();
    fillWith(*rightHalf, picture());
    // The picture is clear on its left, so as a stencil it lets through only x from 100 on, within
    // the band's y from 20 to 80.
    StencilClip& right = band.add<StencilClip>(rightHalf);
    const Ref<ShapeNode> hole = make<ShapeNode>();
    hole->fillCircle({150, 50}, 10, kWhite);
    // An alpha of 60 is about 0.24, under the threshold of 0.5, so this strip is no part of the
    // stencil and green still shows at x 190. Only the circle is cut out.
    hole->fillRect({180, 0, 20, 100}, kWhite.withAlpha(60));
    StencilClip& outsideHole = right.add<StencilClip>(hole);
    outsideHole.setInverted(true);
    outsideHole.setAlphaThreshold(0.5f);
    box(outsideHole, kGreen);
    // The blue line is a child of right and not of the inverted clip, so it has to show inside the
    // circle too: the inner clip must be undone without losing the outer one. The red box asks the
    // same of the band.
    box(right, kBlue, {0, 48, 200, 1});
    box(scene(), kRed, {0, 0, 5, 5});

    for (const auto& [point, seen] : {std::pair<Vec2, Color>{{120, 50}, kGreen},
                                      {{190, 50}, kGreen},
                                      {{150, 52}, kBlack},
                                      {{50, 50}, kBlack},
                                      {{120, 90}, kBlack},
                                      {{120, 10}, kBlack},
                                      {{150, 48}, kBlue},
                                      {{50, 48}, kBlack},
                                      {{2, 2}, kRed}}) {
        EXPECT_EQ(at(static_cast<int>(point.x), static_cast<int>(point.y)), seen) << point;
    }
}

TEST_F(EngineDrawing, BlendsGradientsShadersAndTexturesOfNodes) {
    box(scene(), kGreen);
    Sprite& sprite = fillWith(scene(), picture());
    sprite.setBlend(Blend::Additive);
    sprite.setFlippedY(true);
    EXPECT_EQ(at(150, 10), Color(255, 255, 0));

    const Ref<Shader> shader = make<Shader>(
        "#version 300 es\nin vec3 a_position; uniform mat4 u_transform;"
        "void main() { gl_Position = u_transform * vec4(a_position, 1.0); }",
        "#version 300 es\nprecision highp float; uniform vec4 paint; out vec4 c; void main() { c = paint; }");
    shader->setUniform("paint", std::array{0.f, 0.f, 1.f, 1.f});
    shader->setUniform("unknown", 1.f);
    sprite.setShader(shader);
    // The shader ignores the texture, so it paints blue even where the picture is clear, and
    // additive blending puts it on the green.
    EXPECT_EQ(at(50, 50), Color(0, 255, 255));

    // The gradient is held by a temporary Ref, which lives until the call has returned. Red at the
    // top also shows that the texture comes back the right way up.
    const Ref<Texture> drawn = Stage::get().renderToTexture(*make<GradientLayer>(kRed, kBlue), {0, 0, 200, 100});
    fillWith(scene(), make<SpriteFrame>(drawn));
    EXPECT_GT(at(50, 99).r, 250);
    EXPECT_GT(at(50, 0).b, 250);
}

TEST_F(EngineDrawing, ShadersShareAProgramEachWithItsOwnUniforms) {
    const char* vertex =
        "#version 300 es\nin vec3 a_position; uniform mat4 u_transform;"
        "void main() { gl_Position = u_transform * vec4(a_position, 1.0); }";
    const Ref<ShaderProgram> program = make<ShaderProgram>(
        vertex, "#version 300 es\nprecision highp float; uniform vec4 paint; out vec4 c; void main() { c = paint; }");
    programs::keep("paint", program);
    ASSERT_EQ(programs::find("paint"), program);
    EXPECT_EQ(programs::find("other"), nullptr);

    Sprite& left = fillWith(scene(), picture());
    left.setSize({100, 100});
    Sprite& right = fillWith(scene(), picture());
    right.setPosition({100, 0});
    right.setSize({100, 100});
    const Ref<Shader> red = make<Shader>(program);
    const Ref<Shader> blue = make<Shader>(programs::find("paint"));
    // Both shaders set the same name in one program. The values belong to the shader and have to
    // be applied again for each draw, or both halves would show the same colour.
    red->setUniform("paint", std::array{1.f, 0.f, 0.f, 1.f});
    blue->setUniform("paint", std::array{0.f, 0.f, 1.f, 1.f});
    left.setShader(red);
    right.setShader(blue);
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(150, 50), kBlue);
    EXPECT_TRUE(program->build());

    expectLog("shader");
    const Ref<ShaderProgram> broken = make<ShaderProgram>(vertex, "#version 300 es\nnot a shader");
    EXPECT_FALSE(broken->build());
    // A failed build is remembered: asking again gives the same answer without logging a second
    // time.
    EXPECT_FALSE(broken->build());
    EXPECT_EQ(logCount("shader"), 1);

    // An engine started again in the process builds its programs from their files afresh.
    shutDown();
    EXPECT_EQ(programs::find("paint"), nullptr);
}

TEST_F(EngineDrawing, JoinsDrawsWithoutChangingThePictureAndSkipsWhatIsUnseen) {
    const Ref<SpriteFrame> frame = picture();
    for (int i = 0; i < 10; ++i) {
        // Boxes and sprites take turns in the scene, yet no box overlaps a sprite added before it,
        // so all ten boxes can share one call and the ten sprites another.
        box(scene(), kGreen, {i * 20, 0, 20, 20}, static_cast<float>(i));
        scene().add<Sprite>(frame).setPosition({i * 20 + 10, 10});
    }
    // One lies outside the stage and the other has no opacity, and each has a texture of its own,
    // so drawing either would add a call.
    scene().add<Sprite>(picture()).setPosition({-50, 0});
    scene().add<Sprite>(picture()).setOpacity(0);
    EXPECT_EQ(drawCalls(), 2);

    // This box covers the first sprite at the same depth. Joined to the earlier boxes it would be
    // drawn before the sprite and lose, so it needs a third call.
    box(scene(), kWhite, {0, 0, 20, 20});
    EXPECT_EQ(drawCalls(), 3);
    EXPECT_EQ(at(10, 10), kWhite);
    EXPECT_EQ(at(30, 10), kRed);
}

TEST_F(EngineDrawing, QuadsKeepTheirPlacesBesideOtherTriangles) {
    const Ref<SpriteFrame> frame = picture();
    const Ref<SpriteFrame> other = picture();
    const auto sprite = [&](float x, float y, float side = 20, SpriteFrame* shown = nullptr) {
        Sprite& added = fillWith(scene(), shown ? shown : frame.get());
        added.setPosition({x, y});
        added.setSize({side, side});
    };
    // Sprites alone; then a triangle, which leaves the next quads off a multiple of four vertices; then sprites of
    // their own there, and more that join the first ones' draw call behind them.
    sprite(0, 0);
    sprite(20, 0);
    scene().add<ShapeNode>().fillPolygon(std::array{Vec2{40, 0}, Vec2{60, 0}, Vec2{40, 20}}, kGreen);
    box(scene(), kGreen, {60, 0, 20, 20});
    sprite(120, 0, 20, other);
    sprite(140, 0, 20, other);
    sprite(80, 0);
    sprite(100, 0);
    // One call for the four sprites of frame, one for the untextured triangle and box, one for the
    // two of other.
    EXPECT_EQ(drawCalls(), 3);
    for (const int x : {15, 35, 95, 115, 135, 155}) {
        EXPECT_EQ(at(x, 15), kRed) << x;
        EXPECT_EQ(at(x, 5), kBlue) << x;
        EXPECT_EQ(at(x - 10, 5), kBlack) << x;
    }
    EXPECT_EQ(at(42, 2), kGreen);
    EXPECT_EQ(at(70, 10), kGreen);

    // A stencil of the same picture draws its own quad between two sprites that share a draw call.
    scene().removeAllChildren();
    sprite(0, 0);
    const Ref<Node> stencil = make<Node>();
    fillWith(*stencil, frame).setSize({20, 20});
    // The clip has no children, so its stencil's picture must not show: a stencil drawn as colour
    // would turn the pixel at 115, 55 red.
    scene().add<StencilClip>(stencil).setPosition({100, 40});
    sprite(40, 0);
    EXPECT_EQ(at(55, 15), kRed);
    EXPECT_EQ(at(55, 5), kBlue);
    EXPECT_EQ(at(115, 55), kBlack);

    // Many more than the last frame had: their vertices outgrow the room kept for them in the middle of the frame.
    scene().removeAllChildren();
    // Fifty sprites a row make eight rows, and the last sprite, number 399, stands at 196, 68. The
    // checks below read the last column in the first, second and last rows.
    for (int i = 0; i < 400; ++i) {
        sprite(static_cast<float>(i % 50 * 4), static_cast<float>(40 + i / 50 * 4), 4);
    }
    for (const int bottom : {40, 44, 68}) {
        EXPECT_EQ(at(199, bottom + 3), kRed) << bottom;
        EXPECT_EQ(at(199, bottom), kBlue) << bottom;
        EXPECT_EQ(at(197, bottom), kBlack) << bottom;
    }
}

TEST_F(EngineDrawing, AMeshSeenInPartHandsTheDriverOnlyItsPiecesThatCanBeSeenInTheirOrder) {
    // A green grid of 4-pixel cells over the whole window, and after it a red cell on top of one of them.
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    const auto cell = [&](const Rect& area, Color color) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (const Vec2 corner :
             {area.origin(), Vec2{area.maxX(), area.y}, Vec2{area.x, area.maxY()}, Vec2{area.maxX(), area.maxY()}}) {
            vertices.push_back({corner, 0, color});
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    };
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 50; ++col) {
            cell({col * 4, row * 4, 4, 4}, kGreen);
        }
    }
    // It lies at the same depth as the green cells, so it shows only if it is still drawn after
    // them.
    cell({20, 20, 10, 10}, kRed);
    RectClip& window = scene().add<RectClip>(Rect{0, 0, 100, 100});
    MeshNode& grid = window.add<MeshNode>();
    grid.setGeometry(vertices, indices);

    // Three outcomes: nothing if no batch holds a mesh, an empty list if the mesh is drawn from
    // its own indices, and otherwise the indices of the pieces picked for this view.
    const auto drawnIndices = [&] {
        Stage::get().compose();
        DrawList list;
        list.begin({{~0U, {0, 0, 200, 100}}});
        Canvas(list).drawTree(scene());
        list.finish();
        const auto batch = std::ranges::find_if(list.batches, [](const DrawList::Batch& each) { return each.mesh; });
        return batch == list.batches.end() ? std::optional<std::vector<std::uint32_t>>() : batch->indices;
    };
    const std::optional<std::vector<std::uint32_t>> half = drawnIndices();
    ASSERT_TRUE(half);
    // The cells of the left half, and those that share a piece with them.
    EXPECT_GT(half->size(), indices.size() / 2);
    EXPECT_LT(half->size(), indices.size() * 7 / 10);
    // The first index of each cell is 4 times its number, so rising values mean that the pieces
    // kept their order.
    for (std::size_t quad = 6; quad < half->size(); quad += 6) {
        EXPECT_LT((*half)[quad - 6], (*half)[quad]);
    }
    EXPECT_EQ(at(25, 25), kRed);
    EXPECT_EQ(at(50, 50), kGreen);
    EXPECT_EQ(at(97, 2), kGreen);
    EXPECT_EQ(at(103, 50), kBlack);

    // Seen whole, it draws from its own list; with its box seen but none of its pieces, not at all.
    window.setRect({0, 0, 200, 100});
    EXPECT_EQ(drawnIndices(), std::vector<std::uint32_t>());
    EXPECT_EQ(at(150, 50), kGreen);
    // The grid's lower half pressed to the bottom and its upper half to the top, split where a piece ends.
    vertices.resize(4 * 25 * 50);
    indices.resize(6 * 25 * 50);
    // A cell is two triangles, so a piece holds kPieceTriangles / 2 cells, and the division rounds
    // 625 down to whole pieces. If a piece had 128 triangles, that would be 625 / 64 = 9 pieces,
    // or 576 cells.
    const std::size_t split = 25 * 50 / 2 / (Mesh::kPieceTriangles / 2) * (Mesh::kPieceTriangles / 2);
    for (std::size_t index = 0; index < vertices.size(); ++index) {
        float& y = vertices[index].position.y;
        // A height of 40 below the split goes to 4, one of 60 above it to 84. The clip from 40 to
        // 70 falls in the gap, inside the mesh's box but touching no piece.
        y = index / 4 < split ? y / 10 : 60 + y * 0.4f;
    }
    grid.setGeometry(vertices, indices);
    window.setRect({0, 40, 200, 30});
    EXPECT_EQ(drawnIndices(), std::nullopt);
    EXPECT_EQ(drawCalls(), 0);
}

TEST_F(EngineDrawing, TextWrapsAndCostsNothingWhileUnchanged) {
    files::addSearchPath("res");
    ui::Text& text = scene().add<ui::Text>("春种秋收", "", 20);
    const Size line = text.size();
    EXPECT_EQ(line.width, 80);
    // Each of the four characters is 20 wide, so a box of 22 holds one a line and the text becomes
    // four lines high.
    text.setBox({22, 0});
    EXPECT_NEAR(text.size().height, 4 * line.height, 4);

    text.setString("ab cdefg");
    text.setBox({65, 0});
    EXPECT_EQ(text.textSize().width, make<ui::Text>("cdefg", "", 20)->textSize().width);

    // Taken once the text has been measured, so that whatever is counted later comes from setting
    // the same values again, from moving the text or from drawing it.
    const std::size_t layouts = TextLayout::layoutCount();
    text.setString("ab cdefg");
    text.setFontSize(20);
    text.setPosition({100, 50});
    const Bitmap seen = render();
    EXPECT_EQ(TextLayout::layoutCount(), layouts);
    EXPECT_GT(std::ranges::count_if(seen.pixels(), [](Color pixel) { return pixel.r > 128; }), 50);
}

// Each run of the engine draws in a GL context of its own, which its end takes with the window.
TEST_F(EngineDrawing, TextDrawnByAnEarlierRunIsDrawnAgainByTheNext) {
    files::addSearchPath("res");
    const auto redPixelsOfText = [this] {
        std::string problem;
        const std::unique_ptr<Window> window = Window::open(Window::Kind::Offscreen, Size{16, 16}, problem);
        if (!window) {
            throw std::runtime_error(problem);
        }
        scene().add<ui::Text>("春种秋收", "", 20).setPosition({100, 50});
        const Bitmap seen = Stage::get().capture();
        // The pixels are captured before the engine shuts down, and the window is a local that
        // goes only on return, so the context is still there during the shutdown.
        host::shutDown(nullptr);
        return std::ranges::count_if(seen.pixels(), [](Color pixel) { return pixel.r > 128; });
    };
    EXPECT_GT(redPixelsOfText(), 50);
    EXPECT_GT(redPixelsOfText(), 50) << "the second run";
}

TEST_F(EngineDrawing, ATextureKeptFromAnEarlierRunLeavesTheNextRunsTexturesAlone) {
    // Each run's context numbers its textures afresh, so the two runs' first pictures share a number.
    std::string problem;
    Ref<Texture> earlier;
    {
        const std::unique_ptr<Window> window = Window::open(Window::Kind::Offscreen, Size{16, 16}, problem);
        ASSERT_TRUE(window) << problem;
        earlier = Texture::fromBitmap(Bitmap(2, 2, kRed));
        fillWith(scene(), make<SpriteFrame>(earlier));
        Stage::get().capture();
        host::shutDown(nullptr);
    }
    const std::unique_ptr<Window> window = Window::open(Window::Kind::Offscreen, Size{16, 16}, problem);
    ASSERT_TRUE(window) << problem;
    fillWith(scene(), make<SpriteFrame>(Texture::fromBitmap(Bitmap(2, 2, kGreen))));
    const auto green = [] {
        const Bitmap seen = Stage::get().capture();
        return std::ranges::count(seen.pixels(), kGreen);
    };
    const auto before = green();
    // The old texture is freed while the second context is in use. Were it to delete its number
    // there, it would take the green picture's texture with it, and the second count would fall.
    earlier = nullptr;
    Object::freeReleased();
    EXPECT_GT(before, 0);
    EXPECT_EQ(green(), before);
    host::shutDown(nullptr);
}

TEST_F(EngineDrawing, AWidePictureIsHandedToTheDriverInStripsThatLandInTheirRows) {
    // At the widest a texture may be, a strip of a file's picture holds a few dozen rows.
    Bitmap wide(Texture::kMaxSide, 100);
    const auto colorOfRow = [](int row) { return Color(row * 2, 255 - row, row % 2 * 255); };
    for (int y = 0; y < wide.height(); ++y) {
        std::ranges::fill(std::span(wide.pixels()).subspan(static_cast<std::size_t>(y) * wide.width(), wide.width()),
                          colorOfRow(y));
    }
    ASSERT_TRUE(wide.savePng(dataFolder() / "wide.png"));
    provideFile("wide.png", *files::read((dataFolder() / "wide.png").string()));

    fillWith(scene(), make<SpriteFrame>(textures::load("wide.png")));
    const Bitmap seen = render();
    for (int y = 0; y < seen.height(); ++y) {
        // The 100 rows of the picture meet the stage's 100 pixels one to one. The width is
        // squeezed, which changes nothing since a row has one colour.
        EXPECT_EQ(seen.at(100, y), colorOfRow(y)) << "row " << y;
    }
}

TEST_F(EngineDrawing, ATranslucentPictureIsDrawnWithEachChannelScaledByItsAlphaAndRounded) {
    // Over black, what is drawn is the picture's pixel with its colour scaled by its alpha.
    Bitmap translucent(200, 100);
    const auto colorAt = [](int x, int y) { return Color(x, 255 - x, (x * 7 + y) % 256, (y * 5 + x) % 256); };
    for (int y = 0; y < translucent.height(); ++y) {
        for (int x = 0; x < translucent.width(); ++x) {
            translucent.at(x, y) = colorAt(x, y);
        }
    }
    ASSERT_TRUE(translucent.savePng(dataFolder() / "translucent.png"));
    provideFile("translucent.png", *files::read((dataFolder() / "translucent.png").string()));
    fillWith(scene(), make<SpriteFrame>(textures::load("translucent.png")));

    const Bitmap seen = render();
    // Adding 127 before dividing rounds to the nearest: 200 with alpha 99 is 19800 / 255 = 77.6,
    // and (19800 + 127) / 255 gives 78 where plain division gives 77.
    const auto scaled = [](int channel, int alpha) { return (channel * alpha + 127) / 255; };
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            const Color want = colorAt(x, y);
            const Color got = seen.at(x, y);
            ASSERT_EQ(std::tuple(got.r, got.g, got.b),
                      std::tuple(scaled(want.r, want.a), scaled(want.g, want.a), scaled(want.b, want.a)))
                << x << ", " << y;
        }
    }
}

TEST_F(EngineDrawing, LargePicturesFirstDrawnTogetherAreDecodedSideBySideAndADamagedOneIsOnlyLogged) {
    // Large enough together to be decoded on other threads; the second is cut short after its header.
    ASSERT_TRUE(Bitmap(1024, 600, kRed).savePng(dataFolder() / "red.png"));
    ASSERT_TRUE(Bitmap(1024, 600, kBlue).savePng(dataFolder() / "blue.png"));
    provideFile("red.png", *files::read((dataFolder() / "red.png").string()));
    provideFile("cut.png", files::read((dataFolder() / "blue.png").string())->substr(0, 100));

    fillWith(scene(), make<SpriteFrame>(textures::load("red.png"))).setSize({100, 100});
    fillWith(scene(), make<SpriteFrame>(textures::load("cut.png"))).setPosition({100, 0});
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(150, 50), kBlack);
    expectLog("cut.png");
    EXPECT_EQ(logCount("cut.png"), 1);
    EXPECT_EQ(at(50, 50), kRed);
}

TEST_F(EngineDrawing, LargePicturesThatCannotBeDecodedAreLoggedInTheOrderTheyAreDrawnAndOnlyWhenDrawn) {
    // The first to be drawn breaks off near its end, the second right after its header, so that the second is given
    // up long before the first; together they are large enough to be decoded on other threads.
    Bitmap noise(1024, 600);
    for (std::size_t i = 0; i < noise.pixels().size(); ++i) {
        noise.pixels()[i] =
            Color(static_cast<int>(i * 7 % 251), static_cast<int>(i * 13 % 241), static_cast<int>(i % 256));
    }
    ASSERT_TRUE(noise.savePng(dataFolder() / "noise.png"));
    const std::string png = *files::read((dataFolder() / "noise.png").string());
    // 8 bytes of signature and 25 of header chunk, which is 12 around a body of 13.
    constexpr std::size_t kData = 33;
    ASSERT_EQ(png.substr(kData + 4, 4), "IDAT");
    std::size_t length = 0;
    for (std::size_t at = kData; at < kData + 4; ++at) {
        length = length << 8 | static_cast<std::uint8_t>(png[at]);
    }
    // Nine tenths of the data go under a length that matches: the chunk is whole as a chunk, and
    // the fault only comes to light when the inflating runs out near the end.
    length = length * 9 / 10;
    std::string late = png.substr(0, kData);
    for (const int shift : {24, 16, 8, 0}) {
        late += static_cast<char>(length >> shift & 0xff);
    }
    late += "IDAT" + png.substr(kData + 8, length) + std::string(4, '\0') + png.substr(png.size() - 12);
    provideFile("late.png", late);
    provideFile("early.png", png.substr(0, 100));
    provideFile("unseen.png", png.substr(0, 100));

    fillWith(scene(), make<SpriteFrame>(textures::load("late.png"))).setSize({100, 100});
    fillWith(scene(), make<SpriteFrame>(textures::load("early.png"))).setPosition({100, 0});
    // A stencil whose clip lets nothing be drawn is not drawn either.
    const Ref<Node> stencil = make<Node>();
    fillWith(*stencil, make<SpriteFrame>(textures::load("unseen.png")));
    // The clipped box starts at x 300, beyond the stage, so the stencil's damaged picture is not
    // needed and must leave no line in the log.
    box(scene().add<StencilClip>(stencil), kGreen, {300, 0, 10, 10});
    expectLog("late.png");
    expectLog("early.png");
    EXPECT_EQ(at(150, 50), kBlack);
    // Two lines in drawing order, although early.png fails first: a failure met on another thread
    // has to be reported when its picture's turn comes.
    const std::vector<std::string> lines = logLinesAfter("damaged picture ");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_THAT(lines[0], testing::HasSubstr("late.png"));
    EXPECT_THAT(lines[1], testing::HasSubstr("early.png"));
}

TEST_F(EngineDrawing, PicturesDecodedAheadAreDrawnAsTheirFilesHoldThemAndADamagedOneIsOnlyLoggedWhenDrawn) {
    Bitmap translucent(200, 100);
    const auto colorAt = [](int x, int y) { return Color(x, 255 - x, (x * 7 + y) % 256, (y * 5 + x) % 256); };
    for (int y = 0; y < translucent.height(); ++y) {
        for (int x = 0; x < translucent.width(); ++x) {
            translucent.at(x, y) = colorAt(x, y);
        }
    }
    ASSERT_TRUE(translucent.savePng(dataFolder() / "translucent.png"));
    const std::string png = *files::read((dataFolder() / "translucent.png").string());
    provideFile("ahead.png", png);
    provideFile("cut.png", png.substr(0, 100));
    provideFile("plain.png", png);
    const std::array<std::string, 3> ahead{"ahead.png", "cut.png", "missing.png"};
    textures::decodeAhead(ahead);
    // Failing ahead of time stays silent, for a cut file and for one that was not provided;
    // cut.png is logged only once it is drawn.
    EXPECT_EQ(logCount("cut.png"), 0);
    EXPECT_EQ(logCount("missing.png"), 0);

    // Drawn once decoded ahead and once as usual, side by side: the same texels, premultiplied alike.
    fillWith(scene(), make<SpriteFrame>(textures::load("ahead.png"))).setSize({100, 100});
    Sprite& plain = fillWith(scene(), make<SpriteFrame>(textures::load("plain.png")));
    plain.setPosition({100, 0});
    plain.setSize({100, 100});
    fillWith(scene(), make<SpriteFrame>(textures::load("cut.png"))).setSize({1, 1});
    const Bitmap seen = render();
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 2; x < 98; ++x) {
            ASSERT_EQ(seen.at(x, y), seen.at(x + 100, y)) << x << ", " << y;
        }
    }
    expectLog("cut.png");
    EXPECT_EQ(logCount("cut.png"), 1);
}

TEST_F(EngineDrawing, APictureHiddenBehindACoverIsDecodedOnAnotherThreadAndHandedOverInALaterFrame) {
    ASSERT_TRUE(Bitmap(1024, 600, kRed).savePng(dataFolder() / "red.png"));
    provideFile("red.png", *files::read((dataFolder() / "red.png").string()));
    const Ref<Texture> hidden = textures::load("red.png");
    fillWith(scene(), make<SpriteFrame>(hidden));
    Node& cover = box(scene(), kGreen, {0, 0, 200, 100}, -10);
    render();
    EXPECT_FALSE(hidden->isOpaque()) << "the frame that finds it waiting does not decode it";
    // The wait has to render as it goes, because a decoded picture is handed over within a frame.
    // isOpaque turns true only when the texels are known.
    ASSERT_TRUE(waitInRealTime([&] {
        render();
        return hidden->isOpaque();
    }));
    EXPECT_EQ(at(100, 50), kGreen);
    cover.removeFromParent();
    EXPECT_EQ(at(100, 50), kRed);
}

TEST_F(EngineDrawing, SheetsLoadOnceAndDamagedOnesAreOnlyLogged) {
    ASSERT_TRUE(Bitmap(4, 4, kRed).savePng(dataFolder() / "page.png"));
    const std::string png = *files::read((dataFolder() / "page.png").string());
    provideFile("s/page.png", png);
    // The page is 4 by 4. dot takes 2 by 2 of it, and within its full size of 4 by 4 the offset
    // moves it from the middle into the upper right quarter, which stretched over the stage is x
    // from 100 and y from 50. beyond reaches to 5, past the page, and is the frame that gets
    // logged.
    provideFile("s/good.plist", R"({"pages":[{"texture":"page.png","frames":{
        "dot":{"rect":[0,0,2,2],"size":[4,4],"offset":[1,1]},"beyond":{"rect":[3,3,2,2]}}}]})");
    provideFile("s/bad.plist", R"({"pages":)");
    provideFile("cut.png", png.substr(0, 40));
    provideFile("text.png", "not a picture");

    EXPECT_TRUE(frames::loadSheet("s/good.plist"));
    EXPECT_FALSE(frames::loadSheet("s/bad.plist"));
    const std::size_t reads = files::readCount();
    EXPECT_TRUE(frames::loadSheet("s/good.plist"));
    EXPECT_EQ(files::readCount(), reads);

    fillWith(scene(), frames::get("dot"));
    // The sprite still shows the frame after this: dropping the sheet removes the name but not
    // what is already in use.
    frames::dropSheet("s/good.plist");
    scene().add<Sprite>("cut.png");
    scene().add<Sprite>("text.png");
    step();
    EXPECT_FALSE(frames::find("dot"));
    EXPECT_EQ(at(150, 75), kRed);
    EXPECT_EQ(at(50, 75), kBlack);
    for (const char* name : {"frame beyond", "s/bad.plist", "cut.png", "text.png"}) {
        expectLog(name);
        EXPECT_EQ(logCount(name), 1) << name;
    }
}

TEST_F(EngineDrawing, WhatAnOpaquePictureOverTheWholeViewHidesIsNotDrawn) {
    const auto opaque = [](Color corner) {
        Bitmap bitmap(2, 2, kGreen);
        bitmap.at(0, 0) = corner;
        return make<SpriteFrame>(Texture::fromBitmap(bitmap));
    };
    struct Case {
        const char* what;
        Ref<SpriteFrame> frame;
        Size size;
        std::uint8_t opacity;
        int drawCalls;
    };
    // When the cover hides what is behind it, only the cover and the white box remain, and for a
    // plain colour these two join. Otherwise red, blue, cover, white and the picture behind take a
    // call each.
    for (const Case& c : {Case{"an opaque picture", opaque(kGreen), {200, 100}, 255, 2},
                          {"an opaque colour, in the draw call of the blue", nullptr, {200, 100}, 255, 1},
                          {"a picture a pixel short", opaque(kGreen), {199, 100}, 255, 5},
                          {"a picture with a translucent texel", opaque(Color(0, 255, 0, 254)), {200, 100}, 255, 5},
                          {"a picture drawn translucent", opaque(kGreen), {200, 100}, 254, 5}}) {
        // The world's camera draws red, and the interface blue behind the cover, short of the top so that it covers
        // nothing itself; after the cover come white in front of it and a picture behind it.
        scene().removeAllChildren();
        scene().add<Camera>();
        scene().add<Camera>(2);
        box(scene(), kRed).setCameraMask(2);
        box(scene(), kBlue, {0, 0, 200, 90}, 10);
        Node& cover = c.frame ? static_cast<Node&>(fillWith(scene(), c.frame.get())) : box(scene(), kGreen);
        cover.setSize(c.size);
        cover.setOpacity(c.opacity);
        box(scene(), kWhite, {0, 0, 20, 20}, -10);
        Sprite& behind = fillWith(scene(), picture());
        behind.setPosition({100, 0});
        behind.setSize({20, 20});
        behind.setZ(5);
        // A picture's texels are known once it has been handed to the driver.
        render();
        EXPECT_EQ(drawCalls(), c.drawCalls) << c.what;
        EXPECT_EQ(at(10, 10), kWhite) << c.what;
        EXPECT_EQ(at(115, 15).r, 0) << c.what;
        EXPECT_EQ(at(150, 60).g, c.opacity == 255 ? 255 : 254) << c.what;
        // Where the cover lets anything through, the blue and the world's red show.
        const bool through = c.size.width < 200 || c.opacity < 255;
        EXPECT_EQ(at(199, 50).b != 0, through) << c.what;
        EXPECT_EQ(at(199, 95).r != 0, through) << c.what;
    }
}

// Under KYV_WINDOW=1 the display's picture of the window lies beside the snapshot, under the snapshot's own name.
TEST_F(EngineDrawing, TheDisplaysPictureOfTheWindowKeepsTheSnapshotsName) {
    if (std::getenv("KYV_WINDOW") == nullptr) {
        GTEST_SKIP() << "only with KYV_WINDOW=1 and a display";
    }
    box(scene(), kRed);
    step();
    const std::filesystem::path shown =
        test::sourceFolder() / "build/snapshots/window" /
        "EngineDrawing.TheDisplaysPictureOfTheWindowKeepsTheSnapshotsName-the smith's \"$HOME\".png";
    // A picture left by an earlier run would satisfy the check at the end.
    std::filesystem::remove(shown);
    snapshot("the smith's \"$HOME\"");
    EXPECT_TRUE(std::filesystem::exists(shown));
}

}  // namespace
