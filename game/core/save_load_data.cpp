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

std::string MarkedKey(const std::string& varName) { return varName + "mh"; }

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

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
  engine::SettingsStore& store = engine::Settings();
  store.SetText(varName, data);
  if (MaHoa) store.SetText(MarkedKey(varName), MaHoaVigenere(data, khoaBiMat));
  FlushUnlessBatched();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
  const engine::SettingsStore& store = engine::Settings();
  std::string plain = store.GetText(varName);
  if (!MaHoa) return plain;
  const std::string copy = store.GetText(MarkedKey(varName));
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
  const std::vector<int> k = ViTriPhanTuKhoa(banro, khoa);
  std::string result;
  result.reserve(banro.size());
  for (size_t i = 0; i < banro.size(); ++i) {
    const int p = PositionOf(banro[i]);
    if (p < 0) continue;
    result.append(banKyTu[static_cast<size_t>((p + k[i]) % kAlphabetSize)]);
  }
  return result;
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
