// The strings of the localisation table, in language order: English, Russian, French, German,
// Spanish, Portuguese, Arabic, Japanese, Korean, Chinese, Vietnamese.
#include "game/ui/all_languages.h"

#include <utility>

const std::vector<bool> AllLanguages::listSupport(kLanguageCount, true);

const std::vector<std::string> AllLanguages::listLanguage = {
    "English", "Русский", "Français", "Deutsche", "Español", "Português",
    "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt",
};

const std::vector<std::string> AllLanguages::listLangShort = {
    "EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN",
};

const std::vector<std::string> AllLanguages::menuWaitMoment = {
    "Wait a moment...",
    "Подождите немного...",
    "Un instant...",
    "Einen Moment...",
    "Espera un momento...",
    "Aguarde um momento...",
    "انتظر لحظة...",
    "少々お待ちください...",
    "잠시만 기다려 주세요...",
    "请稍候...",
    "Vui lòng chờ một chút...",
};

const std::vector<std::string> AllLanguages::topNoName = {
    "No name",
    "Без имени",
    "Sans nom",
    "Kein Name",
    "Sin nombre",
    "Sem nome",
    "بلا اسم",
    "名前なし",
    "이름 없음",
    "无名",
    "Không tên",
};

const std::vector<std::string> AllLanguages::topLoading = {
    "Loading",
    "Загрузка",
    "Chargement",
    "Wird geladen",
    "Cargando",
    "Carregando",
    "جارٍ التحميل",
    "読み込み中",
    "로딩 중",
    "加载中",
    "Đang tải",
};

std::vector<std::string_view> AllLanguages::IncompleteEntries() {
  const std::pair<std::string_view, size_t> sizes[] = {
      {"listSupport", listSupport.size()},
      {"listLanguage", listLanguage.size()},
      {"listLangShort", listLangShort.size()},
      {"menuWaitMoment", menuWaitMoment.size()},
      {"topNoName", topNoName.size()},
      {"topLoading", topLoading.size()},
  };
  std::vector<std::string_view> incomplete;
  for (const auto& [name, size] : sizes) {
    if (size != kLanguageCount) incomplete.push_back(name);
  }
  return incomplete;
}
