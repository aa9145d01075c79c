// What a field's declaration says of it beyond its name: its type as scene data spells it, and the
// value a default-made component holds, as scene data writes it (the scene format's reference is
// written from both).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/describe.h"
#include "platform/scene/scene_data.h"
#include "support/temp_folder.h"

using namespace rr;
namespace fs = std::filesystem;

namespace {

enum class Gear { Park, Drive, Reverse };

struct Mirror {
    EntityRef glass;
    float tilt = 0.1f;
    static void describe(RecordDescribe<Mirror>& d) {
        d.field("glass", &Mirror::glass);
        d.field("tilt", &Mirror::tilt);
    }
};

// One field of every kind scene data has, with defaults a careless writer gets wrong.
class FieldSample : public ComponentOf<FieldSample> {
    RR_COMPONENT(FieldSample)
  public:
    // Set by the constructor, not by the members' initialisers: a default-made one holds them.
    FieldSample() {
        laps = 3;
        ramp = Curve({{0, 0, 1, 1}, {2, 2, 1, 1}}, CurveWrap::Clamp, CurveWrap::PingPong);
    }
    float grip = 0.05f; // no float is exactly 0.05: written in the fewest digits that read back
    float range = 1280;
    float huge = 1e30f;
    float unset = std::numeric_limits<float>::quiet_NaN();
    int32_t laps = 0;
    bool lit = true;
    std::string label = "say \"hi\"";
    Vec3 tint{1, 0.5f, 0.25f};
    Gear gear = Gear::Drive;
    EntityRef target;
    Ref<Camera> camera;
    Ref<Collider> hull;
    Ref<Component> any;
    Ref<Object> either;
    Curve ramp;
    AudioClip horn{"crash"};
    std::vector<float> speeds{10, 20.5f};
    std::vector<Flag> flags;
    Mirror mirror;
    std::vector<Mirror> mirrors;
};

void FieldSample::describe(Describe<FieldSample>& d) {
    d.field("grip", &FieldSample::grip);
    d.field("range", &FieldSample::range);
    d.field("huge", &FieldSample::huge);
    d.field("unset", &FieldSample::unset);
    d.field("laps", &FieldSample::laps);
    d.field("lit", &FieldSample::lit);
    d.field("label", &FieldSample::label);
    d.field("tint", &FieldSample::tint);
    d.enumField("gear", &FieldSample::gear, {"park", "drive", "reverse"});
    d.field("target", &FieldSample::target);
    d.field("camera", &FieldSample::camera);
    d.field("hull", &FieldSample::hull);
    d.field("any", &FieldSample::any);
    d.field("either", &FieldSample::either);
    d.field("ramp", &FieldSample::ramp);
    d.field("horn", &FieldSample::horn);
    d.field("speeds", &FieldSample::speeds).nonEmpty();
    d.field("flags", &FieldSample::flags);
    d.field("mirror", &FieldSample::mirror);
    d.field("mirrors", &FieldSample::mirrors);
}

} // namespace

RR_REGISTER_COMPONENT(FieldSample)

namespace {

struct FieldCase {
    const char* component;
    const char* field;
    const char* type;
    const char* defaultValue;
};

class FieldDeclaration : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldDeclaration, KnowsItsTypeAndDefault) {
    const FieldCase& c = GetParam();
    const TypeInfo* type = TypeRegistry::instance().find(c.component);
    ASSERT_NE(type, nullptr) << c.component;
    const FieldInfo* field = type->findField(c.field);
    ASSERT_NE(field, nullptr) << c.component << "." << c.field;
    EXPECT_EQ(field->typeName(), c.type);
    EXPECT_EQ(field->defaultValue(), c.defaultValue);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldDeclaration,
    ::testing::Values(
        FieldCase{"FieldSample", "grip", "number", "0.05"},
        FieldCase{"FieldSample", "range", "number", "1280"},
        FieldCase{"FieldSample", "huge", "number", "1e+30"},
        FieldCase{"FieldSample", "unset", "number", "null"}, FieldCase{"FieldSample", "laps", "integer", "3"},
        FieldCase{"FieldSample", "lit", "bool", "true"},
        FieldCase{"FieldSample", "label", "string", R"("say \"hi\"")"},
        FieldCase{"FieldSample", "tint", "vector3", "[1, 0.5, 0.25]"},
        FieldCase{"FieldSample", "gear", R"(enum ("park", "drive", "reverse"))", R"("drive")"},
        FieldCase{"FieldSample", "target", "entity", "null"},
        FieldCase{"FieldSample", "camera", "component Camera", "null"},
        FieldCase{"FieldSample", "hull", "component BoxCollider, CapsuleCollider or SphereCollider", "null"},
        FieldCase{"FieldSample", "any", "any component", "null"},
        FieldCase{"FieldSample", "either", "entity or component", "null"},
        FieldCase{"FieldSample", "ramp", "curve",
                  R"({"keys": [[0, 0, 1, 1], [2, 2, 1, 1]], "post": "pingpong"})"},
        FieldCase{"FieldSample", "horn", "sound clip name", R"("crash")"},
        FieldCase{"FieldSample", "speeds", "array of number", "[10, 20.5]"},
        FieldCase{"FieldSample", "flags", "array of bool", "[]"},
        FieldCase{"FieldSample", "mirror", "object {glass: entity, tilt: number}",
                  R"({"glass": null, "tilt": 0.1})"},
        FieldCase{"FieldSample", "mirrors", "array of object {glass: entity, tilt: number}", "[]"},
        // The game's own, each a kind of its own: an asset with a fixed set of names, a record, an
        // array that starts with entries, a handle to a base class.
        FieldCase{"MeshRenderer", "texture", "texture name", "null"},
        FieldCase{"AdsManager", "coloree", "object {r: number, g: number, b: number, a: number}",
                  R"({"r": 0, "g": 0, "b": 0, "a": 1})"},
        FieldCase{"Car", "wheelColliders", "array of component WheelCollider", "[null, null, null, null]"},
        FieldCase{"Camera", "clearFlags", R"(enum ("skybox", "color", "depthOnly"))", R"("skybox")"}),
    [](const auto& info) { return std::string(info.param.component) + "_" + info.param.field; });

TEST(FieldDeclaration, RequiredEntriesAreDeclaredOnTheField) {
    const TypeInfo& type = FieldSample::typeInfo();
    EXPECT_TRUE(type.findField("speeds")->nonEmpty);
    EXPECT_FALSE(type.findField("flags")->nonEmpty);
}

// A default is written as scene data writes it: given back to the loader as that field's value, every
// registered class's every default loads without a complaint and leaves the same value. (A number
// that is no number, an unset one, has no way to be written, and is left out.)
TEST(FieldDeclaration, EveryDefaultReadsBackAsItself) {
    const fs::path dir = testTempPath("rr-field-defaults");
    fs::create_directories(dir);
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        std::vector<const DataField*> fields;
        std::string component = R"({"type": ")" + type->name + "\"";
        for (const auto& f : type->fields) {
            const auto* field = dynamic_cast<const DataField*>(f.get());
            ASSERT_NE(field, nullptr) << type->name << "." << f->name;
            const std::string text = field->defaultValue();
            const bool number = field->value.kind == ValueKind::Float || field->value.kind == ValueKind::Vec3;
            if (number && text.find("null") != std::string::npos) continue;
            component += ", \"" + field->name + "\": " + text;
            fields.push_back(field);
        }
        std::ofstream(dir / "Defaults.json")
            << R"({"entities": [{"name": "Holder", "components": [)" << component << "}]}]}";
        Scene scene;
        SceneLoadResult r = loadSceneFile(scene, dir / "Defaults.json", {.activate = false});
        for (const std::string& e : r.errors) {
            // What the class checks of itself, and the arrays that need an entry, are not the defaults'
            // spelling.
            if (e.find("needs at least one entry") != std::string::npos) continue;
            if (e.find("/components/0:") != std::string::npos) continue;
            ADD_FAILURE() << type->name << ": " << e;
        }
        // A class that refuses its own defaults refuses the scene: its values cannot be compared.
        Entity* holder = scene.find("/Holder");
        if (!r.ok()) {
            EXPECT_EQ(holder, nullptr) << type->name;
            continue;
        }
        ASSERT_NE(holder, nullptr) << type->name;
        ASSERT_EQ(holder->components().size(), 1u) << type->name;
        Component& loaded = *holder->components().front();
        for (const DataField* field : fields)
            EXPECT_EQ(sceneFieldText(*field, loaded), field->defaultValue())
                << type->name << "." << field->name;
    }
    fs::remove_all(dir);
}

} // namespace
