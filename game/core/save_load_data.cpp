// The enciphered double storage of saved values, and the cipher. Texts are handled byte by
// byte: the alphabet is ASCII, and every byte of a multi-byte character falls outside it.
#include "game/core/save_load_data.h"

#include "engine/store/settings_store.h"

namespace {

constexpr int kAlphabetSize = static_cast<int>(SaveLoadData::banKyTu.size());

// Position of `c` in the alphabet, or -1.
int PositionOf(char c) {
  for (int i = 0; i < kAlphabetSize; ++i) {
    if (SaveLoadData::banKyTu[static_cast<size_t>(i)][0] == c) return i;
  }
  return -1;
}

std::string MarkedKey(std::string_view varName) { return std::string(varName).append("mh"); }

// The buffers SaveData builds the marked key and the cipher text in. Their first room covers
// every value the game saves in a run; a longer one grows them once and they keep that room.
constexpr size_t kSaveRoom = 256;

std::string& SaveBuffer() {
  static std::string buffer = [] {
    std::string b;
    b.reserve(kSaveRoom);
    return b;
  }();
  return buffer;
}

std::string& MarkedKeyBuffer() {
  static std::string buffer = [] {
    std::string b;
    b.reserve(kSaveRoom);
    return b;
  }();
  return buffer;
}

// Walks the key's alphabet positions as ViTriPhanTuKhoa lists them, one text character at a
// time and without the list: the key is repeated or cut to the text's length, a key character
// outside the alphabet is skipped, and once the stretched key is used up every shift is 0.
class KeyWalk {
 public:
  KeyWalk(std::string_view khoa, size_t textLength) : khoa_(khoa), length_(khoa.empty() ? 0 : textLength) {}
  int Next() {
    while (index_ < length_) {
      const int p = PositionOf(khoa_[index_ % khoa_.size()]);
      ++index_;
      if (p >= 0) return p;
    }
    return 0;
  }

 private:
  std::string_view khoa_;
  size_t length_;
  size_t index_ = 0;
};

// Open Batch objects; saves flush only at zero.
int gBatchDepth = 0;

void FlushUnlessBatched() {
  if (gBatchDepth == 0) engine::Settings().Flush();
}

}  // namespace

SaveLoadData::Batch::Batch() { ++gBatchDepth; }

SaveLoadData::Batch::~Batch() {
  if (--gBatchDepth == 0) engine::Settings().Flush();
}

void SaveLoadData::SaveData(std::string_view varName, std::string_view data, bool MaHoa) {
  engine::SettingsStore& store = engine::Settings();
  store.SetText(varName, data);
  if (MaHoa) {
    std::string& key = MarkedKeyBuffer();
    key.assign(varName).append("mh");
    std::string& cipher = SaveBuffer();
    MaHoaVigenereInto(cipher, data, khoaBiMat);
    store.SetText(key, cipher);
  }
  FlushUnlessBatched();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
  engine::SettingsStore& store = engine::Settings();
  // Every value the game saves is loaded first (at start-up): its first save in a run then
  // finds its bookkeeping made, even on a fresh install.
  store.Prepare(varName);
  std::string plain = store.GetText(varName);
  if (!MaHoa) return plain;
  const std::string& marked = MarkedKey(varName);
  store.Prepare(marked);
  const std::string copy = store.GetText(marked);
  if (plain.empty() || copy.empty()) return {};
  if (GiaiMaVigenere(copy, khoaBiMat) != plain) return {};
  return plain;
}

void SaveLoadData::DeleteVar(const std::string& varName) {
  engine::SettingsStore& store = engine::Settings();
  store.DeleteKey(varName);
  store.DeleteKey(MarkedKey(varName));
  FlushUnlessBatched();
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
  const size_t n = chuoi.size();
  std::vector<int> positions(n, 0);
  // An empty key has nothing to repeat; it shifts nothing rather than dividing by zero.
  if (khoa.empty()) return positions;

  std::string extended;
  extended.reserve(n);
  if (khoa.size() >= n) {
    extended.assign(khoa.substr(0, n));
  } else {
    for (size_t i = 0; i < n / khoa.size(); ++i) extended.append(khoa);
    extended.append(khoa.substr(0, n % khoa.size()));
  }

  size_t next = 0;
  for (char c : extended) {
    const int p = PositionOf(c);
    if (p >= 0) positions[next++] = p;
  }
  return positions;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
  std::string result;
  result.reserve(banro.size());
  MaHoaVigenereInto(result, banro, khoa);
  return result;
}

void SaveLoadData::MaHoaVigenereInto(std::string& out, std::string_view banro, std::string_view khoa) {
  out.clear();
  KeyWalk k(khoa, banro.size());
  for (char c : banro) {
    // Every text character takes its key position, kept or dropped.
    const int shift = k.Next();
    const int p = PositionOf(c);
    if (p < 0) continue;
    out.append(banKyTu[static_cast<size_t>((p + shift) % kAlphabetSize)]);
  }
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
  const std::vector<int> k = ViTriPhanTuKhoa(banma, khoa);
  std::string result;
  result.reserve(banma.size());
  for (size_t i = 0; i < banma.size(); ++i) {
    const int c = PositionOf(banma[i]);
    if (c < 0) continue;
    const int shifted = c - k[i] >= 0 ? c - k[i] : kAlphabetSize - k[i] + c;
    result.append(banKyTu[static_cast<size_t>(shifted)]);
  }
  return result;
}
