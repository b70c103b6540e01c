// The shared reader of the files the game does not control: only regular files (a link to one
// is fine), only up to the caller's limit, and JSON parsed with its nesting capped.
#include "engine/core/file_read.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/json_limits.h"
#include "support/fifo.h"

namespace bb::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kLimit = 1000;

class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bb-read-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  /// The reason ReadRegularFile gives for refusing `file`, or "" when it reads it; run so that
  /// a reader that waits on a pipe fails the test instead of hanging it.
  std::string Refusal(const fs::path& file, const std::function<void()>& read) {
    std::string reason = "(still waiting)";
    const bool ended = EndsWithoutWaitingOn(dir_ / "pipe", [&] {
      try {
        read();
        reason.clear();
      } catch (const FileReadError& e) {
        reason = e.what();
      }
    });
    EXPECT_TRUE(ended) << file << ": the reader waited on a pipe";
    return reason;
  }

  fs::path dir_;
};

TEST_F(FileReadTest, WhatIsNotARegularFileOrIsTooLargeIsRefusedBeforeItIsRead) {
  ASSERT_TRUE(MakeFifo(dir_ / "pipe"));
  fs::create_directory(dir_ / "folder.json");
  fs::create_symlink(dir_ / "pipe", dir_ / "link-to-pipe.json");
  // Sparse: the size is there without the bytes being written.
  fs::resize_file(Write("huge.json", ""), 50'000'000'000);
  fs::resize_file(Write("one-over.json", ""), kLimit + 1);
  struct Case {
    const char* file;
    const char* says;
  };
  const Case cases[] = {
      {"pipe", "is a named pipe (FIFO), not a regular file"},
      {"link-to-pipe.json", "is a named pipe (FIFO), not a regular file"},
      {"folder.json", "is a folder, not a regular file"},
      {"huge.json", "is 50000000000 bytes, more than the limit of 1000 bytes"},
      {"one-over.json", "is 1001 bytes, more than the limit of 1000 bytes"},
      {"missing.json", "cannot be opened (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = dir_ / c.file;
    EXPECT_EQ(Refusal(file, [&] { ReadRegularFile(file, kLimit); }), c.says);
    EXPECT_EQ(Refusal(file, [&] { RegularFileStream in(file, kLimit); }), c.says) << "the stream checks alike";
  }
  EXPECT_EQ(Refusal("/dev/zero", [] { ReadRegularFile("/dev/zero", kLimit); }), "is a device, not a regular file");
}

TEST_F(FileReadTest, ARegularFileUpToTheLimitIsReadWholeDirectlyOrThroughALink) {
  const std::string exact(kLimit, 'x');
  const fs::path file = Write("scene.json", exact);
  fs::create_symlink(file, dir_ / "link.json");
  fs::create_directory(dir_ / "sub");
  fs::create_symlink("../link.json", dir_ / "sub" / "link-to-link.json");
  for (const fs::path& path : {file, dir_ / "link.json", dir_ / "sub" / "link-to-link.json"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadRegularFile(path, kLimit), exact);
    RegularFileStream in(path, kLimit);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), exact);
  }
  EXPECT_EQ(ReadRegularFile(Write("empty.json", ""), kLimit), "");
  // Past the first block the stream reads on, block by block.
  const std::string large(300'000, 'y');
  RegularFileStream in(Write("large.json", large), large.size());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), large);
}

TEST(NestedJson, NestingPastTheCapIsRefusedWithItsMessageAndTheRestParsesAsUsual) {
  auto nested = [](int levels, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += "1";
    for (int i = 0; i < levels; ++i) text += close;
    return text;
  };
  EXPECT_EQ(ParseJsonNested(nested(8, "[", "]"), 8), nlohmann::json::parse(nested(8, "[", "]")));
  EXPECT_EQ(ParseJsonNested(nested(8, "{\"a\":", "}"), 8), nlohmann::json::parse(nested(8, "{\"a\":", "}")));
  for (const std::string& deep : {nested(9, "[", "]"), nested(9, "{\"a\":", "}"), nested(100000, "[", "]")}) {
    try {
      ParseJsonNested(deep, 8);
      ADD_FAILURE() << "accepted " << deep.substr(0, 40);
    } catch (const NestingError& e) {
      EXPECT_STREQ(e.what(), "nested deeper than 8 levels");
    }
  }
  // The document is built as nlohmann's own parser builds it, from a text or a stream.
  const std::string scene = R"({"index": 2, "objects": [{"name": "A", "position": [1, 2.5, -3]}, {"name": "B",
      "components": [{"type": "T", "fields": {"on": true, "none": null, "big": 18446744073709551615}}]}]})";
  EXPECT_EQ(ParseJsonNested(scene, 8), nlohmann::json::parse(scene));
  std::istringstream stream(scene);
  EXPECT_EQ(ParseJsonNested(stream, 8), nlohmann::json::parse(scene));
  for (const char* bad : {"", "{", "[1,]", "{\"a\": 1} trailing", "[1] [2]"})
    EXPECT_THROW(ParseJsonNested(std::string(bad), 8), nlohmann::json::parse_error) << bad;
}

}  // namespace
}  // namespace bb::test
