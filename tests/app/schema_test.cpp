// `bananabrawl --schema`: the scene files' JSON Schema, with every registered type, its fields'
// kinds and defaults and its base.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "app/game_types.h"
#include "support/process.h"
#include "platform/registry.h"

namespace {
using nlohmann::json;

/// The schema the binary prints; fails the test when it does not end well or is not JSON.
json PrintedSchema() {
  // The checks here are EXPECT and not ASSERT because a fatal gtest assertion returns without a
  // value, which a function returning json cannot do.
  bbtest::TempDir dir;
  bbtest::RunResult r = bbtest::Run({"--schema"}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "") << "nothing but the schema is written";
  // With exceptions turned off, bad text gives a "discarded" value instead of a throw, so the
  // failure can show the start of what was printed.
  json schema = json::parse(r.out, nullptr, false);
  EXPECT_FALSE(schema.is_discarded()) << "not JSON: " << r.out.substr(0, 200);
  return schema;
}

// The binary runs once per test process, on the first call, and later calls share the result. A
// failure inside PrintedSchema is therefore reported only in the test that asked first.
const json& Schema() {
  static const json schema = PrintedSchema();
  return schema;
}

// An unknown type or field gives a reference to a static null, which stays valid after the return,
// so callers can test it with is_object().
const json& Field(const std::string& type, const std::string& field) {
  static const json none;
  const json& defs = Schema().at("$defs");
  auto t = defs.find("type-" + type);
  if (t == defs.end() || !t->at("properties").contains(field)) return none;
  return t->at("properties").at(field);
}

TEST(Schema, IsADraft2020SchemaOfTheSceneAndPrefabFiles) {
  const json& schema = Schema();
  // Fatal, because value() and at() below throw on anything but an object.
  ASSERT_TRUE(schema.is_object());
  EXPECT_EQ(schema.value("$schema", ""), "https://json-schema.org/draft/2020-12/schema");
  for (const char* def : {"scene", "prefab", "entry", "object", "instance", "placements", "component", "override"})
    EXPECT_TRUE(schema.at("$defs").contains(def)) << def;
}

TEST(Schema, HoldsEveryRegisteredTypeAndOnlyTheMadeOnesInScenes) {
  // Fills this process's registry, which is then compared with what the separate binary printed.
  bb::RegisterAllTypes();
  const json& defs = Schema().at("$defs");
  const json& names = defs.at("component").at("properties").at("type").at("enum");
  for (const bb::TypeInfo* t : bb::TypeRegistry::Global().All()) {
    ASSERT_TRUE(defs.contains("type-" + t->name)) << t->name;
    const json& fields = defs.at("type-" + t->name).at("properties");
    for (const bb::FieldInfo* f : t->AllFields()) EXPECT_TRUE(fields.contains(f->name)) << t->name << "." << f->name;
    // The loop above proves that no registered field is absent; equal sizes then prove that the
    // schema has no extra one.
    EXPECT_EQ(fields.size(), t->AllFields().size()) << t->name;
    // The two sides must agree in both directions: a type with a create function is in the enum,
    // and one without it is absent.
    const bool listed = std::find(names.begin(), names.end(), t->name) != names.end();
    EXPECT_EQ(listed, static_cast<bool>(t->create)) << t->name << ": a scene names only types that can be made";
  }
}

TEST(Schema, KnownFieldsHaveTheirKindAndDefault) {
  struct Case {
    const char* type;
    const char* field;
    const char* kind;
    // Parsed before the comparison, so spacing and member order in the text do not matter.
    const char* defaultValue;  // JSON
  };
  const Case cases[] = {
      {"Camera", "fieldOfView", "number", "60"},
      {"Button", "interactable", "boolean", "true"},
      {"Button", "onClick", "events", "[]"},
      {"Text", "text", "string", "\"\""},
      {"Text", "alignment", "enum", "\"center\""},
      {"Text", "color", "colour", "[1, 1, 1, 1]"},
      {"MeshRenderer", "tiling", "vector2", "[1, 1]"},
      {"MeshRenderer", "shape", "enum", "\"cube\""},
      {"Enemy_Script", "PlayerLayer", "integer", "0"},
      {"Enemy_Script", "EnemyHealth", "reference", "null"},
      {"Enemy_Script", "Monkey", "list", "[]"},
      {"BoxCollider", "center", "vector3", "[0, 0, 0]"},
      {"DailyRewardUI", "reward", "object", R"({"reward": 0, "sprite": "", "unit": ""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const json& f = Field(c.type, c.field);
    ASSERT_TRUE(f.is_object()) << "not in the schema";
    EXPECT_EQ(f.value("x-kind", ""), c.kind);
    EXPECT_EQ(f.at("default"), json::parse(c.defaultValue));
  }
}

TEST(Schema, KindsCarryWhatTheyTake) {
  EXPECT_EQ(Field("Text", "alignment").at("anyOf")[0].at("enum"), json::parse(R"(["left", "center", "right"])"));
  EXPECT_EQ(Field("Enemy_Script", "Monkey").value("x-items", ""), "reference");
  // The fallback is null, so an absent "x-refers-to" fails the comparison instead of throwing.
  EXPECT_EQ(Field("Enemy_Script", "EnemyHealth").value("x-refers-to", json()), json("Slider"));
  // In JSON Schema readOnly is only an annotation; it takes the "not" for a validator to reject a
  // value.
  const json& velocity = Field("NavMeshAgent", "velocity");
  EXPECT_TRUE(velocity.value("readOnly", false)) << "a file may not set what follows from other fields";
  EXPECT_TRUE(velocity.contains("not"));
}

// Inherited fields are listed among the derived type's own properties, and "x-from" names the base
// they came from. BoxCollider's isTrigger carries "Collider", while its own size carries no
// "x-from".
TEST(Schema, BasesAreNamedAndTheirFieldsComeWithTheType) {
  const json& defs = Schema().at("$defs");
  EXPECT_EQ(defs.at("type-BoxCollider").value("x-base", ""), "Collider");
  EXPECT_EQ(Field("BoxCollider", "isTrigger").value("x-from", ""), "Collider");
  EXPECT_EQ(Field("BoxCollider", "isTrigger").value("x-kind", ""), "boolean");
  EXPECT_FALSE(Field("BoxCollider", "size").contains("x-from")) << "its own field";
  EXPECT_EQ(defs.at("type-LoadingBarController").value("x-base", ""), "LoadingBar");
}

TEST(Schema, AnOutputThatCannotBeWrittenIsOneLineAndExitOne) {
  bbtest::TempDir dir;
  // On Linux each write to /dev/full fails as if the disk were full, so the binary starts normally
  // and fails only when it puts out the schema.
  bbtest::RunResult r = bbtest::Collect(bbtest::Spawn({"--schema"}, dir.path(), "/dev/full"), dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "bananabrawl: --schema: the schema could not be written to standard output\n");
}

}  // namespace
