#pragma once
// The notices of the rewarded adverts: none to show when the player asks for one (an offline
// phone), and the level that an advert has just unlocked.

#include <string>
#include <vector>

#include "i18n/language.h"

namespace tav {

inline constexpr Localized kNoAdvertNow{"Adverts.noneNow",
    {"No advert available right now. Try again later.", "No ad available right now. Try again later.",
     "Ahora no hay ningún anuncio disponible. Inténtalo más tarde.",
     "Aucune publicité disponible pour le moment. Réessaie plus tard.",
     "Gerade ist keine Werbung verfügbar. Versuch es später noch einmal.",
     "Ingen reklame tilgængelig lige nu. Prøv igen senere.",
     "Nu geen advertentie beschikbaar. Probeer het later opnieuw.",
     "Teraz nie ma dostępnej reklamy. Spróbuj ponownie później.",
     "Nenhum anúncio disponível de momento. Tenta mais tarde.",
     "Nenhum anúncio disponível agora. Tente de novo mais tarde."}};
// "{n}" is the level's number as the menu shows it.
inline constexpr Localized kLevelUnlockedByAdvert{"Adverts.levelUnlocked",
    {"Level {n} is unlocked. Have fun!", "Level {n} is unlocked. Have fun!",
     "El nivel {n} está desbloqueado. ¡Diviértete!", "Le niveau {n} est débloqué. Amuse-toi bien\u00A0!",
     "Level {n} ist freigeschaltet. Viel Spaß!", "Niveau {n} er låst op. God fornøjelse!",
     "Level {n} is ontgrendeld. Veel plezier!", "Poziom {n} został odblokowany. Miłej zabawy!",
     "O nível {n} está desbloqueado. Diverte-te!", "O nível {n} está desbloqueado. Divirta-se!"},
    Same({kUs})};

// The unlock notice of the level with this number, in language `lang`.
inline std::string LevelUnlockedNotice(int lang, int levelNumber) {
  std::string text(kLevelUnlockedByAdvert[lang]);
  size_t at = text.find("{n}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(levelNumber));
  return text;
}

inline const std::vector<const Localized*>& AdvertNoticeTexts() {
  static const std::vector<const Localized*> all{&kNoAdvertNow, &kLevelUnlockedByAdvert};
  return all;
}

}  // namespace tav
