// The frame loop's side of a save must not touch the heap once the store knows the key and the
// value fits the room of the one before it: a write, its Flush, and a deletion. This program
// counts every operator new (bench/alloc_counter.h replaces them for the whole test program); the
// writer thread allocates nothing in steady state either, so the count is the calling thread's.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "bench/alloc_counter.h"
#include "engine/store/settings_store.h"
#include "store_fixture.h"

namespace engine {
namespace {

using storetest::TempDir;

struct SaveCase {
  const char* name;
  std::function<void(SettingsStore&, int round)> save;  // one game moment's saves, then Flush
};

// Values no longer than the first round's, as a running game's coin counts and their copies are.
std::string Digits(int round) { return std::to_string(100000 + round); }

TEST(SettingsStoreAllocations, SteadyStateSavesDoNotAllocateOnTheCallingThread) {
  // Built before counting: the strings a game's save code keeps in its own buffers.
  std::string plain, copy;
  plain.reserve(64);
  copy.reserve(64);
  const SaveCase cases[] = {
      {"a value and its enciphered copy",
       [&](SettingsStore& s, int round) {
         plain.assign(Digits(round % 10));
         copy.assign(plain).append("mh");
         s.SetText("SaveCoin", plain);
         s.SetText("SaveCoinmh", copy);
         s.Flush();
       }},
      {"an integer",
       [](SettingsStore& s, int round) {
         s.SetInt("SaveTotalUseGame", round);
         s.Flush();
       }},
      {"a key deleted and saved again",
       [](SettingsStore& s, int round) {
         s.DeleteKey("SaveKey");
         s.Flush();
         s.SetInt("SaveKey", round);
         s.Flush();
       }},
      {"a text replaced by a shorter one",
       [&](SettingsStore& s, int round) {
         plain.assign(static_cast<size_t>(40 - round % 30), 'v');
         s.SetText("SaveBoard", plain);
         s.Flush();
       }},
  };
  for (const bool onDisk : {true, false}) {
    for (const SaveCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (onDisk ? ", on disk" : ", in memory"));
      TempDir dir;
      SettingsStore store;
      if (onDisk) {
        ASSERT_TRUE(store.Open(dir.str()));
      } else {
        store.OpenInMemory();
      }
      for (int round = 0; round < 10; ++round) c.save(store, round);
      ASSERT_TRUE(store.WaitForWrites());
      bench::AllocMeter allocs;
      for (int round = 10; round < 60; ++round) {
        allocs.Start();
        c.save(store, round);
        allocs.Stop();
        // Saves in a game are seconds apart: each finds the writer idle.
        store.WaitForWrites();
      }
      EXPECT_EQ(allocs.Count(), 0u);
      EXPECT_TRUE(store.WaitForWrites());
    }
  }
}

// A fresh install has none of the keys a run saves: the game prepares each as it loads it, and
// the first save of a run then costs the frame loop nothing. A prepared key stays absent until
// written, on disk too. (Last in this program: from here on only the calling thread is counted.)
TEST(SettingsStoreAllocations, APreparedKeysFirstSaveDoesNotAllocateAndAnUnwrittenOneStaysAbsent) {
  TempDir dir;
  {
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.str()));
    for (const char* key : {"SaveKey", "SaveKeymh", "SaveUnused"}) store.Prepare(key);
    EXPECT_FALSE(store.HasKey("SaveKey"));
    EXPECT_EQ(store.GetText("SaveKey"), "");
    EXPECT_EQ(store.GetInt("SaveKey", -1), -1);

    bench::CountOnlyThisThread();
    bench::AllocMeter allocs;
    allocs.Start();
    store.SetText("SaveKey", "31");
    store.SetText("SaveKeymh", "a cipher text of thirty chars.");
    store.Flush();
    allocs.Stop();
    EXPECT_EQ(allocs.Count(), 0u) << "the first save of a prepared key";
    EXPECT_TRUE(store.WaitForWrites());
  }
  SettingsStore reopened;
  ASSERT_TRUE(reopened.Open(dir.str()));
  EXPECT_EQ(reopened.GetText("SaveKey"), "31");
  EXPECT_EQ(reopened.GetText("SaveKeymh"), "a cipher text of thirty chars.");
  EXPECT_FALSE(reopened.HasKey("SaveUnused"));
}

}  // namespace
}  // namespace engine
