// Audio sources and haptics as a headless run sees them: what is recorded, and when.
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/clips.h"
#include "support/engine_fixture.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/prefs.h"

namespace bb::test {
namespace {

// Fixture for tests that build audio sources and compare what the run recorded. MakeSource returns
// a source that is fully set up before it is enabled, and Media hands out the sound and haptic
// records. Each Media call empties the recorder, so an assertion sees only what happened since the
// call before it, and a bare Media() serves to throw away records a test doesn't care about.
class AudioTest : public EngineTest {
 protected:
  AudioSource* MakeSource(const std::string& name, const std::string& clip, bool loop = false,
                          bool playOnAwake = false, bool active = true) {
    engine();
    // Created inactive: a play-on-awake source starts when it is enabled, so clip, loop and
    // playOnAwake must hold their final values before SetActive(true) below. With active false the
    // source stays off for the caller.
    GameObject* o = GameObject::Create(name, nullptr, false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = loop;
    s->playOnAwake = playOnAwake;
    if (active) o->SetActive(true);
    return s;
  }
  /// The sound and haptic records since the last call.
  std::vector<nlohmann::json> Media() {
    std::vector<nlohmann::json> out;
    // Draining removes the records of other kinds as well, so all of them are passed on to
    // records_ and none is lost to the rest of the fixture.
    for (auto& r : Recorder::Drain()) {
      std::string kind = r.value("kind", "");
      // Copied before the move in the next statement, which leaves r without its contents.
      if (kind == "sound" || kind == "haptic") out.push_back(r);
      records_.push_back(std::move(r));
    }
    return out;
  }
};

using J = nlohmann::json;

// A stop is a sound record with an extra "stop" key, while a play has no such key. Whole lists are
// compared, so order, an extra record or an extra key would fail the test.
TEST_F(AudioTest, PlaysAndStopsAreRecordedWithTheObjectsName) {
  AudioSource* punch = MakeSource("PunchSound", "punch");
  AudioSource* music = MakeSource("ArenaMusic", "arena music", true);
  punch->Play();
  music->Play();
  music->Stop();
  EXPECT_EQ(Media(), (std::vector<J>{{{"kind", "sound"}, {"source", "PunchSound"}},
                                     {{"kind", "sound"}, {"source", "ArenaMusic"}},
                                     {{"kind", "sound"}, {"source", "ArenaMusic"}, {"stop", true}}}));
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndLoopDecideWhatPlaysAndForHowLong) {
  struct Case {
    const char* clip;
    bool loop, playOnAwake;
    bool recordedOnEnable, playingAfterTwoSeconds;
  } cases[] = {
      {"punch", false, true, true, false},       // a one-shot ends with its clip
      {"menu music", true, true, true, true},    // a loop plays until stopped
      {"munch", false, false, false, false},     // nothing until Play
      {"Arena_Music", true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    AudioSource* s = MakeSource("Src", c.clip, c.loop, c.playOnAwake);
    // Enabling inside MakeSource already made the record: no frame has run yet.
    EXPECT_EQ(Media().size(), c.recordedOnEnable ? 1u : 0u);
    EXPECT_EQ(s->isPlaying(), c.recordedOnEnable);
    // 120 frames of 1/60 s are two seconds, longer than the punch clip, so only the looping source
    // is still playing.
    Frames(120);
    EXPECT_EQ(s->isPlaying(), c.playingAfterTwoSeconds);
    GameObject::Destroy(&s->gameObject());
    // The destroyed source gets a frame to go away, and the drain after it keeps its records out
    // of the next case's count.
    Frames(1);
    Media();
  }
}

// Unlike Stop(), disabling ends the sound without a stop record. Both changes show at once, with
// no frame between SetActive and the checks.
TEST_F(AudioTest, DisablingStopsSilentlyAndReenablingWithPlayOnAwakePlaysAgain) {
  AudioSource* music = MakeSource("Music", "menu music", true, true);
  Media();
  music->gameObject().SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(Media().empty());
  music->gameObject().SetActive(true);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(Media().size(), 1u);
}

TEST_F(AudioTest, UnknownClipsAndInactiveSourcesAreOneErrorAndPlayNothing) {
  AudioSource* bad = MakeSource("Bad", "trumpet");
  bad->Play();
  EXPECT_FALSE(bad->isPlaying());
  // The message has to name the object, the clip asked for and a clip that does exist, so that a
  // misspelt name can be corrected from the log.
  EXPECT_TRUE(HasError({"Bad", "trumpet", "punch"})) << ErrorText();
  AudioSource* off = MakeSource("Off", "punch", false, false, false);
  off->Play();
  EXPECT_FALSE(off->isPlaying());
  EXPECT_TRUE(HasError({"Off", "inactive"})) << ErrorText();
  EXPECT_TRUE(Media().empty());
}

TEST_F(AudioTest, TimeScaleZeroDoesNotHoldOneShotsBackAndPauseDoes) {
  AudioSource* s = MakeSource("Src", "victory");
  s->Play();
  engine().SetTimeScale(0);
  Frames(90);  // 1.5 s of real time, more than the clip
  EXPECT_FALSE(s->isPlaying());
  // The time scale is still 0 for this second play, so what holds the clip for the next 120 frames
  // is the app pause alone. Once that is lifted, another two seconds are enough to end it.
  s->Play();
  engine().SetAppPaused(true);
  Frames(120);
  EXPECT_TRUE(s->isPlaying());
  engine().SetAppPaused(false);
  Frames(120);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, HeadlessRunsAreSilentAndEveryClipIsMadeFinite) {
  EXPECT_FALSE(audio::AudioSystem::Of(engine()).audible());
  EXPECT_EQ(Audio::ClipNames(), (Strings{"punch", "munch", "victory", "arena music", "menu music"}));
  for (const auto& clip : audio::Clips()) {
    SCOPED_TRACE(clip.name);
    auto pcm = audio::Synthesize(clip, 8000);
    // Two values per sampling instant. The cast cuts to whole instants before doubling, so the
    // size stays even: 0.25 s at 8000 gives 2000 instants and 4000 values.
    ASSERT_EQ(pcm.size(), static_cast<std::size_t>(clip.seconds * 8000) * 2);
    int loudest = 0;
    for (auto v : pcm) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_GT(loudest, 3000);  // audible
    EXPECT_EQ(pcm.front(), 0);  // faded in: no click at the start or at a loop's seam
  }
}

// Reads the state through the type registry and starts the clip through CallOperation, so the
// names used as strings here must stay in step with the registered ones. isPlaying turns true
// without a frame in between.
TEST_F(AudioTest, RegisteredFieldsReadAndWriteByName) {
  AudioSource* s = MakeSource("Src", "punch");
  const TypeInfo* info = TypeRegistry::Global().Find("AudioSource");
  ASSERT_NE(info, nullptr);
  for (const char* f : {"clip", "volume", "loop", "playOnAwake", "mute", "isPlaying"})
    EXPECT_NE(info->FindField(f), nullptr) << f;
  EXPECT_EQ(info->FindField("isPlaying")->get(*s), Value(false));
  EXPECT_TRUE(CallOperation(*s, "Play"));
  EXPECT_EQ(info->FindField("isPlaying")->get(*s), Value(true));
}

// Only Pop asks the preference. With Vibration at 0 its record is missing, while the explicit
// pattern is still recorded, under the name "nope".
TEST_F(AudioTest, PopFollowsTheVibrationPreferenceAndPatternsAreRecorded) {
  engine();
  struct Case {
    int vibration;
    std::vector<J> expected;
  } cases[] = {
      {1, {{{"kind", "haptic"}, {"pattern", "pop"}}, {{"kind", "haptic"}, {"pattern", "nope"}}}},
      {0, {{{"kind", "haptic"}, {"pattern", "nope"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vibration);
    Prefs::SetInt("Vibration", c.vibration);
    Haptics::Pop();
    Haptics::Pattern({0, 100, 50, 100});
    EXPECT_EQ(Media(), c.expected);
  }
  // Removes the value left by the last case, which was 0, so that the next Pop meets a missing key
  // and not a stored one.
  Prefs::DeleteKey("Vibration");
  Haptics::Pop();  // never set: vibration is on
  EXPECT_EQ(Media().size(), 1u);
}

TEST_F(AudioTest, BadPatternsAreOneErrorAndNothingRecorded) {
  engine();
  // An empty list, a negative entry and an entry of 20000 are each refused. The count after the
  // loop is exact: one error for each pattern.
  for (const std::vector<int>& bad : {std::vector<int>{}, {100, -5}, {20000}}) {
    Haptics::Pattern(bad);
    EXPECT_TRUE(Media().empty());
  }
  EXPECT_EQ(Errors().size(), 3u) << ErrorText();
}

}  // namespace
}  // namespace bb::test

namespace bb::test {
namespace {

// A run of blows plays the punch in a few takes, higher and lower in turn; other sounds (the
// music above all) are played as written.
TEST(ClipTakesTest, ThePunchComesInTakesOfDifferentPitchesAndMusicInOne) {
  const audio::ClipRecipe* punch = audio::FindClip("punch");
  ASSERT_NE(punch, nullptr);
  ASSERT_GT(audio::TakesOf(*punch), 1);
  std::vector<double> pitches;
  for (int take = 0; take < audio::TakesOf(*punch); ++take) pitches.push_back(audio::TakePitch(*punch, take));
  EXPECT_EQ(pitches.front(), 1.0);
  // Only neighbouring takes must differ, since those are heard one after the other; a pitch may
  // come back later in the run.
  for (std::size_t i = 1; i < pitches.size(); ++i) {
    EXPECT_NE(pitches[i], pitches[i - 1]) << "take " << i;
    EXPECT_GT(pitches[i], 0.8);
    EXPECT_LT(pitches[i], 1.25);
  }
  for (const char* name : {"arena music", "menu music", "victory"}) {
    const audio::ClipRecipe* clip = audio::FindClip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(audio::TakesOf(*clip), 1) << name;
    // Take 1 is past the end for a clip with a single take, and still gives the unchanged pitch.
    EXPECT_EQ(audio::TakePitch(*clip, 1), 1.0) << name;
  }
}

TEST(ClipTakesTest, AHigherTakeIsShorterAndABadPitchPlaysAsWritten) {
  const audio::ClipRecipe& punch = *audio::FindClip("punch");
  struct Case {
    double pitch, seconds;
  } cases[] = {{1.0, punch.seconds}, {1.25, punch.seconds / 1.25}, {0.8, punch.seconds / 0.8},
               {0.0, punch.seconds}, {-2.0, punch.seconds}, {NAN, punch.seconds}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    auto pcm = audio::Synthesize(punch, 8000, c.pitch);
    EXPECT_EQ(pcm.size(), static_cast<std::size_t>(c.seconds * 8000) * 2);
  }
  // Index 400 is instant 200, or 25 ms in. A difference there shows that the pitch changes the
  // wave itself and not just where it is cut off.
  EXPECT_NE(audio::Synthesize(punch, 8000, 1.1)[400], audio::Synthesize(punch, 8000)[400]);
}

}  // namespace
}  // namespace bb::test
