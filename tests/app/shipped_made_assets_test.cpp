// The made assets that ship (scripts/make-assets) as the game loads them: the menu shows the
// banana statue and the wooden sign from their files, and the fighters eat with the made munch,
// with no stand-in and no error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_types.h"
#include "app/settings_file.h"
#include "engine/app/engine_setup.h"
#include "engine/audio/clips.h"
#include "engine/audio/sound_files.h"
#include "engine/core/engine.h"
#include "engine/core/recorder.h"
#include "engine/render/gltf_model.h"
#include "engine/render/image_texture.h"
#include "engine/render/mesh_library.h"
#include "engine/scenes/scene_manager.h"
#include "platform/audio.h"
#include "platform/render.h"

namespace bb {
namespace {

TEST(ShippedMadeAssets, TheMenuShowsTheMadeStatueAndSignAndTheFightersEatWithTheMadeMunch) {
  RegisterAllTypes();
  PublishSceneSettings(GameSettings{});
  Recorder::SetEnabled(true);
  Recorder::Drain();
  auto engine = CreateEngine({std::filesystem::path(BB_ASSETS_DIR) / "scenes", true});
  ASSERT_TRUE(SceneManager::Of(engine.get())->LoadSceneNow(1));
  std::string errors;
  for (auto& r : Recorder::Drain())
    if (r.value("kind", "") == "log" && r.value("level", "") == "error") errors += r.value("text", "") + "\n";
  EXPECT_EQ(errors, "");

  GameObject* statue = GameObject::Find("BananaStatue");
  ASSERT_NE(statue, nullptr);
  const MeshRenderer* r = statue->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(render::ModelFileOf(r->model), "models/banana_statue.gltf");
  EXPECT_EQ(render::DrawnMesh(*r), r->model) << "the made model, not its stand-in";
  const render::MeshEntry* entry = render::MeshOf(r->model);
  ASSERT_NE(entry, nullptr);
  EXPECT_GT(entry->data.vertices.size(), 300u);
  EXPECT_NEAR(entry->centre.y - entry->halfSize.y, 0.0f, 0.01f) << "it stands on its origin";

  GameObject* sign = GameObject::Find("BananaSign");
  ASSERT_NE(sign, nullptr);
  const std::string& file = sign->GetComponent<MeshRenderer>()->material.textureFile;
  EXPECT_EQ(file, "textures/sign_wood.png");
  const int image = render::LoadImage(file);
  ASSERT_GT(image, 0);
  EXPECT_EQ(render::ImageOf(image)->width, 128);

  // The jungle's fighters eat with the made munch.
  ASSERT_TRUE(SceneManager::Of(engine.get())->LoadSceneNow(2));
  for (int i = 0; i < 3; ++i) engine->Frame(1.0 / 60);  // the level places its fighters
  GameObject* eat = GameObject::Find("EatSound");
  ASSERT_NE(eat, nullptr);
  const AudioSource* sound = eat->GetComponent<AudioSource>();
  EXPECT_EQ(sound->clipFile, "sounds/munch.wav");
  EXPECT_EQ(sound->clip, "munch") << "the synthesized clip stands in";
  const audio::SoundFile* made = audio::LoadSound(sound->clipFile);
  ASSERT_NE(made, nullptr);
  EXPECT_NEAR(made->seconds, audio::FindClip("munch")->seconds, 0.01) << "the munch clip, rendered";
  // (A level run without the outside services logs their absence; only made files count here.)
  for (auto& r : Recorder::Drain())
    if (r.value("kind", "") == "log" && r.value("level", "") == "error" &&
        r.value("text", "").find(" file '") != std::string::npos)
      errors += r.value("text", "") + "\n";
  EXPECT_EQ(errors, "");
  engine.reset();
  Recorder::SetEnabled(false);
}

}  // namespace
}  // namespace bb
