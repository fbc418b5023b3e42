/*
 * Checks the parameter table by itself and then as a component of a scene. The first tests build
 * tables from rows or JSON text and look up values by key, covering number conversion, repeated
 * keys and the messages for malformed rows. The later ones build a small scene whose component
 * names its table by resource path, once with the shipped table and then with references that must
 * make the load fail. Component types are registered in the global registry before a scene is
 * built, because the scene names them by type.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/FrameworkTypes.h"
#include "framework/Parameter.h"
#include "platform/EngineTypes.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/serialize/SceneFiles.h"

using nlohmann::json;

namespace {

ParamMasterData Table(std::vector<ParamDTO> rows) {
    return ParamMasterData(std::move(rows));
}

TEST(ParamMasterData, EmptyTableGivesZeroFalse) {
    ParamMasterData t;
    EXPECT_EQ(t.GetFloat("Speed"), 0.0f);
    EXPECT_EQ(t.GetInt("Speed"), 0);
    EXPECT_FALSE(t.GetBool("Speed"));
}

TEST(ParamMasterData, FirstRowWinsAndKeysAreCaseSensitive) {
    // The lookup takes the first row whose key matches exactly: "Speed" gives 1.5 and not 3, and
    // "speed" is a key of its own. Neither "SPEED" nor a trailing space matches, so both give 0.
    auto t = Table({{"Speed", 1.5f, "first"}, {"Speed", 3.0f, "never read"}, {"speed", 9.0f, ""}});
    EXPECT_EQ(t.GetFloat("Speed"), 1.5f);
    EXPECT_EQ(t.GetFloat("speed"), 9.0f);
    EXPECT_EQ(t.GetFloat("SPEED"), 0.0f);
    EXPECT_EQ(t.GetFloat("Speed "), 0.0f);
}

TEST(ParamMasterData, IntTruncatesTowardZeroAndBoolIsNonZero) {
    struct Case {
        float value;
        int asInt;
        bool asBool;
    };
    // The bool is decided on the float and not on the converted int: 0.4 becomes 0 as an int but
    // is still true, while -0.0 equals zero and is false. Values beyond the int range stop at its
    // ends, so 3e9 gives 2147483647.
    const Case cases[] = {{2.9f, 2, true},         {-2.9f, -2, true},       {0.4f, 0, true},
                          {-1.0f, -1, true},       {0.0f, 0, false},        {-0.0f, 0, false},
                          {3e9f, INT32_MAX, true}, {-3e9f, INT32_MIN, true}};
    for (const Case& c : cases) {
        auto t = Table({{"K", c.value, ""}});
        EXPECT_EQ(t.GetInt("K"), c.asInt) << c.value;
        EXPECT_EQ(t.GetBool("K"), c.asBool) << c.value;
    }
}

TEST(ParamMasterData, FileRowsKeepTheirOrderAndBadRowsNameTheirFault) {
    auto t = ParamMasterData::FromJson(json::parse(
        R"({"_params": [{"Key": "A", "Value": 2, "Desc": "d"}, {"Key": "A", "Value": 5}]})"));
    ASSERT_EQ(t.Params().size(), 2u);
    // Both rows are kept under the same key, and the lookup answers with the earlier one. The
    // second row also shows that "Desc" may be left out.
    EXPECT_EQ(t.GetInt("A"), 2);
    // An object without "_params" is a valid, empty table, unlike the misspelt key in the list
    // below.
    EXPECT_EQ(ParamMasterData::FromJson(json::object()).Params().size(), 0u);

    // Each document is paired with a piece of the message it must cause. Rows are counted from 1,
    // and once a key is known the message names it too, as for "B" in row 2. The 1e300 is valid
    // JSON and fits a double but not a float.
    const std::pair<const char*, const char*> bad[] = {
        {R"([])", "JSON object"},
        {R"({"params": []})", "unknown key \"params\""},
        {R"({"_params": {}})", "must be an array"},
        {R"({"_params": [{"Value": 1}]})", "row 1: no \"Key\""},
        {R"({"_params": [{"Key": "A", "Value": 1}, {"Key": "B"}]})", "row 2 (\"B\"): no \"Value\""},
        {R"({"_params": [{"Key": "A", "Value": "1"}]})", "row 1: \"Value\": expected a number"},
        {R"({"_params": [{"Key": "A", "Value": 1e300}]})", "out of range"},
        {R"({"_params": [{"Key": 3, "Value": 1}]})", "\"Key\" must be a string"},
        {R"({"_params": [{"Key": "A", "Value": 1, "Note": ""}]})", "unknown key \"Note\""},
    };
    for (auto [doc, message] : bad) {
        try {
            ParamMasterData::FromJson(json::parse(doc));
            // Reached only when nothing was thrown. It records the failure and lets the loop go on
            // to the remaining documents.
            ADD_FAILURE() << doc << " was accepted";
        } catch (const eng::FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// A scene names the shipped table by resource path; the component serves it through I().
TEST(Parameter, SceneLoadsTheShippedTable) {
    eng::World world;
    auto& registry = eng::ComponentRegistry::Global();
    eng::RegisterEngineComponents(registry);
    RegisterFrameworkComponents(registry);
    json scene = json::parse(R"({"nodes": [{"name": "Parameter", "components": [
        {"type": "Parameter", "fields": {"_param": {"asset": "params/ParamMasterData"}}}]}]})");
    for (auto& root :
         eng::BuildSceneDocument(world, scene, "test.json", eng::ResourceStore::Default()))
        world.AddSubtree(root);
    Parameter* p = Parameter::I();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Param().GetFloat("ClearPopupDelay"), 1.0f);
    EXPECT_EQ(p->Param().GetInt("InterstitialEveryStages"), 3);
    EXPECT_EQ(p->Param().AssetPath(), "params/ParamMasterData");
    const auto* info = registry.Find("Parameter");
    ASSERT_NE(info, nullptr);
    // Writing the field gives back the reference as the scene had it, not the rows of the table.
    EXPECT_EQ(info->FindField("_param")->write(*p), json({{"asset", "params/ParamMasterData"}}));

    // Param() must still return a usable table after this, because callers dereference nothing and
    // check nothing before a lookup.
    p->SetParam(nullptr);  // no table: every lookup is the missing-key answer
    EXPECT_EQ(p->Param().GetFloat("ClearPopupDelay"), 0.0f);
}

TEST(Parameter, AMissingOrMalformedTableReferenceFailsTheScene) {
    eng::World world;
    eng::RegisterEngineComponents(eng::ComponentRegistry::Global());
    RegisterFrameworkComponents(eng::ComponentRegistry::Global());
    const std::pair<const char*, const char*> bad[] = {
        {R"({"asset": "params/NoSuchTable"})", "no parameter table \"params/NoSuchTable\""},
        {R"({"asset": "../params/ParamMasterData"})", "no parameter table"},
        {R"("params/ParamMasterData")", R"(expected {"asset": "params/Name"} or null)"},
    };
    for (auto [field, message] : bad) {
        json scene = {
            {"nodes",
             {{{"components",
                {{{"type", "Parameter"}, {"fields", {{"_param", json::parse(field)}}}}}}}}}};
        try {
            eng::BuildSceneDocument(world, scene, "test.json", eng::ResourceStore::Default());
            ADD_FAILURE() << field << " was accepted";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            // The message must also name the field, so that the author of a scene can find the
            // faulty reference.
            EXPECT_NE(std::string(e.what()).find("_param"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
