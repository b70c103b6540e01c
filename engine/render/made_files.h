#pragma once
/// Files an artist made (glTF models, PNG textures, OGG/WAV sounds) that a scene names in place
/// of a generated mesh, pattern or clip. They are named relative to the game's data folder
/// (the folder holding scenes/ and prefabs/), read only up to a size, and a file that cannot be
/// used is one error line naming it and why, after which the generated stand-in is shown or
/// played. Each file is read once per process, however many renderers or sources name it, so a
/// broken one is reported once, not per copy.
#include <cstdint>
#include <filesystem>
#include <string>

namespace bb::made {

/// The largest made file read (a model's .bin counts on its own): enough for any model, texture
/// or sound a phone game ships, and refused before a byte is read when larger.
inline constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

/// The data folder of the current engine: the parent of its prefab folder (which sits next to
/// the scenes). Empty when no engine runs or it has no scene folder.
std::filesystem::path DataFolder();

/// Where `relative` (as a scene writes it) lies in the data folder, or an empty path with the
/// reason in `why` when it cannot be a made file: empty, absolute, or climbing out of the folder.
std::filesystem::path Locate(const std::string& relative, std::string* why);

/// The whole file at `relative`, or false with the reason in `why` ("cannot be opened (No such
/// file or directory)", "is 20000000 bytes, more than the limit of ...").
bool Read(const std::string& relative, std::string& bytes, std::string* why);

/// The one error line of a made file that cannot be used: `what` is its kind ("Model"), and the
/// line says what is drawn or played instead.
void Refuse(const char* what, const std::string& relative, const std::string& why, const char* standIn);

}  // namespace bb::made
