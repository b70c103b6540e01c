// scripts/make-content: the committed scenes and prefabs are what it writes, every one of them
// passes the game's schema, and a document that does not is refused naming the file, the
// object and the field, with nothing written.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Runs the content scripts and the game binary as child processes and judges them by exit code,
// error text and the files they leave. The binary prints its schema, SchemaFile saves it, and the
// checker and make-content hold documents against it; one test hands make-content a schema it has
// narrowed first. Tests that damage something do so in a copy inside a temporary folder, not in
// the tree under kRoot. The last test needs no schema and calls the scripts' JSON writer directly.
const fs::path kRoot = fs::path(BB_TESTS_DIR).parent_path();

// Judges nothing itself: a script's refusal comes back in exitCode and err, and each test compares
// these with what it expects.
bbtest::RunResult Python(const std::vector<std::string>& args, const fs::path& dir) {
  return bbtest::Collect(bbtest::SpawnProgram("python3", args, dir), dir);
}

// The parent folders come first because ofstream does not create them and would fail without a
// word. The unnamed stream closes at the end of its statement, so the text is in the file before a
// child process opens it.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

/// The binary's schema in a file of `dir`.
fs::path SchemaFile(const fs::path& dir) {
  bbtest::RunResult r = bbtest::Run({"--schema"}, dir);
  // EXPECT rather than ASSERT, since ASSERT returns without a value and would not compile in a
  // function that returns a path. After a failure the file is still written, with whatever the
  // binary printed.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  fs::path file = dir / "schema.json";
  WriteFile(file, r.out);
  return file;
}

TEST(Content, TheCommittedFilesAreWhatMakeContentWritesAndPassTheSchema) {
  bbtest::TempDir dir;
  bbtest::RunResult r = Python({(kRoot / "scripts/make-content").string(), "--check", "--binary", BB_BINARY}, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(Content, TheComparisonNamesEachFileThatIsNotWhatMakeContentWrites) {
  bbtest::TempDir dir;
  const fs::path copy = dir.path() / "assets";
  fs::create_directories(copy);
  // The script is pointed at this copy by the folder argument at the end of its command line, so
  // the three changes below leave the committed files alone.
  for (const char* folder : {"scenes", "prefabs"})
    fs::copy(kRoot / "assets" / folder, copy / folder, fs::copy_options::recursive);
  // One byte more, a file gone, and one nobody writes.
  std::ofstream(copy / "scenes/02_gameplay.json", std::ios::app) << " ";
  fs::remove(copy / "prefabs/rock.json");
  WriteFile(copy / "prefabs/old_tree.json", "{\"format\": 1, \"name\": \"Old\"}\n");
  bbtest::RunResult r = Python({(kRoot / "scripts/make-content").string(), "--check", "--binary", BB_BINARY, copy.string()},
                               dir.path());
  EXPECT_EQ(r.exitCode, 1);
  for (const char* line : {"scenes/02_gameplay.json: differs from what scripts/make-content writes",
                           "prefabs/rock.json: missing (scripts/make-content writes it)",
                           "prefabs/old_tree.json: not written by scripts/make-content (left over?)"})
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
  // 01_menu.json is copied unchanged, so its name must not turn up among the errors.
  EXPECT_EQ(r.err.find("01_menu.json"), std::string::npos) << "only the files that differ: " << r.err;
}

TEST(Content, TheCheckerNamesTheFileTheObjectAndTheField) {
  struct Case {
    const char* file;      // under the temporary folder: scenes/ or prefabs/
    const char* document;  // JSON
    const char* error;     // a whole line of the checker's output
  };
  // Each row breaks one thing and expects the object named by its path from the root: PlayBtn
  // inside MenuCanvas is reported as MenuCanvas/PlayBtn. A mistake in a prefab override is
  // reported under the name the scene gives the instance, Rival1, with the override's key.
  const Case cases[] = {
      {"scenes/01_menu.json",
       R"({"format": 1, "index": 1, "name": "Menu", "objects": [{"name": "MenuCanvas", "children": [
           {"name": "PlayBtn", "components": [{"type": "Button", "fields": {"onClik": []}}]}]}]})",
       R"(01_menu.json: MenuCanvas/PlayBtn: Button has no field "onClik")"},
      {"scenes/01_menu.json",
       R"({"format": 1, "index": 1, "objects": [{"name": "PlayBtn", "components": [
           {"type": "Button", "fields": {"interactable": 3}}]}]})",
       R"(01_menu.json: PlayBtn: Button field "interactable": expected true or false or a setting {"setting": NAME}, got 3)"},
      {"scenes/02_gameplay.json",
       R"({"index": 2, "objects": [{"name": "Rock", "components": [{"type": "MeshRenderer", "fields": {"color": "red"}}]}]})",
       R"(02_gameplay.json: Rock: MeshRenderer field "color": expected a colour "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] or a setting {"setting": NAME}, got "red")"},
      {"scenes/02_gameplay.json",
       R"({"index": 2, "objects": [{"name": "Arena", "children": [{"name": "Idol", "components": [{"type": "Rotat"}]}]}]})",
       R"(02_gameplay.json: Arena/Idol: component member "type": expected a component type, got "Rotat")"},
      {"scenes/04_city.json",
       R"({"index": 4, "objects": [{"prefab": "rival.json", "name": "Rival1",
           "override": {"Body:MeshRenderer": {"colr": "#aa5522"}}}]})",
       R"(04_city.json: Rival1 (override "Body:MeshRenderer"): MeshRenderer has no field "colr")"},
      {"scenes/04_city.json",
       R"({"index": 4, "objects": [{"name": "Streets", "positon": [0, 0, 0]}]})",
       R"(04_city.json: Streets: object has no member "positon")"},
      {"prefabs/pebble.json",
       R"({"format": 1, "name": "Pebble", "children": [{"name": "Stone", "components": [
           {"type": "Text", "fields": {"alignment": "middle"}}]}]})",
       R"(pebble.json: Pebble/Stone: Text field "alignment": expected one of "left", "center", "right" or a setting {"setting": NAME}, got "middle")"},
  };
  bbtest::TempDir dir;
  const fs::path schema = SchemaFile(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const fs::path file = dir.path() / c.file;
    WriteFile(file, c.document);
    bbtest::RunResult r =
        Python({(kRoot / "scripts/content/check.py").string(), schema.string(), file.string()}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    // The newlines on both sides make this a match of a whole line, not of part of a longer one.
    // The one put before r.err lets the first line match too: "X\n" becomes "\nX\n", which holds
    // "\nX\n".
    EXPECT_NE(("\n" + r.err).find("\n" + std::string(c.error) + "\n"), std::string::npos) << r.err;
    // Leaves no document behind for a later case to meet beside its own.
    fs::remove(file);
  }
}

TEST(Content, MakeContentWritesNothingWhenADocumentFailsTheSchema) {
  bbtest::TempDir dir;
  // A schema in which MeshRenderer lost "shape", which nearly every model sets.
  json schema = json::parse(bbtest::ReadFile(SchemaFile(dir.path())));
  // erase returns how many members it removed. Anything but 1 means "shape" was not there, and the
  // run below would then be given a schema that was never narrowed.
  ASSERT_EQ(schema["$defs"]["type-MeshRenderer"]["properties"].erase("shape"), 1u);
  const fs::path narrowed = dir.path() / "narrowed.json";
  WriteFile(narrowed, schema.dump());
  const fs::path out = dir.path() / "assets";
  // Made here because is_empty below throws on a path that does not exist.
  fs::create_directories(out);
  bbtest::RunResult r =
      Python({(kRoot / "scripts/make-content").string(), "--schema", narrowed.string(), out.string()}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("rock.json: Rock/Lump: MeshRenderer has no field \"shape\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(out)) << "a refused run writes no file";
}

TEST(Content, MakeContentRefusesAnObjectPathTableItCannotHonour) {
  // make-content reads the object path table from the game's own header: a path that no scene
  // holds would send the bot and the tests looking in vain, and a line it cannot read would
  // leave the scripts naming objects by stale names.
  struct Case {
    const char* line;   // appended to the table's namespace
    const char* error;  // part of the one line of error
  };
  // The first line is well formed but names a path no scene has. The second is valid C++, where
  // adjacent literals join into "Panels/failPanel", but the script's reader takes only a single
  // literal.
  const Case cases[] = {
      {R"(inline constexpr char kLostPanel[] = "Panels/LostPanel";)",
       R"(state/object_paths.h: kLostPanel ("Panels/LostPanel"): no scene holds this path)"},
      {R"(inline constexpr char kHalfWritten[] = "Panels/" "failPanel";)", "not a constant of the form"},
  };
  bbtest::TempDir dir;
  const fs::path schema = SchemaFile(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A copy of the scripts beside a copy of the headers they read, the table one line longer.
    const fs::path root = dir.path() / "tree";
    // Both the tree and the output folder start afresh for each case. fs::copy without an
    // overwrite option fails on files that already exist, and the first case's extra line must not
    // reach the second.
    fs::remove_all(root);
    fs::create_directories(root / "state");
    fs::copy(kRoot / "scripts", root / "scripts", fs::copy_options::recursive);
    fs::copy(kRoot / "state/scene_index.h", root / "state/scene_index.h");
    std::string table = bbtest::ReadFile(kRoot / "state/object_paths.h");
    const std::string end = "}  // namespace bb::paths";
    // Has to end the test, because insert at npos throws. The closing line is the anchor that
    // keeps the new constant inside the namespace.
    ASSERT_NE(table.find(end), std::string::npos);
    table.insert(table.find(end), std::string(c.line) + "\n\n");
    WriteFile(root / "state/object_paths.h", table);
    const fs::path out = dir.path() / "assets";
    fs::remove_all(out);
    fs::create_directories(out);

    bbtest::RunResult r =
        Python({(root / "scripts/make-content").string(), "--schema", schema.string(), out.string()}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    // The refusal must be the script's own message, not an uncaught Python exception, which would
    // also exit with 1.
    EXPECT_EQ(r.err.find("Traceback"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(out)) << "a refused run writes no file";
  }
}

TEST(Content, TheWriterFoldsSmallListsAndObjectsOntoOneLine) {
  struct Case {
    const char* document;  // JSON
    const char* written;
  };
  // Forty four-digit numbers take 240 characters on one line, brackets and separators included
  // (160 + 78 + 2). That is too long to fold, although a list of plain values otherwise would be,
  // so each number gets its own line.
  std::string longList = "[";
  for (int i = 0; i < 40; ++i) longList += (i ? ", " : "") + std::to_string(1000 + i);
  longList += "]";
  std::string longWritten = "{\n \"at\": [\n";
  // Two spaces, one for each level of nesting, and no comma after the last number, 1039.
  for (int i = 0; i < 40; ++i) longWritten += "  " + std::to_string(1000 + i) + (i < 39 ? ",\n" : "\n");
  longWritten += " ]\n}\n";
  // Kept in named strings because the table holds only their c_str() pointers, which must stay
  // valid until the loop ends.
  const std::string longDocument = "{\"at\": " + longList + "}";
  // The outermost object is opened even when it is small, as the first row shows. Inside it,
  // {"order": 2} is one level and the component around it two, which still folds; with "pivot":
  // [0.5, 0.5] the component reaches three and is opened, while its "fields" stays on one line.
  const Case cases[] = {
      {R"({"format": 1, "index": 0, "name": "S"})", "{\n \"format\": 1,\n \"index\": 0,\n \"name\": \"S\"\n}\n"},
      {R"({"position": [0, 1.5, -2], "color": "#ffcc00"})",
       "{\n \"position\": [0, 1.5, -2],\n \"color\": \"#ffcc00\"\n}\n"},
      // Lists and objects of plain values are small; one more level is not.
      {R"({"c": [{"type": "Canvas", "fields": {"order": 2}}]})",
       "{\n \"c\": [\n  {\"type\": \"Canvas\", \"fields\": {\"order\": 2}}\n ]\n}\n"},
      {R"({"c": [{"type": "Rect", "fields": {"pivot": [0.5, 0.5]}}]})",
       "{\n \"c\": [\n  {\n   \"type\": \"Rect\",\n   \"fields\": {\"pivot\": [0.5, 0.5]}\n  }\n ]\n}\n"},
      {R"({"o": [{"name": "A", "children": [{"name": "B", "position": [0, 1, 2]}]}]})",
       "{\n \"o\": [\n  {\n   \"name\": \"A\",\n   \"children\": [\n    {\"name\": \"B\", \"position\": [0, 1, 2]}\n   ]\n  }\n ]\n}\n"},
      {longDocument.c_str(), longWritten.c_str()},
      {R"({"e": [], "m": {}, "t": "\u00e9"})", "{\n \"e\": [],\n \"m\": {},\n \"t\": \"\\u00e9\"\n}\n"},
  };
  bbtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    // With -c, sys.argv[0] is "-c" itself, so the scripts folder is argv[1] and the document
    // argv[2].
    bbtest::RunResult r = Python({"-c",
                                  "import json, sys; sys.path.insert(0, sys.argv[1]); "
                                  "from content.scene import dumps; sys.stdout.write(dumps(json.loads(sys.argv[2])))",
                                  (kRoot / "scripts").string(), c.document},
                                 dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Compared to the last byte: sys.stdout.write adds no newline, so the final one must come from
    // dumps.
    EXPECT_EQ(r.out, c.written);
  }
}

}  // namespace
