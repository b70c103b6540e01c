// The window's shape: the first window fits the screen it opens on, the interface keeps to a
// portrait area in a window of any shape, and fullscreen is remembered across launches.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/window/window_fit.h"
#include "engine/window/window_memory.h"

namespace bb {
namespace {

// Checks the sums that shape the window and the small file that remembers fullscreen.
// FitWindowSize shrinks the requested size to the room left inside the borders, and PortraitArea
// then places the interface within whatever size the window has. WindowMemory writes and reads the
// fullscreen choice, reporting trouble as text, with an empty string for success. The file tests
// share a folder path that is cleared before and after each one.
TEST(WindowFit, TheFirstWindowFitsTheUsableScreen) {
  struct Case {
    const char* screen;
    WindowSize usable;
    WindowBorders borders;
    WindowSize expected;
  };
  const WindowSize asked{540, 960};
  // The room is the usable area less the borders; the window keeps 9:16, never grows, and drops
  // fractions. On the laptop with a panel the height left is 773 - 30 = 743, and 743 * 9 / 16 =
  // 417.9 becomes 417.
  const Case cases[] = {
      {"a tall screen takes the window as asked", {720, 1280}, {}, {540, 960}},
      {"full HD, with a title bar", {1920, 1050}, {30, 0, 0, 0}, {540, 960}},
      {"exactly the room", {540, 960}, {}, {540, 960}},
      {"a laptop's 1280 x 800", {1280, 800}, {}, {450, 800}},
      {"a laptop with a panel and a title bar", {1280, 773}, {29, 1, 1, 1}, {417, 743}},
      {"square", {800, 800}, {}, {450, 800}},
      {"narrower than the window", {400, 2000}, {}, {400, 711}},
      {"borders larger than the screen", {100, 100}, {200, 0, 0, 0}, {1, 1}},
      {"usable area unknown", {0, 0}, {}, {540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    WindowSize got = FitWindowSize(asked, c.usable, c.borders);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    // A zero usable area means unknown, not a limit, so there is nothing to hold the result
    // against.
    if (c.usable.width > 0) {
      // The size never goes below 1 x 1, so with oversized borders the total may pass the screen:
      // 1 + 200 = 201 is allowed on a height of 100.
      EXPECT_LE(got.width + c.borders.left + c.borders.right, std::max(1 + c.borders.left + c.borders.right, c.usable.width));
      EXPECT_LE(got.height + c.borders.top + c.borders.bottom, std::max(1 + c.borders.top + c.borders.bottom, c.usable.height));
    }
  }
}

TEST(WindowFit, TheInterfaceKeepsToAPortraitArea) {
  struct Case {
    const char* window;
    Vec2 size;
    WindowArea expected;
  };
  // The area takes the full height and at most 9/16 of it in width, centred: 1080 * 9 / 16 =
  // 607.5, leaving (1920 - 607.5) / 2 = 656.25 on each side, and the origin lands on whole pixel
  // 656. At 451 x 800 the exact width would be 450, but the one spare pixel makes no strip.
  const Case cases[] = {
      {"9:16 is the whole window", {540, 960}, {{0, 0}, {540, 960}}},
      {"a taller phone is the whole window too", {720, 1560}, {{0, 0}, {720, 1560}}},
      {"full HD landscape: a strip in the middle", {1920, 1080}, {{656, 0}, {607.5f, 1080}}},
      {"square", {800, 800}, {{175, 0}, {450, 800}}},
      {"a rounding wider than 9:16 is still the whole window", {451, 800}, {{0, 0}, {451, 800}}},
      {"no size yet", {0, 0}, {{0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    WindowArea got = PortraitArea(c.size);
    EXPECT_FLOAT_EQ(got.origin.x, c.expected.origin.x);
    EXPECT_FLOAT_EQ(got.origin.y, c.expected.origin.y);
    EXPECT_FLOAT_EQ(got.size.x, c.expected.size.x);
    EXPECT_FLOAT_EQ(got.size.y, c.expected.size.y);
  }
}

class WindowMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. It is
    // only removed here, not created, so a first write has to make it.
    dir_ = std::filesystem::temp_directory_path() / ("bb_window_memory_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path file() const { return dir_ / WindowMemory::kFileName; }
  void WriteRaw(const std::string& text) {
    std::filesystem::create_directories(dir_);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(file()) << text;
  }
  std::filesystem::path dir_;
};

TEST_F(WindowMemoryTest, FullscreenIsWrittenAndReadBack) {
  std::string error;
  EXPECT_FALSE(WindowMemory::ReadFullscreen(file(), &error)) << "no file yet: windowed";
  EXPECT_EQ(error, "");
  for (bool fullscreen : {true, false, true}) {
    SCOPED_TRACE(fullscreen);
    EXPECT_EQ(WindowMemory::WriteFullscreen(file(), fullscreen), "");
    EXPECT_EQ(WindowMemory::ReadFullscreen(file(), &error), fullscreen);
    EXPECT_EQ(error, "");
  }
  // The folder is made for it, and the file is the owner's alone.
  struct stat st {};
  ASSERT_EQ(stat(file().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(WindowMemoryTest, ABrokenFileIsOneErrorAndWindowed) {
  // An empty file counts as broken, while a missing one does not. Extra text after a valid value
  // is refused too.
  const std::string broken[] = {"", "fullscreen yes\n", "fullscreen 1 and more", std::string(500, 'x')};
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    WriteRaw(text);
    std::string error;
    EXPECT_FALSE(WindowMemory::ReadFullscreen(file(), &error));
    EXPECT_NE(error, "");
    // One of the texts ends in a newline, which must not be carried into the message.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_NE(error.find("windowed"), std::string::npos) << error;
  }
}

TEST_F(WindowMemoryTest, AFifoInItsPlaceIsNeitherReadNorWrittenThrough) {
  std::filesystem::create_directories(dir_);
  // No other process has the pipe open, so a plain blocking open for reading or writing would wait
  // here forever.
  ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(WindowMemory::ReadFullscreen(file(), &error));  // returns, never blocks
  EXPECT_NE(error.find("FIFO"), std::string::npos) << error;
  EXPECT_NE(WindowMemory::WriteFullscreen(file(), true), "");
}

}  // namespace
}  // namespace bb
