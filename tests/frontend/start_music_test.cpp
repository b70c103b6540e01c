// The app's one music player in process: the first one created lives on across scene loads
// and a copy that comes with a later scene (or with the first scene loaded again) removes
// itself, leaving the music playing untouched; PlayMusic never restarts the clip that is on
// the source; a scene's music cue leaves a player the settings switched off silent.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/music_manager.h"
#include "platform/prefs.h"
#include "support/start_fixture.h"

namespace bb::test {
namespace {

using nlohmann::json;

class MusicTest : public FrontendTest {};

TEST_F(MusicTest, ACopyFromALaterSceneRemovesItselfAndTheFirstPlaysOn) {
  json first = doc::MusicPlayer("MusicManager", "menu music");
  first["survive"] = true;
  WriteScene("00_first.json", doc::Scene(0, "", {first}));
  WriteScene("01_menu.json", doc::Scene(1, "", {doc::MusicPlayer("MenuMusic", "arena music")}));
  Boot();
  Open(0);
  MusicManager* player = MusicManager::Instance.get();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->gameObject().survivesSceneLoads());
  player->source()->Play();
  Take();
  for (int scene : {1, 0}) {  // a later scene's copy, then the first scene's own copy again
    SCOPED_TRACE(scene);
    Open(scene);
    EXPECT_EQ(MusicManager::Instance.get(), player);
    int players = 0;
    for (GameObject* o : engine().Objects()) players += o->GetComponent<MusicManager>() != nullptr;
    EXPECT_EQ(players, 1) << "the copy is gone by the end of its first frame";
    EXPECT_EQ(At("MenuMusic"), nullptr);
    EXPECT_TRUE(player->source()->isPlaying());
    EXPECT_EQ(player->source()->clip, "menu music");
    EXPECT_EQ(Sounds(Take()), Strings{}) << "nothing was restarted or stopped";
  }
}

TEST_F(MusicTest, PlayMusicSwitchesToAnotherClipButNeverRestartsTheOneOnTheSource) {
  struct Case {
    const char* what;
    std::optional<int> music;  // stored "Music"; PlayMusic does not read it
    bool playing;
    std::string clip;
    Strings sounds;
    bool playingAfter;
  };
  const Case cases[] = {
      {"the clip that plays", 1, true, "menu music", {}, true},
      {"another clip", 1, true, "arena music", {"MusicManager"}, true},
      {"the clip of a stopped player", 1, false, "menu music", {}, false},
      {"another clip with the music switched off", 0, false, "arena music", {"MusicManager"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearStore();
    Boot();
    if (c.music) Prefs::SetInt("Music", *c.music);
    MusicManager* player = MakeMusicPlayer();
    Frames(1);
    if (c.playing) player->source()->Play();
    Take();
    player->PlayMusic(c.clip);
    EXPECT_EQ(Sounds(Take()), c.sounds);
    EXPECT_EQ(player->source()->clip, c.clip);
    EXPECT_EQ(player->source()->isPlaying(), c.playingAfter);
    ShutDown();
  }
}

TEST_F(MusicTest, ASceneCueLeavesASwitchedOffPlayerSilentWithTheSceneClipReady) {
  struct Case {
    const char* what;
    int music;
    bool playing;
    std::string cue;
    Strings sounds;
    bool playingAfter;
  };
  const Case cases[] = {
      {"switched off", 0, false, "arena music", {}, false},
      {"switched on", 1, false, "arena music", {"MusicManager"}, true},
      {"the clip that plays already", 1, true, "menu music", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boot();
    Prefs::SetInt("Music", c.music);
    MusicManager* player = MakeMusicPlayer();
    Frames(1);
    if (c.playing) player->source()->Play();
    Take();
    Make<MusicCue>("Music")->clip = c.cue;
    Frames(1);
    EXPECT_EQ(Sounds(Take()), c.sounds);
    EXPECT_EQ(player->source()->clip, c.cue);
    EXPECT_EQ(player->source()->isPlaying(), c.playingAfter);
    ShutDown();
  }
}

}  // namespace
}  // namespace bb::test
