/*
 * Runs the baker as a program of its own on small sources and judges it by its messages and by the
 * files it leaves. Each test writes sources into a temporary folder, calls `bake`, and then
 * matches the text that comes back or reads the result. Some results are loaded through the
 * engine's own files, frames, scenes and skeletons, so that baker and engine are held to one
 * format. Others are read as JSON, or compared byte for byte with a second bake into an empty
 * folder.
 */
#include "engine/animation/Skeleton.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/ui/Controls.h"
#include "engine/ui/SceneFile.h"
#include "tests/support/Harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Sources that several tests share. The two dots are drawn alike on purpose, and the frame that
// makes them must stay on the seventh line, since a test of mistakes expects "a.xml:7".
constexpr const char* kArt = R"(<package>
  <def template="Dot" color="#ff0000"><rect x="10" y="4" width="6" height="8" fill="{color}"/></def>
  <def template="Icon" glyph=""><emoji>{glyph}</emoji></def>
  <color name="ink" value="#102030"/>
  <style name="loud" picture="dot1" font-size="40" color="ink"/>
  <sheet name="dots" preload="true">
    <for i="1..2"><frame name="dot{i}" size="32 32" origin="0 0"><Dot/></frame></for>
  </sheet>
  <sheet name="more" preload="true"><icons prefix="item_">7 🥕</icons></sheet>
  <skeleton path="spine/dot">
    <bone name="body" x="5"><part size="32 32" origin="0 12"><Dot at="0 -12"/></part></bone>
    <animation name="idle" seconds="2"><move bone="body" x="0 100" ease="linear"/></animation>
  </skeleton>
</package>)";

class EngineBaker : public test::Harness {
protected:
    void write(const fs::path& name, std::string_view text) { files::writeAtomically(sources_.path() / name, text); }
    void remove(const fs::path& name) { fs::remove(sources_.path() / name); }

    /// What the baker said, after "failed: " if it did.
    std::string bake(const fs::path& into) {
        // Kept beside the baked folder and not in it, so that the message never counts among the
        // baked files when two folders are compared.
        const fs::path said = dataFolder() / "said.txt";
        const int status =
            std::system(fmt::format("'{}' '{}' '{}' >'{}' 2>&1", (test::programFolder() / "kyv-bake").string(),
                                    sources_.path().string(), into.string(), said.string())
                            .c_str());
        // Files and errors go to one text, so a test can match either. Any exit status but 0 puts
        // "failed: " in front, which keeps a failure apart from a bake with nothing to say.
        return (status == 0 ? "" : "failed: ") + files::read(said.string()).value_or("");
    }
    std::string bake() { return bake(baked()); }
    fs::path baked() const { return dataFolder() / "baked"; }

    // Maps each file's path within the folder to its bytes, so that folders in different places
    // can be equal. Empty folders leave no trace in it.
    static std::map<fs::path, std::string> contentsOf(const fs::path& folder) {
        std::map<fs::path, std::string> contents;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                contents[entry.path().lexically_relative(folder)] = *files::read(entry.path().string());
            }
        }
        return contents;
    }

private:
    test::TemporaryFolder sources_;
};

TEST_F(EngineBaker, TheEngineReadsWhatItWrites) {
    write("art/a.xml", kArt);
    // A second file adds to the sheet "dots" of the first, so its frame has to turn up beside the
    // dots.
    write("art/b.xml", R"(<package><sheet name="dots"><frame name="guest" size="4 4"/></sheet></package>)");
    write("scenes/game/s.xml", R"(<scene><button name="go" style="loud" font-size="20">a &amp; b</button></scene>)");
    ASSERT_THAT(bake(), testing::StartsWith("baked"));
    files::addSearchPath(baked() / "package", true);
    files::addSearchPath(baked() / "package/res", true);
    // Only sheets marked for preloading are named, with "\r\n" between them and none after the
    // last.
    EXPECT_EQ(files::read("plist.txt"), "plist/dots.plist\r\nplist/more.plist");

    const Ref<Node> scene = scenes::load("game/s.csb");
    auto* button = scene->childByName<ui::Button>("go");
    // The button names no picture itself: its frame can come only from the style "loud".
    ASSERT_TRUE(button && button->frame());
    EXPECT_EQ(button->title().string(), "a & b");
    // The box counts y from the bottom. The dot is drawn from 4 to 12 below the top of a picture
    // 32 high, which leaves 32 - 12 = 20 beneath it.
    EXPECT_EQ(button->frame()->trimmedBox(), Rect(10, 20, 6, 8));
    EXPECT_EQ(frames::get("dot2")->rect, button->frame()->rect) << "frames drawn alike share their pixels";
    EXPECT_TRUE(frames::find("guest"));

    const Ref<Skeleton> skeleton = Skeleton::load("spine/dot");
    skeleton->play("idle", true);
    skeleton->update(1);
    // After one of two seconds the bone has gone 50 of its 100. With its own 5 and the dot's 10
    // that makes x = 65. The dot's lower edge lies on the part's origin, so y is 0.
    EXPECT_EQ(skeleton->bounds(), Rect(65, 0, 6, 8));

    const Bitmap carrot = *Bitmap::decode(*files::read("plist/more.png"));
    // Looks for solid orange pixels, since an icon that was left blank or drawn without its
    // colours would still decode.
    EXPECT_GT(std::ranges::count_if(carrot.pixels(), [](Color c) { return c.a == 255 && c.r > 200 && c.b < 80; }), 500);
}

TEST_F(EngineBaker, EachGroupOfASheetHasPagesOfItsOwn) {
    write("art/a.xml", kArt);
    // "later" is written before "indoors", yet its page is expected after it, so the order of the
    // pages does not follow the order of the sources.
    write("art/b.xml", R"(<package>
  <sheet name="split" preload="true" one-page="true"><frame name="shown" size="32 32"><Dot/></frame></sheet>
  <sheet name="split" group="later">
    <frame name="later1" size="32 32"><Dot/></frame>
    <frame name="later2" size="32 32"><Dot color="#00ff00"/></frame>
  </sheet>
  <sheet name="split" group="indoors"><frame name="indoors" size="32 32"><Dot/></frame></sheet>
  <skeleton path="spine/later" sheet="split" group="later">
    <bone name="body"><part size="32 32" origin="16 16"><Dot/></part></bone>
  </skeleton>
</package>)");
    ASSERT_THAT(bake(), testing::StartsWith("baked"));
    files::addSearchPath(baked() / "package/res", true);
    ASSERT_TRUE(frames::loadSheet("plist/split.plist"));

    const auto pageOf = [](std::string_view frame) { return frames::get(frame)->texture; };
    EXPECT_EQ(pageOf("shown"), textures::find("plist/split.png")) << "the unnamed group comes first";
    EXPECT_EQ(pageOf("indoors"), textures::find("plist/split-2.png"));
    EXPECT_EQ(pageOf("later1"), textures::find("plist/split-3.png"));
    EXPECT_EQ(pageOf("later2"), pageOf("later1"));
    EXPECT_EQ(pageOf("spine/later#body"), pageOf("later1")) << "a skeleton's parts in the group that it names";
    // The same shape in another colour must not share pixels, unlike the two dots that are drawn
    // alike.
    EXPECT_NE(frames::get("later1")->rect, frames::get("later2")->rect);
    EXPECT_FALSE(files::find("plist/split-4.png"));
    // The dot's 6 by 8 pixels and a border of one pixel on each side make 8 by 10.
    EXPECT_EQ(pageOf("shown")->size(), Size(8, 10)) << "a page as small as its own group";
}

TEST_F(EngineBaker, MakesOnlyWhatChangedAndEndsWhereAFreshBakeWould) {
    write("art/a.xml", kArt);
    write("art/b.xml", R"(<package><sheet name="gone"><frame name="g" size="4 4"/></sheet></package>)");
    write("tables/t.json", "[1]");
    bake();
    // With nothing changed, the second bake writes nothing and says nothing.
    EXPECT_EQ(bake(), "");

    write("tables/t.json", "[2]");
    remove("art/b.xml");
    // An output that has gone missing must be made again even though its sources are as they were.
    fs::remove(baked() / "package/res/plist/dots.png");
    EXPECT_EQ(bake(), "baked 3 files\n") << "the table, and the sheet with its lost page";

    bake(dataFolder() / "fresh");
    // Also shows that the outputs of the removed "gone" sheet are no longer there, for a fresh
    // bake has never made them.
    EXPECT_TRUE(contentsOf(baked()) == contentsOf(dataFolder() / "fresh"));
}

TEST_F(EngineBaker, AMistakeStopsItWithFileAndLine) {
    write("art/a.xml", kArt);
    // The line break puts the drawing on the second line, where each case has its mistake.
    const auto inFrame = [](std::string_view svg) {
        return fmt::format("<package><sheet name='s'><frame name='f' size='8 8'>\n{}</frame></sheet></package>", svg);
    };
    // Each text has one mistake, on its second line. Most are a near miss for something that
    // `kArt` does define, such as "dot3" after dot1 and dot2. The doubled "dot1" must also name
    // the place of the first one.
    const struct {
        std::string file, text, complaint;
    } cases[] = {
        {"art/x.xml", "<package>\n<sheet></package>", "closing tag"},
        {"art/x.xml", inFrame("<rect width='{widht}'/>"), "widht"},
        {"art/x.xml", inFrame("<Dot colour='#000'/>"), "colour"},
        {"art/x.xml", inFrame("<Blot/>"), "Blot"},
        {"art/x.xml", inFrame("<cirle/>"), "cirle"},
        {"art/x.xml", "<package><sheet name='s'>\n<frame name='dot1' size='1 1'/></sheet></package>", "a.xml:7"},
        {"art/x.xml", "<package><sheet name='s'><icons>1 🥕\n2 carrot</icons></sheet></package>", "emoji"},
        {"art/x.xml", "<package>\n<picture path='../p.png' size='1 1'/></package>", "outside"},
        {"art/x.xml",
         "<package><skeleton path='s'><animation name='a'>\n<move bone='tail'/></animation></skeleton></package>",
         "tail"},
        {"sounds/x.xml",
         "<package><bank path='b'><sound name='s'>\n<notes beat='1'>H4</notes></sound></bank></package>", "H4"},
        {"scenes/x.xml", "<scene>\n<image picture='dot3'/></scene>", "dot3"},
        {"scenes/x.xml", "<scene>\n<text style='quiet'/></scene>", "quiet"},
        {"scenes/x.xml", "<scene>\n<text color='pink'/></scene>", "pink"},
        {"scenes/x.xml", "<scene>\n<node pos='1,2'/></scene>", "pair"},
        {"scenes/x.xml", "<scene>\n<node percent='3'/></scene>", "percent"},
        {"tables/x.json", "[1,\n2,]", "Invalid"},
    };
    for (const auto& [file, text, complaint] : cases) {
        write(file, text);
        EXPECT_THAT(bake(), AllOf(testing::StartsWith("failed"), HasSubstr(file + ":2: error"), HasSubstr(complaint)));
        // Without this the next case would fail on the mistake of the last one as well.
        remove(file);
    }
}

TEST_F(EngineBaker, AMapThatCannotBePlayedStopsTheBake) {
    // The hut's size comes from this table, by way of the item id in the legend. Three wide and
    // two high at "1 2", it takes x 1 to 3 and y 1 to 2.
    write("tables/buildingData.json", R"([{"id": 22001, "mapOccupyWidth": 3, "mapOccupyHeight": 2}])");
    write("maps/legend.xml", R"(<legend><thing name="hut" item="22001"/><thing name="rock" item="29001"/></legend>)");
    const auto bakeMap = [&](const std::string& elements) {
        write("maps/a.xml",
              R"(<map id="5" size="8 8"><start at="7 7"/><place what="hut" at="1 2"/>)" + elements + "</map>");
        return bake();
    };
    // The first rock lies on the hut's far corner. The second hut would reach x = 8, one past the
    // edge of a map 8 wide. The sea runs over the start at 7 7.
    const std::pair<const char*, const char*> mistakes[] = {
        {R"(<place what="rock" at="3 1"/>)", "already stands at 3 1"},
        {R"(<place what="hut" at="6 5"/>)", "no firm ground at 8 5"},
        {R"(<ground kind="river" rect="0 4 7 4"/><place what="rock" at="2 4"/>)", "no firm ground at 2 4"},
        {R"(<ground kind="sea" line="0 7 7 7"/>)", "already stands at 7 7"},
        {R"(<place what="tower" at="5 5"/>)", "the legend has no \"tower\""},
        {R"(<gate to="6" at="0 5" arrive="1 5"/>)", "map 6 has no gate that leads back"},
    };
    for (const auto& [elements, complaint] : mistakes) {
        EXPECT_THAT(bakeMap(elements), testing::HasSubstr(complaint));
    }

    // Of 64 cells the hut takes 6, the start 1, the river 8 and the clearing 8.
    bakeMap(
        R"(<ground kind="river" rect="0 4 7 4"/><clear rect="0 5 7 5"/><scatter what="rock" rect="0 0 7 7" count="99"/>)");
    // Corners of a rect are both included, so the river's row is 8 cells. That leaves 64 - 6 - 1 -
    // 8 - 8 = 41 for the rocks, far fewer than the 99 asked for, and the hut is one thing more.
    EXPECT_EQ(Json::parse(*files::read((baked() / "world/world.json").string()))["maps"][0]["things"].size(), 1U + 41);
}

TEST_F(EngineBaker, ALayerOfTheMinesGivesTheServerItsRocksAndItsStairs) {
    write("tables/buildingData.json", "[]");
    write(
        "maps/legend.xml",
        R"(<legend><thing name="stone" item="29011"/><thing name="ore" item="29012"/><thing name="bush" item="27001"/></legend>)");
    // This map's gate leads to the layer, whose own gate must lead back for the last bake below to
    // succeed.
    write("maps/start.xml", R"(<map id="5" size="2 2"><start at="0 0"/><gate to="133" at="1 1" arrive="1 0"/></map>)");
    const auto bakeLayer = [&](const std::string& elements) {
        write("maps/layer.xml", R"(<map id="133" layer="1" size="6 4"><floor rect="0 0 5 3"/>)" + elements + "</map>");
        return bake();
    };
    // The type is the item id without its last three digits: 27001 is of type 27, so the bush is
    // refused as a rock.
    const std::pair<const char*, const char*> mistakes[] = {
        {R"(<arrive at="0 0"/><rock what="stone" at="2 2"/><stairs at="3 3"/>)", "the stairs lie under a rock"},
        {R"(<arrive at="0 0"/><rock what="stone" at="2 2"/>)", "has <stairs> and <arrive>"},
        {R"(<arrive at="0 0"/><rock what="bush" at="2 2"/><stairs at="2 2"/>)", "an item of type 29"},
        {R"(<arrive at="2 2"/><rock what="stone" at="2 2"/><stairs at="2 2"/>)", "already stands at 2 2"},
        {R"(<arrive at="0 0"/><rock what="stone" at="2 2" trap="13"/><stairs at="2 2"/>)", "kind 1 to 12"},
    };
    for (const auto& [elements, complaint] : mistakes) {
        EXPECT_THAT(bakeLayer(elements), testing::HasSubstr(complaint));
    }

    // The stairs' rock, the arrival, the gate and where it lets one in take four of the 24 cells.
    EXPECT_THAT(bakeLayer(R"(<arrive at="0 0"/><gate to="5" at="5 0" arrive="4 0"/>)"
                          R"(<rock what="stone" at="5 3" trap="2"/><stairs at="5 3" mission="164"/>)"
                          R"(<rock what="stone ore" rect="0 0 5 3" count="30"/>)"),
                testing::Not(testing::StartsWith("failed")))
        << "a count takes the free cells only";
    const Json world = Json::parse(*files::read((baked() / "world/world.json").string()));
    // Map 5 comes first, although the file of the layer is before it by name.
    const Json& layer = world["maps"][1];
    EXPECT_EQ(layer["id"].asInt(), 133);
    EXPECT_EQ(layer["arrival"].dump(), R"({"x":0,"y":0})");
    EXPECT_EQ(layer["mine"]["layer"].asInt(), 1);
    EXPECT_EQ(layer["mine"]["stairs"].dump(), R"({"x":5,"y":3})");
    EXPECT_EQ(layer["mine"]["lockMission"].asInt(), 164);
    // The 20 free cells all get a rock, and the one over the stairs makes 21. It was placed by
    // hand and comes first, with its trap; a scattered rock has trap 0.
    ASSERT_EQ(layer["mine"]["rocks"].size(), 21U);
    EXPECT_EQ(layer["mine"]["rocks"][0].dump(), R"({"item":29011,"cell":{"x":5,"y":3},"trap":2})");
    EXPECT_EQ(layer["mine"]["rocks"][1]["trap"].asInt(), 0);
    EXPECT_EQ(world["maps"][0]["mine"], Json()) << "any other map has no rocks of the mines";
    EXPECT_EQ(world["maps"][0]["gates"][0]["portal"].asInt(), 1001) << "the portals below the world map count apart";
    EXPECT_EQ(layer["gates"][0]["portal"].asInt(), 1002);
    const Json tiled = Json::parse(*files::read((baked() / "package/maps/map_133.tmj").string()));
    EXPECT_EQ(tiled["layers"].size(), 1U) << "its floor is drawn as an interior's";
}

}  // namespace
}  // namespace engine
