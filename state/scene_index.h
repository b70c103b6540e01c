#pragma once
/// The scenes by build index, as the scene files number them (their "index"): the one table the
/// game, the bot, the benchmarks and the tests name them by.
namespace bb {

/// The consent screen and the splash, where every launch starts.
inline constexpr int kFirstScene = 0;
/// The main menu: character picker, level list, settings, the calendar.
inline constexpr int kMenuScene = 1;
/// The jungle arena, whose levels the level list's first tab opens.
inline constexpr int kJungleScene = 2;
/// The tutorial, the first jungle level of a new player.
inline constexpr int kTutorialScene = 3;
/// The city arena.
inline constexpr int kCityScene = 4;

}  // namespace bb
