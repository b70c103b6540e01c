#pragma once
/// The catalog of scene files: each file's build index and name, read from its head only.
///
/// A scene file starts with its head, `"format"`, `"index"` and `"name"`, before its
/// `"objects"`. Scanning a folder reads each file up to the end of its head and no further,
/// so a folder of large level layouts is catalogued for the cost of a few hundred bytes each;
/// a file whose body is broken is still listed, and its load fails with the parse error.
#include <filesystem>
#include <string>
#include <vector>

namespace bb {

/// Where a scene comes from: its build index, name and file.
struct SceneEntry {
  int index = -1;
  std::string name;
  std::filesystem::path file;
};

/// Reads the head of one scene file. Raises std::runtime_error naming the file when the head
/// cannot be read: not JSON up to its end, no whole-number "index" before "objects", a "name"
/// that is not a text, or a "format" this game does not read.
SceneEntry ReadSceneHead(const std::filesystem::path& file);

/// Every `*.json` file of `dir` by file name, as catalog entries. A file whose head cannot be
/// read, or whose build index an earlier file already has, is logged and left out.
std::vector<SceneEntry> ScanSceneFolder(const std::filesystem::path& dir);

}  // namespace bb
