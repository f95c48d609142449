#include "platform/ide/read_ahead.h"

#include <gtest/gtest.h>

#include "platform/ide/test_util.h"

namespace ide {
namespace {

// What a worker read is what the caller would have read itself: the same
// bytes, stamp and message, for a file, a long one, a missing one and a
// folder, taken in any order and from any number of lists.
TEST(ReadAheadTest, GivesWhatAReadOfItsOwnGives) {
  testing::TempDir dir;
  dir.Write("a.bas", "Attribute VB_Name = \"a\"\r\n");
  dir.Write("long.frm", std::string(10000, 'x'));
  dir.Write("empty.cls", "");
  dir.Write("Sub/b.bas", "b");
  std::vector<std::string> paths;
  for (const char* name : {"a.bas", "long.frm", "gone.bas", "Sub", "empty.cls", "Sub/b.bas"})
    paths.push_back((dir.path() / name).string());
  std::shared_ptr<os::FileSystem> files = os::PosixFileSystem();
  ReadAhead read_ahead(files, 3);
  for (int round = 0; round < 20; ++round) {
    ReadAhead::Reads<FileHead> reads = read_ahead.Start(paths, 4096);
    // Every other round from the end, so that the caller also reads what no worker began.
    for (size_t k = 0; k < paths.size(); ++k) {
      size_t i = round % 2 == 0 ? k : paths.size() - 1 - k;
      SCOPED_TRACE(paths[i] + " in round " + std::to_string(round));
      FileHead own;
      own.status = files->ReadFileHead(paths[i], 4096, own.bytes, own.whole, own.stamp);
      FileHead ahead = reads.Take(i);
      EXPECT_EQ(ahead.status.ok(), own.status.ok());
      EXPECT_EQ(ahead.status.not_found(), own.status.not_found());
      EXPECT_EQ(ahead.status.message(), own.status.message());
      EXPECT_EQ(ahead.bytes, own.bytes);
      EXPECT_EQ(ahead.whole, own.whole);
      EXPECT_EQ(ahead.stamp, own.stamp);
    }
  }
}

// Lists let go before they are taken, and the workers going with reads
// still under way, leave nothing waiting.
TEST(ReadAheadTest, ListsLetGoStopTheirReads) {
  testing::TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 200; ++i) {
    std::string name = "f" + std::to_string(i) + ".bas";
    dir.Write(name, name);
    paths.push_back((dir.path() / name).string());
  }
  auto read_ahead = std::make_unique<ReadAhead>(os::PosixFileSystem(), 2);
  for (int round = 0; round < 10; ++round) {
    ReadAhead::Reads<FileHead> reads = read_ahead->Start(paths, 4096);
    EXPECT_EQ(reads.Take(static_cast<size_t>(round)).bytes, "f" + std::to_string(round) + ".bas");
  }
  ReadAhead::Reads<FileHead> unfinished = read_ahead->Start(paths, 4096);
  read_ahead.reset();
  EXPECT_EQ(unfinished.Take(199).bytes, "f199.bas");
}

}  // namespace
}  // namespace ide
