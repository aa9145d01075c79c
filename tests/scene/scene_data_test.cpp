// Scene data: loading, references, templates, curves and the messages bad data gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "core/probe.h"
#include "gameplay/GameController.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_manager.h"
#include "support/process.h"
#include "support/temp_folder.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

class SceneDataTest : public ::testing::Test {
  protected:
    // The templates folder is made here because write() opens a plain file stream, which doesn't
    // create missing folders. The journal outlives a single test, so it is emptied before tests
    // that compare its whole content.
    void SetUp() override {
        dir = testTempPath("rr-scene");
        fs::create_directories(dir / "templates");
        journal().clear();
    }
    void TearDown() override { fs::remove_all(dir); }
    // The name is relative to the test's folder and may hold a subfolder that already exists. The
    // stream is a temporary, so the file is flushed and closed before the function returns and a
    // load may follow at once.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // The text goes through a file of a fixed name, which is why expected messages can start with
    // "Test.json: ". Another call in the same test replaces that file, and includes in the text
    // can name files beside it.
    SceneLoadResult load(const std::string& text, Scene& scene) {
        write("Test.json", text);
        return loadSceneFile(scene, dir / "Test.json");
    }
    // One string of every error lets a test search for a fragment without knowing which entry
    // holds it, and lets a failed expectation print the lot.
    static std::string joined(const SceneLoadResult& r) {
        std::string s;
        for (const auto& e : r.errors)
            s += e + "\n";
        return s;
    }
    fs::path dir;
};

// Checks the whole path from text to live objects. "/B/C" is named by A before B appears in the
// file, so the reference can be filled in only after the later entities exist.
TEST_F(SceneDataTest, BuildsEntitiesWithPosesFieldsAndReferencesThenWakesThem) {
    Scene scene;
    auto r = load(R"({
        // comments are allowed
        "entities": [
          { "name": "A", "tag": "T", "position": [1, 2, 3], "rotation": [0, 90, 0],
            "components": [ { "type": "Probe", "label": "a", "other": "/B/C" } ] },
          { "name": "B", "children": [ { "name": "C", "active": false,
              "components": [ { "type": "Probe", "label": "c" } ] } ] }
        ] })",
                  scene);
    ASSERT_TRUE(r.ok()) << joined(r);
    Entity* a = scene.find("/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag, "T");
    EXPECT_EQ(a->position(), (Vec3{1, 2, 3}));
    auto* p = a->getComponent<Probe>();
    // C is inactive, yet both the reference and find() reach it: being inactive stops its
    // components from waking, not its path from resolving.
    EXPECT_EQ(p->other.get(), scene.find("/B/C"));
    // The vector is compared whole, so it fixes the order, awake before enable, and also proves
    // that nothing labelled "c" ran.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "a.enable"}))
        << "an inactive entity's components sleep";
}

// Follows one template from an included file to a clone. "Part" has no leading slash, so it is
// looked up from the template itself, while "#Thing" names a template from within a scene.
TEST_F(SceneDataTest, TemplatesFromIncludedFilesCloneWithRelativeReferences) {
    write("templates/things.json", R"({ "templates": [
        { "name": "Thing", "components": [ { "type": "Probe", "label": "thing", "other": "Part" } ],
          "children": [ { "name": "Part" } ] } ] })");
    Scene scene;
    auto r = load(R"({ "include": ["templates/things.json"],
        "entities": [ { "name": "Holder", "components": [ { "type": "Probe", "other": "#Thing" } ] } ] })",
                  scene);
    ASSERT_TRUE(r.ok()) << joined(r);
    Entity* t = scene.findTemplate("Thing");
    ASSERT_NE(t, nullptr);
    // A "#" reference yields the template object itself; no copy is made for the field.
    EXPECT_EQ(scene.find("/Holder")->getComponent<Probe>()->other.get(), t);
    Entity* clone = scene.instantiate(*t);
    // The clone must point at its own Part. If the pointer were copied as it stands, it would
    // still lead to the template's child, and a change made through one clone would reach the
    // template.
    EXPECT_EQ(clone->getComponent<Probe>()->other.get(), clone->findChild("Part"));
}

// One scene text that must be refused, with a piece of the message it must give.
struct BadCase {
    const char* what;
    // A string rather than a literal, since the deeply nested cases are put together at run time.
    std::string sceneText;
    const char* expected; // a fragment of the message
};

// Keeps the test names readable: a case is named by what it gets wrong.
// A chain of `depth` entities, each the only child of the one before.
std::string deepTree(int depth) {
    // The openings are written first and then as many closings: a depth of 1 gives
    // {"entities":[{"name":"E","children":[]}]}. Each entity adds two levels of nesting, its
    // object and its children array, on top of the two of the outer object and the entities array.
    std::string text = R"({"entities":[)";
    for (int i = 0; i < depth; ++i)
        text += R"({"name":"E","children":[)";
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text + "]}";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

// Adds the table's parameter to the fixture, so a bad case gets the same fresh folder and journal
// as the plain tests.
class BadSceneData : public SceneDataTest, public ::testing::WithParamInterface<BadCase> {};

// Runs once per row of the table below. A refused scene has to give its message and also leave no
// trace: no root entity and no entry in the journal.
TEST_P(BadSceneData, IsReportedWithFilePathAndExpectationAndAddsNothing) {
    // Written for every row though just the row that includes it reads it. Its fault is a template
    // field naming "/Outside", a scene path.
    write(
        "templates/t.json",
        R"({ "templates": [ { "name": "Tpl", "components": [ { "type": "Probe", "other": "/Outside" } ] } ] })");
    Scene scene;
    auto r = load(GetParam().sceneText, scene);
    ASSERT_FALSE(r.ok()) << GetParam().what;
    // The fragment may stand anywhere in the joined errors, so a row can fix file, path and
    // wording together or the wording alone.
    EXPECT_NE(joined(r).find(GetParam().expected), std::string::npos) << joined(r);
    EXPECT_EQ(scene.roots().size(), 0u);
    EXPECT_TRUE(journal().empty());
}

// Expected paths count from zero, so /entities/0/components/0/type is the first component of the
// first entity. The number rows sit on the wrong side of a bound: spacings of 0, below zero and
// 1e7 against 1 to 1000000, caps of -1 and 101 against 0 to 100. 1e999 is past the largest double,
// about 1.8e308, so parsing itself fails. The last two rows show that the nesting limit holds for
// entities and for plain field values.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneData,
    ::testing::Values(
        BadCase{"unknown component", R"({"entities":[{"name":"A","components":[{"type":"Nope"}]}]})",
                "Test.json: /entities/0/components/0/type: unknown component \"Nope\""},
        BadCase{"unknown field", R"({"entities":[{"name":"A","components":[{"type":"Probe","lable":"x"}]}]})",
                "Test.json: /entities/0/components/0/lable: unknown field of Probe (fields: label, other, "
                "calls)"},
        BadCase{"wrong type",
                R"({"entities":[{"name":"A","components":[{"type":"Probe","calls":"three"}]}]})",
                "/entities/0/components/0/calls: expected a whole number, got \"three\""},
        BadCase{"fraction for an int",
                R"({"entities":[{"name":"A","components":[{"type":"Probe","calls":1.5}]}]})",
                "expected a whole number"},
        BadCase{"dangling path",
                R"({"entities":[{"name":"A","components":[{"type":"Probe","other":"/Missing"}]}]})",
                "/entities/0/components/0/other: no entity at \"/Missing\""},
        BadCase{"unknown template",
                R"({"entities":[{"name":"A","components":[{"type":"Probe","other":"#Nope"}]}]})",
                "no entity at \"#Nope\""},
        BadCase{"relative path in a scene",
                R"({"entities":[{"name":"A","components":[{"type":"Probe","other":"B"}]}]})",
                "expected a path starting with \"/\" or \"#\""},
        BadCase{"template pointing into the scene", R"({"include":["templates/t.json"],"entities":[]})",
                "t.json: /templates/0/components/0/other: a template cannot point at scene entity"},
        BadCase{
            "empty required array",
            R"({"entities":[{"name":"G","components":[{"type":"GameController","car":["#X"]}]}, {"name":"X"}]})",
            "GameController.Zombies needs at least one entry"},
        BadCase{"no travel between cars",
                R"({"entities":[{"name":"G","components":[{"type":"GameController","carSpacing":0}]}]})",
                "GameController: carSpacing must be 1 to 1000000 units"},
        BadCase{"cars spaced backwards",
                R"({"entities":[{"name":"G","components":[{"type":"GameController","carSpacing":-35}]}]})",
                "GameController: carSpacing must be 1 to 1000000 units"},
        BadCase{"no travel between zombies",
                R"({"entities":[{"name":"G","components":[{"type":"GameController","zombieSpacing":0}]}]})",
                "GameController: zombieSpacing must be 1 to 1000000 units"},
        BadCase{"zombies spaced backwards",
                R"({"entities":[{"name":"G","components":[{"type":"GameController","zombieSpacing":-25}]}]})",
                "GameController: zombieSpacing must be 1 to 1000000 units"},
        BadCase{"zombies spaced past the road's end",
                R"({"entities":[{"name":"G","components":[{"type":"GameController","zombieSpacing":1e7}]}]})",
                "GameController: zombieSpacing must be 1 to 1000000 units"},
        BadCase{"a verge holding fewer than none",
                R"({"entities":[{"name":"G","components":[{"type":"GameController","sideZombieCap":-1}]}]})",
                "GameController: sideZombieCap must be 0 to 100 zombies"},
        BadCase{"a verge crowded past the cap",
                R"({"entities":[{"name":"G","components":[{"type":"GameController","sideZombieCap":101}]}]})",
                "GameController: sideZombieCap must be 0 to 100 zombies"},
        BadCase{"bad pose", R"({"entities":[{"name":"A","position":[1,2]}]})",
                "/entities/0/position: expected [x, y, z]"},
        BadCase{"unknown entity key", R"({"entities":[{"name":"A","colour":1}]})",
                "/entities/0/colour: unknown entity key"},
        BadCase{"not JSON", R"({"entities":[)", "Test.json: /: not valid JSON"},
        BadCase{"missing include", R"({"include":["templates/none.json"],"entities":[]})",
                "none.json: /: cannot read the file"},
        BadCase{"a number beyond any double", R"({"entities":[{"name":"A","position":[1e999,0,0]}]})",
                "Test.json: /: not valid JSON: [json.exception.out_of_range.406] number overflow"},
        BadCase{"entity tree thousands deep", deepTree(100000),
                "Test.json: /: nested deeper than 128 levels"},
        BadCase{"field value thousands deep",
                R"({"entities":[{"name":"A","components":[{"type":"Probe","calls":)" +
                    std::string(100000, '[') + std::string(100000, ']') + "}]}]}",
                "Test.json: /: nested deeper than 128 levels"}));

// The other side of the depth limit: 60 entities nest 2 + 2 * 60 = 122 levels, under the 128 named
// in the refusals above.
TEST_F(SceneDataTest, AnEntityTreeWithinTheDepthLimitLoads) {
    Scene scene;
    auto r = load(deepTree(60), scene);
    ASSERT_TRUE(r.ok()) << joined(r);
    int depth = 0;
    // Walks down the only child of each entity. The check for an empty list comes before the
    // index, so the last entity ends the walk. front() needs a root, which the assertion on the
    // load stands for.
    for (const Entity* e = scene.roots().front(); e; e = e->children().empty() ? nullptr : e->children()[0])
        ++depth;
    EXPECT_EQ(depth, 60);
}

// Pins curve values that can be worked out by hand. With flat tangents the curve from 0 to 1 is
// 3t² - 2t³, which gives 0.75 - 0.25 = 0.5 at t = 0.5.
TEST_F(SceneDataTest, CurvesEvaluateBetweenKeysAndHoldBeyondThem) {
    Curve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 0.5f) << "flat tangents give a smooth step through the middle";
    EXPECT_FLOAT_EQ(c.evaluate(-3), 0);
    EXPECT_FLOAT_EQ(c.evaluate(7), 1);
    // The last argument rules times past the last key. The keys span 0 to 2, so 2.5 wraps round to
    // 0.5, and the tangents of 1 make the value equal the time there.
    Curve loop({{0, 0, 1, 1}, {2, 2, 1, 1}}, CurveWrap::Clamp, CurveWrap::Loop);
    EXPECT_NEAR(loop.evaluate(2.5f), 0.5f, 1e-5);
    // From (0, 0) to (4, 2) the slope is 0.5, so time 1 gives 0.5.
    EXPECT_NEAR(Curve::linear(0, 0, 4, 2).evaluate(1), 0.5f, 1e-6);
}

// SceneManager is used through static calls, so its scene list is shared by the whole process and
// a test configures it for its own folder before loading. A scene's place in build.json is its
// build index.
TEST_F(SceneDataTest, SceneManagerFindsScenesWithoutRegardToCaseAndStaysOnAMissingOne) {
    write("build.json", R"({"scenes": ["First", "Second"]})");
    write("First.json", R"({"entities":[{"name":"One"}]})");
    write("Second.json", R"({"entities":[{"name":"Two"}]})");
    ASSERT_TRUE(SceneManager::configure(dir).ok());
    Scene scene;
    ASSERT_TRUE(SceneManager::loadNow(scene, 0));
    EXPECT_EQ(scene.name, "First");
    // This only files the request; processPending() does the switch and returns whether a new
    // scene was loaded. The name is given in lower case, and the scene ends up with the spelling
    // of the list.
    SceneManager::loadScene("second");
    EXPECT_TRUE(SceneManager::processPending(scene));
    EXPECT_EQ(scene.name, "Second");
    EXPECT_NE(scene.find("/Two"), nullptr);
    // The switch replaces the old content instead of adding to it.
    EXPECT_EQ(scene.find("/One"), nullptr);
    LogCapture log;
    SceneManager::loadScene("Mainmenu");
    EXPECT_FALSE(SceneManager::processPending(scene));
    EXPECT_TRUE(log.contains("Scene Mainmenu does not exist; staying in Second"));
    EXPECT_NE(scene.find("/Two"), nullptr);
    // Names that look like something else are still only names.
    for (const char* name : {"", "#1", "#"}) {
        // Emptied in each round, so the count of one line below belongs to this name alone. "#1"
        // must not be taken for build index 1, which does exist and would load.
        log.clear();
        SceneManager::loadScene(name);
        EXPECT_FALSE(SceneManager::processPending(scene)) << name;
        EXPECT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(scene.find("/Two"), nullptr) << name;
    }
    // The list holds two scenes, so 7 is out of range. The log is emptied after the request, which
    // shows that the message comes from processPending().
    SceneManager::loadScene(7);
    log.clear();
    EXPECT_FALSE(SceneManager::processPending(scene));
    EXPECT_TRUE(log.contains("No scene has build index 7; staying in Second"));
}

// Loads a sound scene, then asks for a broken one. The request must fail with the reason in the
// log while the current scene's entities stay, so a failed switch can't leave the player with
// nothing.
TEST_F(SceneDataTest, ABrokenNextSceneNeverCostsTheCurrentOne) {
    write("build.json", R"({"scenes": ["Good", "Broken"]})");
    write("Good.json", R"({"entities":[{"name":"Here"}]})");
    write("Broken.json", R"({"entities":[{"name":"X","components":[{"type":"Nope"}]}]})");
    ASSERT_TRUE(SceneManager::configure(dir).ok());
    Scene scene;
    ASSERT_TRUE(SceneManager::loadNow(scene, "good"));
    LogCapture log;
    SceneManager::loadScene(1);
    EXPECT_FALSE(SceneManager::processPending(scene));
    EXPECT_NE(scene.find("/Here"), nullptr);
    EXPECT_TRUE(log.contains("unknown component \"Nope\""));
}

// An include is a file of the scenes folder: one that names a path elsewhere, climbs out or leads
// out through a link is refused with the scene refused, though what it names is good scene data.
TEST_F(SceneDataTest, AnIncludeThatReachesOutsideTheScenesFolderIsRefusedWithTheSceneAndTheInclude) {
    // The outside folder is a sibling whose path begins with the scenes folder's whole path. A
    // check that merely compared the start of the path text would take it for an inside one.
    const fs::path outside = dir.string() + "-outside";
    fs::create_directories(outside);
    // TearDown() removes just the scenes folder, so this guard removes the second one, also when
    // the test leaves early.
    struct RemoveOutside {
        fs::path p;
        ~RemoveOutside() { fs::remove_all(p); }
    } removeOutside{outside};
    // Sound template data, put both inside and outside, so a refusal can come only from where the
    // file lies.
    const std::string good = R"({ "templates": [ { "name": "Tpl" } ] })";
    std::ofstream(outside / "t.json") << good;
    write("templates/t.json", good);
    // An include inside an include. From the templates folder two steps up lead to the parent of
    // the scenes folder, where the outside folder lies.
    write("templates/climbs.json",
          R"({ "include": ["../../)" + outside.filename().string() + R"(/t.json"], "templates": [] })");
    // Three links: one to a file inside, which must load, one to a file outside, and one to the
    // outside folder, so that the link is in the middle of the path and not at its end.
    fs::create_symlink(dir / "templates/t.json", dir / "templates/in-link.json");
    fs::create_symlink(outside / "t.json", dir / "templates/out-link.json");
    fs::create_symlink(outside, dir / "linked");
    const std::string up = "../" + outside.filename().string() + "/t.json";
    struct Case {
        std::string include;
        std::vector<std::string> error; // each in the message; none: it loads
    };
    // A long name is quoted only in part.
    const std::string outsideStart = outside.string().substr(0, 20);
    // ".." is allowed as long as the path stays inside, as in templates/../templates/t.json.
    // x.json exists nowhere, yet its message is about climbing out and not about reading, so the
    // path is judged before the file is opened. The last row's error names climbs.json, the file
    // that holds the bad include.
    const Case cases[] = {
        {"templates/t.json", {}},
        {"templates/../templates/t.json", {}},
        {"templates/in-link.json", {}},
        {(outside / "t.json").string(),
         {"Test.json: /include/0: the include \"" + outsideStart, " is an absolute path"}},
        {up,
         {"Test.json: /include/0: the include \"../rr-scene-",
          "climbs out of the scenes folder with \"..\""}},
        {"templates/../../x.json",
         {"the include \"templates/../../x.json\" climbs out of the scenes folder"}},
        {"templates/out-link.json",
         {"Test.json: /include/0: the include \"templates/out-link.json\" leads outside the scenes folder "
          "through a link"}},
        {"linked/t.json", {"the include \"linked/t.json\" leads outside the scenes folder through a link"}},
        {"templates/climbs.json", {"templates/climbs.json: /include/0: the include \"../../", "climbs out"}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so templates of an accepted one can't make a refused one look
        // loaded.
        Scene scene;
        SceneLoadResult r =
            load(R"({ "include": [")" + c.include + R"("], "entities": [ { "name": "A" } ] })", scene);
        if (c.error.empty()) {
            EXPECT_TRUE(r.ok()) << c.include << ": " << joined(r);
            EXPECT_NE(scene.findTemplate("Tpl"), nullptr) << c.include;
            continue;
        }
        for (const std::string& part : c.error)
            EXPECT_NE(joined(r).find(part), std::string::npos) << c.include << ": " << joined(r);
        // The scene's own entity "A" is sound, yet it must be missing too: one refused include
        // refuses the whole scene.
        EXPECT_TRUE(scene.templates().empty() && scene.roots().empty()) << c.include;
    }
}

// A FIFO's open would wait for a writer, and a device never ends: a scene file that is one is
// refused at once (in a child process, so that a wait fails the test instead of holding it).
TEST_F(SceneDataTest, ASceneFileThatIsNoPlainFileIsRefusedAtOnce) {
    // A FIFO with no writer makes a plain open for reading block, which is what the child process
    // guards against.
    ASSERT_EQ(::mkfifo((dir / "Fifo.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "Zero.json");
    // The scene itself is a plain file and its include is the FIFO, so the check has to cover
    // included files as well.
    write("Holder.json", R"({ "include": ["templates/fifo.json"], "entities": [] })");
    ASSERT_EQ(::mkfifo((dir / "templates/fifo.json").c_str(), 0600), 0);
    struct Case {
        const char* scene;
        const char* error;
    };
    for (const Case c : {Case{"Fifo.json", "Fifo.json: /: cannot read the file: "},
                         Case{"Zero.json", "Zero.json: /: cannot read the file: "},
                         Case{"Holder.json", "templates/fifo.json: /: cannot read the file: "}}) {
        const std::optional<std::string> said = inChild(
            [&] {
                // The scene lives and dies in the child, so just the error text is passed back. A
                // child that hangs gives no text, and the assertion below reports that.
                Scene scene;
                return joined(loadSceneFile(scene, dir / c.scene));
            },
            30);
        ASSERT_TRUE(said) << c.scene << " did not come back";
        EXPECT_NE(said->find(c.error), std::string::npos) << *said;
        // The reason must name the kind of file. The scene name is compared as a std::string
        // because comparing two char pointers would compare addresses.
        EXPECT_NE(
            said->find(c.scene == std::string("Zero.json") ? "it is a character device" : "it is a FIFO"),
            std::string::npos)
            << *said;
    }
}

// The first scene of a run is built once, with no scratch copy to check it first: a broken one
// must still be refused as a broken next scene is, waking nothing and leaving nothing behind.
TEST_F(SceneDataTest, ABrokenFirstSceneIsRefusedAndLeavesTheSceneEmpty) {
    write("build.json", R"({"scenes": ["Broken", "Good"]})");
    // The sound entity comes first, so it may already be built when the broken one is met, and has
    // to be taken away again.
    write("Broken.json", R"({"entities":[{"name":"A","components":[{"type":"Probe","label":"a"}]},
        {"name":"X","components":[{"type":"Nope"}]}]})");
    write("Good.json", R"({"entities":[{"name":"Here","components":[{"type":"Probe","label":"here"}]}]})");
    Engine engine;
    ASSERT_TRUE(SceneManager::configure(dir).ok());
    journal().clear();
    Scene scene;
    LogCapture log;
    EXPECT_FALSE(SceneManager::loadNow(scene, 0));
    // Asserted, not expected, because the next lines index the log: a heading with the scene's
    // name, then the errors, indented.
    ASSERT_GE(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "Scene Broken did not load:");
    EXPECT_TRUE(log.lines()[1].starts_with("  ") &&
                log.lines()[1].find("unknown component \"Nope\"") != std::string::npos)
        << log.lines()[1];
    EXPECT_TRUE(scene.roots().empty());
    EXPECT_TRUE(scene.templates().empty());
    // The count is checked beside the roots, so an entity that was unlinked but still counted
    // would show.
    EXPECT_EQ(scene.entityCount(), 0u);
    EXPECT_TRUE(scene.name.empty());
    EXPECT_TRUE(journal().empty()) << "nothing in a refused scene wakes";
    // The scene it left is as good as new: the next load builds into it.
    ASSERT_TRUE(SceneManager::loadNow(scene, "Good"));
    EXPECT_EQ(scene.name, "Good");
    EXPECT_NE(scene.find("/Here"), nullptr);
    EXPECT_EQ(scene.entityCount(), 1u);
    // Exactly one awake: nothing left from the refused load wakes along with the new entity.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "here.awake"), 1);
}

} // namespace

namespace {

// One scene keeps an entity across loads; the next refers to it without having one of its own.
TEST_F(SceneDataTest, ASceneThatRefersToAnEntityKeptFromTheLastSceneLoads) {
    // Keeper is marked to be kept and Gone is not. The second scene names "/Keeper", which its own
    // file lacks, so the load has to look among kept entities too.
    write("build.json", R"({ "scenes": ["First", "Second"] })");
    write("First.json", R"({ "entities": [
        { "name": "Keeper", "keep": true, "components": [ { "type": "Probe", "label": "kept" } ] },
        { "name": "Gone", "components": [ { "type": "Probe", "label": "gone" } ] } ] })");
    write("Second.json", R"({ "entities": [
        { "name": "User", "components": [ { "type": "Probe", "label": "user", "other": "/Keeper" } ] } ] })");
    Engine engine; // first and gone last: the loads play on an engine of their own
    ASSERT_TRUE(SceneManager::configure(dir).ok());
    Scene scene;
    ASSERT_TRUE(SceneManager::loadNow(scene, "First"));
    Entity* keeper = scene.find("/Keeper");
    ASSERT_NE(keeper, nullptr);

    SceneManager::loadScene("Second");
    ASSERT_TRUE(SceneManager::processPending(scene));
    EXPECT_EQ(scene.name, "Second");
    EXPECT_EQ(scene.find("/Gone"), nullptr);
    Entity* user = scene.find("/User");
    ASSERT_NE(user, nullptr);
    // Compared with the pointer taken before the switch, so the entity itself must have been
    // carried over; a rebuilt one of the same name would fail.
    EXPECT_EQ(user->getComponent<Probe>()->other.get(), keeper) << "the reference reaches the kept entity";

    // On its own, with nothing kept, the same scene is a dangling reference and does not load.
    Scene fresh;
    EXPECT_FALSE(SceneManager::loadNow(fresh, "Second"));
}

} // namespace
