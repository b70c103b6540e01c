#pragma once
/// The objects of the shipped scenes that code reaches by path: the bot and the tests name them
/// from here, and the content scripts read this file to name and place the objects they write
/// (scripts/content/names.py), so renaming one is one change here.
/// `scripts/make-content` refuses a path that no shipped scene holds.
///
/// Keep to one constant a line, written as those below are: the content scripts read
/// exactly that form.
namespace bb::paths {

// The consent screen and the splash (kFirstScene).
inline constexpr char kConsentScreen[] = "Canvas/Consent/ConsentScreen";
inline constexpr char kConsentAccept[] = "Canvas/Consent/ConsentScreen/Card/OkBtn";
inline constexpr char kSplash[] = "Canvas/Splash";

// The main menu's screens (kMenuScene).
inline constexpr char kMenuCanvas[] = "MenuCanvas";
inline constexpr char kMainScreen[] = "MenuCanvas/MainScreen";
inline constexpr char kPickerScreen[] = "MenuCanvas/PickerScreen";
inline constexpr char kSettingsPanel[] = "MenuCanvas/Settings/SettingsPanel";
inline constexpr char kLevelScreen[] = "MenuCanvas/LevelScreen";
inline constexpr char kLevelScreenBack[] = "MenuCanvas/LevelScreen/BackBtn";
inline constexpr char kMenuLoadingScreen[] = "MenuCanvas/LevelScreen/LoadingScreen";
// The level list's two tabs; a level's button is "JungleLevelN" or "CityLevelN" in Content.
inline constexpr char kJungleList[] = "MenuCanvas/LevelScreen/JungleList";
inline constexpr char kJungleListContent[] = "MenuCanvas/LevelScreen/JungleList/Content";
inline constexpr char kCityList[] = "MenuCanvas/LevelScreen/CityList";
inline constexpr char kCityListContent[] = "MenuCanvas/LevelScreen/CityList/Content";
// The notices a locked level button opens.
inline constexpr char kJungleLocked[] = "MenuCanvas/LevelScreen/lvlLocked";
inline constexpr char kCityLocked[] = "MenuCanvas/LevelScreen/CitylvlLocked";
inline constexpr char kJungleRewardedLocked[] = "MenuCanvas/LevelScreen/JungleRewardedLocked";
inline constexpr char kCityRewardedLocked[] = "MenuCanvas/LevelScreen/CityRewardedLocked";

// The daily reward calendar (kMenuScene).
inline constexpr char kCalendar[] = "DailyRewards/Canvas";
inline constexpr char kCalendarCard[] = "DailyRewards/Canvas/Card";
inline constexpr char kCalendarGrid[] = "DailyRewards/Canvas/Card/Days/Grid";
inline constexpr char kCalendarClaim[] = "DailyRewards/Canvas/Card/ClaimBtn";
inline constexpr char kCalendarClaimDouble[] = "DailyRewards/Canvas/Card/ClaimBtn/ClaimDoubleBtn";
inline constexpr char kCalendarConfirmation[] = "DailyRewards/Canvas/PanelReward";
inline constexpr char kCalendarConfirmationBox[] = "DailyRewards/Canvas/PanelReward/Box";
inline constexpr char kCalendarConfirmationOk[] = "DailyRewards/Canvas/PanelReward/Box/OkBtn";
inline constexpr char kCalendarDebugPanel[] = "DailyRewards/Canvas/DebugPanel";

// Every arena (kJungleScene, kTutorialScene, kCityScene): the controls and the panels.
inline constexpr char kPunchButton[] = "GameplayControls/PunchBtn";
inline constexpr char kUpperPunchButton[] = "GameplayControls/UpperPunchBtn";
inline constexpr char kBunchLabel[] = "CameraTarget/BunchLabel";
inline constexpr char kPausePanel[] = "Panels/PausePanel";
inline constexpr char kFailPanel[] = "Panels/failPanel";
inline constexpr char kRevivePanel[] = "Panels/RevivePanel";
inline constexpr char kReviveNoThanks[] = "Panels/RevivePanel/Card/NoThanksBtn";
inline constexpr char kCompletePanel[] = "Panels/CompletePannel";
inline constexpr char kArenaLoadingScreen[] = "Panels/LoadingScreen";
// Only in the jungle and the tutorial.
inline constexpr char kRateUsPanel[] = "Panels/RateUsPanel";
inline constexpr char kHealthPanel[] = "Panels/HealthPanel";
inline constexpr char kCoinsRewardPanel[] = "Panels/CoinsRewardPanel";
inline constexpr char kDoubleGotPanel[] = "Panels/DoubleGot";
// Only in the city: the panel between a level's two halves.
inline constexpr char kCityLevel2Panel[] = "Panels/Level2panel";
// The jungle's level layouts, "Level1" to "Level20".
inline constexpr char kJungleLevels[] = "Levels";

// The tutorial (kTutorialScene).
inline constexpr char kTutorialRival[] = "Levels/TutorialLevel/TutorialRival";
inline constexpr char kTutorialBackdrop[] = "TutorialBackdrop/BG";
inline constexpr char kJoystickFinger[] = "TutorialHints/JoystickFinger";
inline constexpr char kPunchFinger[] = "TutorialHints/PunchFinger";
inline constexpr char kBananaHint[] = "TutorialHints/BananaText";
inline constexpr char kPunchHint[] = "TutorialHints/PunchText";
inline constexpr char kNextLesson[] = "TutorialHints/NextLessonBtn";
inline constexpr char kTutorialNextScene[] = "TutorialPanels/NextScene";
inline constexpr char kTutorialLoadingScreen[] = "TutorialPanels/LoadingScreen";

}  // namespace bb::paths
