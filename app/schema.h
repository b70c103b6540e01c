#pragma once
/// The scene file format as a JSON Schema (draft 2020-12): the shape of scene and prefab files
/// as the scene reader takes them, and every registered component type with its fields, each
/// field's kind and default, its registered base and its operations. `bananabrawl --schema`
/// prints it; scripts/make-content checks every file it writes against it.
#include <nlohmann/json.hpp>

namespace bb {

/// The schema of the types registered now (RegisterAllTypes first). The registry keeps no
/// field types, so each field's kind is learnt from what its setter takes: it is tried on a
/// fresh component of the type (on an inactive object, so no hook runs) with one value of each
/// kind, as a scene file would set it. Needs the current engine.
nlohmann::json SceneSchema();

/// `bananabrawl --schema`: registers the types, makes a headless engine with no scenes, writes
/// the schema to standard output. Returns the exit code (1 when the output cannot be written).
int RunSchemaCommand();

}  // namespace bb
