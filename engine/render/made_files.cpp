/*
 * Resolves the names scenes give to made files, reads those files and reports the ones that cannot
 * be used. Reading goes through the same path checks as locating, so a name refused there is never
 * opened. Failures come back as a reason worded to follow the file's name, which the caller passes
 * on for the error line.
 */
#include "engine/render/made_files.h"

#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/scenes/scene_manager.h"
#include "platform/log.h"

namespace bb::made {

std::filesystem::path DataFolder() {
  SceneManager* scenes = SceneManager::Of(Engine::Current());
  if (!scenes || scenes->prefabsDir().empty()) return {};
  return scenes->prefabsDir().parent_path();
}

std::filesystem::path Locate(const std::string& relative, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return std::filesystem::path();
  };
  if (relative.empty()) return refuse("no file named");
  const std::filesystem::path given(relative);
  if (given.is_absolute()) return refuse("is not a path inside the game's data folder (it must be relative to it)");
  // A scene names files of its own game, never others on the machine.
  const std::filesystem::path tidy = given.lexically_normal();
  // Normalising folds inner steps away, so looking at the first part is enough: "a/../../b"
  // becomes "../b" and is refused, while "a/../b" becomes "b" and passes.
  if (tidy.empty() || *tidy.begin() == "..") return refuse("climbs out of the game's data folder");
  const std::filesystem::path folder = DataFolder();
  if (folder.empty()) return refuse("there is no data folder to find it in");
  return folder / tidy;
}

bool Read(const std::string& relative, std::string& bytes, std::string* why) {
  const std::filesystem::path file = Locate(relative, why);
  if (file.empty()) return false;
  try {
    bytes = ReadRegularFile(file, kMaxFileBytes);
  } catch (const FileReadError& e) {
    if (why) *why = e.what();
    return false;
  }
  // An empty file counts as a failure, so callers that get true have at least one byte.
  if (bytes.empty()) {
    if (why) *why = "is empty";
    return false;
  }
  return true;
}

void Refuse(const char* what, const std::string& relative, const std::string& why, const char* standIn) {
  Log::Error(std::string(what) + " file '" + relative + "' " + why + "; the generated " + standIn + " is used instead");
}

}  // namespace bb::made
