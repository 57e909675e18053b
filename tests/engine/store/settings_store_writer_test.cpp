// Tests of the store's writer thread: what the frame loop hands over while the writer is still
// committing, batches kept whole when hand-overs merge, what an ending session still commits, and
// commits the disk refuses before one it takes.
// The writer is held inside a commit by a gate on its debug lines (store_fixture.h), so "while it
// is busy" is a state the test makes, not a race it hopes to win.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/settings_store.h"
#include "store_fixture.h"

namespace engine {
namespace {

using storetest::FileSizeLimit;
using storetest::ReadDisk;
using storetest::TempDir;
using storetest::WriterGate;
using storetest::WritesFail;
using Rows = std::map<std::string, std::string>;

// One game moment's saves: every key of the batch gets the same number, so a commit holding
// part of a batch shows as keys that disagree.
void SaveBatch(SettingsStore& store, const std::vector<std::string>& keys, int value) {
  for (const std::string& key : keys) store.SetInt(key, value);
  store.Flush();
}

TEST(SettingsStoreWriter, FlushesWhileTheWriterCommitsReachTheDiskInOrderAndTheLastValueWins) {
  TempDir dir;
  WriterGate gate;
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.str()));
  gate.Close();
  SaveBatch(store, {"a", "b"}, 1);
  gate.WaitUntilParked();
  // The first commit is open and stopped short of COMMIT: nothing of it may be on disk yet.
  EXPECT_EQ(ReadDisk(dir.db()), Rows{});
  for (int value = 2; value <= 40; ++value) {
    SaveBatch(store, {"a", "b"}, value);
    store.SetText("note", "save " + std::to_string(value));
    store.Flush();
  }
  EXPECT_EQ(store.GetInt("a", 0), 40) << "reads see the newest value at once";
  gate.Open();
  EXPECT_TRUE(store.WaitForWrites());

  EXPECT_EQ(ReadDisk(dir.db()), (Rows{{"a", "40"}, {"b", "40"}, {"note", "save 40"}}));
  // Everything flushed while the writer was busy is taken together after the first commit.
  const std::vector<std::string> expected = {" a=1 b=1", " a=40 b=40 note=save 40"};
  EXPECT_EQ(gate.Committed(), expected);
}

TEST(SettingsStoreWriter, UnflushedWritesStayOffTheDiskUntilTheirFlush) {
  TempDir dir;
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.str()));
  store.SetInt("coins", 1);
  store.SetText("gone", "x");
  store.Flush();
  store.SetInt("coins", 2);
  store.DeleteKey("gone");
  store.SetInt("new", 3);
  EXPECT_TRUE(store.WaitForWrites());
  EXPECT_EQ(ReadDisk(dir.db()), (Rows{{"coins", "1"}, {"gone", "x"}}))
      << "the writer wrote values of a batch that was not handed over";
  store.Flush();
  EXPECT_TRUE(store.WaitForWrites());
  EXPECT_EQ(ReadDisk(dir.db()), (Rows{{"coins", "2"}, {"new", "3"}}));
}

// Saves back to back while another connection keeps reading the file: every snapshot it gets, and
// every commit the writer lists, must hold whole batches only, and the batches in order.
TEST(SettingsStoreWriter, BatchesStayWholeWhenHandOversMerge) {
  TempDir dir;
  WriterGate gate;
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.str()));
  const std::vector<std::string> keys = {"SaveCoin", "SaveCoinmh", "SaveScore", "SaveScoremh"};
  constexpr int kBatches = 400;

  std::atomic<bool> done{false};
  std::atomic<int> snapshots{0}, torn{0}, backwards{0};
  std::string tornText;
  std::thread reader([&] {
    int last = 0;
    while (!done.load()) {
      const Rows rows = ReadDisk(dir.db());
      if (rows.empty()) continue;
      ++snapshots;
      const std::string first = rows.begin()->second;
      for (const auto& [key, value] : rows) torn += value != first ? 1 : 0;
      if (torn.load() > 0 && tornText.empty()) {
        for (const auto& [key, value] : rows) tornText += " " + key + "=" + value;
      }
      const int now = std::stoi(first);
      backwards += now < last ? 1 : 0;
      last = now;
    }
  });
  for (int value = 1; value <= kBatches; ++value) {
    // Every fiftieth batch finds the writer parked, so the ones after it pile up and merge.
    if (value % 50 == 0) gate.Close();
    SaveBatch(store, keys, value);
    if (value % 50 == 10) gate.Open();
    // Now and then the reader is given time to look, so it sees commits of every stretch.
    if (value % 50 == 25) {
      const int seen = snapshots.load();
      while (snapshots.load() < seen + 2) std::this_thread::yield();
    }
  }
  gate.Open();
  EXPECT_TRUE(store.WaitForWrites());
  done = true;
  reader.join();

  EXPECT_GT(snapshots.load(), 0);
  EXPECT_EQ(torn.load(), 0) << "a reader saw part of a batch:" << tornText;
  EXPECT_EQ(backwards.load(), 0) << "a later commit held an older batch";
  const std::vector<std::string> commits = gate.Committed();
  EXPECT_LT(commits.size(), static_cast<size_t>(kBatches)) << "no hand-overs merged: the test "
                                                              "did not test merging";
  int last = 0;
  for (const std::string& commit : commits) {
    SCOPED_TRACE(commit);
    const size_t equals = commit.find('=');
    ASSERT_NE(equals, std::string::npos);
    const std::string value = commit.substr(equals + 1, commit.find(' ', equals) - equals - 1);
    std::string whole;
    for (const std::string& key : keys) whole += " " + key + "=" + value;
    EXPECT_EQ(commit, whole);
    EXPECT_GT(std::stoi(value), last);
    last = std::stoi(value);
  }
  EXPECT_EQ(last, kBatches);
  EXPECT_EQ(ReadDisk(dir.db()).at("SaveScore"), std::to_string(kBatches));
}

// The session ends with a commit in progress, hand-overs queued behind it and writes never
// flushed: all of them reach the disk, and the writer is joined (the test would hang otherwise).
TEST(SettingsStoreWriter, EndingTheSessionWhileTheWriterIsBusyCommitsEverything) {
  struct Ending {
    const char* fault;
    std::function<void(std::unique_ptr<SettingsStore>&)> end;
  };
  const Ending endings[] = {
      {"Close lost what was queued or unflushed", [](std::unique_ptr<SettingsStore>& s) { s->Close(); }},
      {"the destructor lost what was queued or unflushed", [](std::unique_ptr<SettingsStore>& s) { s.reset(); }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.fault);
    TempDir dir;
    WriterGate gate;
    auto store = std::make_unique<SettingsStore>();
    ASSERT_TRUE(store->Open(dir.str()));
    gate.Close();
    store->SetInt("first", 1);
    store->Flush();
    gate.WaitUntilParked();
    store->SetInt("queued", 2);
    store->DeleteKey("first");
    store->Flush();
    store->SetText("unflushed", "3");
    // Opens the gate once the ending is (most likely) waiting on the parked writer; the checks
    // hold however the two threads meet.
    std::thread opener([&gate] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      gate.Open();
    });
    ending.end(store);
    opener.join();

    EXPECT_EQ(ReadDisk(dir.db()), (Rows{{"queued", "2"}, {"unflushed", "3"}}));
    SettingsStore reopened;
    ASSERT_TRUE(reopened.Open(dir.str()));
    EXPECT_FALSE(reopened.HasKey("first"));
    EXPECT_EQ(reopened.GetInt("queued", 0), 2);
    EXPECT_EQ(reopened.GetText("unflushed"), "3");
  }
}

TEST(SettingsStoreWriter, RefusedCommitsThenAGoodOneLoseNothing) {
  TempDir dir;
  SettingsStore store;
  ASSERT_TRUE(store.Open(dir.str()));
  store.SetInt("kept", 1);
  store.SetText("gone", "x");
  store.Flush();
  ASSERT_TRUE(store.WaitForWrites());
  {
    FileSizeLimit limit;
    if (!limit.active() || !WritesFail(dir.path() / "probe")) {
      GTEST_SKIP() << "a file-size limit does not stop writes here";
    }
    store.SetInt("kept", 2);
    store.DeleteKey("gone");
    EXPECT_TRUE(store.Flush()) << "no commit had been refused yet";
    EXPECT_FALSE(store.WaitForWrites());
    EXPECT_FALSE(store.SetText("during", std::string(64 * 1024, 'd')))
        << "after a refused commit the store says it is not saving";
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.WaitForWrites()) << "the second refused batch";
  }
  EXPECT_EQ(ReadDisk(dir.db()), (Rows{{"gone", "x"}, {"kept", "1"}})) << "a refused commit left part of itself on disk";
  store.SetText("after", "a");
  store.Flush();
  EXPECT_TRUE(store.WaitForWrites());
  EXPECT_TRUE(store.SetInt("later", 5)) << "saving again once a commit has gone through";
  store.Close();

  const Rows disk = ReadDisk(dir.db());
  EXPECT_EQ(disk.count("gone"), 0u) << "a refused deletion was not written again";
  EXPECT_EQ(disk.at("kept"), "2");
  EXPECT_EQ(disk.at("during").size(), 64u * 1024);
  EXPECT_EQ(disk.at("after"), "a");
  EXPECT_EQ(disk.at("later"), "5");
}

}  // namespace
}  // namespace engine
