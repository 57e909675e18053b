// SaveLoadData: the game's wrapper around the engine's settings store. Every value is kept
// twice, in plain text under its key and enciphered under the key + "mh"; a value loads only
// when both copies agree, so a store edited by hand or copied from another device loads as
// empty and each loader falls back to its default.
// Owns the cipher (a Vigenère over a fixed 67-character alphabet) and its key; the store itself
// belongs to the engine. Main thread only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

class SaveLoadData {
 public:
  // The cipher's alphabet; a character's number is its position. The order is part of the
  // stored format: change it and every saved value reads as missing.
  // clang-format off
  static constexpr std::array<std::string_view, 67> banKyTu = {
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
      "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
      "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
      "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
      ";", "-", ".", ",", "/",
  };
  // clang-format on

  // The cipher key. The built-in value is only a stand-in: loading at start-up replaces it
  // with the start of the device identifier, which binds the saved values to this device.
  static constexpr const char* kStartKey = "7kqzvx";
  static inline std::string khoaBiMat = kStartKey;

  // Saves that belong together (a reward's coins and the flag that says it was paid; a run's
  // coins and its best score): while one Batch lives, SaveData and DeleteVar do not flush, and
  // the last Batch to end commits them all at once, so a kill keeps all of them or none. Batches
  // nest. Stack objects only, on the main thread.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  // Stores `data` under `varName` (and enciphered under varName + "mh" when MaHoa), then
  // flushes (at the end of the Batch, inside one). A refused write is reported by the store;
  // the game goes on.
  // Saves come in running frames (a pickup, a revive): the marked key and the cipher text are
  // built in buffers kept from save to save, so a save of a usual size does not allocate.
  static void SaveData(std::string_view varName, std::string_view data, bool MaHoa);
  // The plain value, or, with MaHoa, the plain value only when its enciphered copy deciphers
  // to it; "" means there is no valid value.
  static std::string LoadData(const std::string& varName, bool MaHoa);
  // Removes both copies and flushes (at the end of the Batch, inside one).
  static void DeleteVar(const std::string& varName);

  // Characters outside the alphabet are dropped, so a value holding any (a space, a letter
  // with a diacritic) never survives the round trip and always loads as empty.
  static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
  // The same cipher text written into `out` (its old content replaced, its room kept).
  static void MaHoaVigenereInto(std::string& out, std::string_view banro, std::string_view khoa);
  static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);
  // Alphabet positions of the key stretched or cut to the text's length. A key character
  // outside the alphabet adds no position, so the later ones move up and the tail stays 0.
  static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
};
