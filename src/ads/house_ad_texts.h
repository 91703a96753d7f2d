/*
 * Holds the wording of the house adverts as compile-time constants, each pairing a text key with
 * ten strings. Position is what ties a string to its language: British English, US English,
 * Spanish, French, German, Danish, Dutch, Polish, European Portuguese, Brazilian Portuguese. The
 * language index that a shown advert carries in its HouseAdLook follows this order, so an entry
 * moved or left out would put the wrong language on screen. HouseAdTexts hands texts out as a list
 * of pointers.
 */
#pragma once
// The house adverts' texts in the ten languages: what the game shows of itself when an advert
// plays.

#include <vector>

#include "i18n/language.h"

namespace tav::houseadtext {

inline constexpr Localized kBadge{"HouseAd.badge",
    {"Advert", "Ad", "Anuncio", "Publicité", "Werbung", "Reklame", "Advertentie", "Reklama", "Anúncio", "Anúncio"}};
// A rewarded advert can be closed before its countdown ends, but then gives no reward, so this
// line has to ask for watching to the end. The two English entries differ in wording, so there is
// no Same({kUs}) here.
inline constexpr Localized kRewardHint{"HouseAd.rewardHint",
    {"Watch to the end to earn your reward", "Watch until the end to get your reward",
     "Mira hasta el final para conseguir tu recompensa", "Regarde jusqu'à la fin pour obtenir ta récompense",
     "Schau bis zum Ende, um deine Belohnung zu bekommen", "Se til slutningen for at få din belønning",
     "Kijk tot het einde om je beloning te krijgen", "Obejrzyj do końca, aby otrzymać nagrodę",
     "Vê até ao fim para ganhares a tua recompensa", "Assista até o fim para ganhar sua recompensa"}};
inline constexpr Localized kRewardEarned{"HouseAd.rewardEarned",
    {"Reward earned!", "Reward earned!", "¡Recompensa conseguida!", "Récompense obtenue\u00A0!", "Belohnung erhalten!",
     "Belønning optjent!", "Beloning verdiend!", "Nagroda zdobyta!", "Recompensa ganha!", "Recompensa ganha!"},
    Same({kUs})};

inline constexpr Localized kDailyTitle{"HouseAd.dailyTitle",
    {"Try the daily reaction test", "Try the daily reaction test", "Prueba el test de reacción diario",
     "Essaie le test de réaction quotidien", "Probier den täglichen Reaktionstest", "Prøv den daglige reaktionstest",
     "Probeer de dagelijkse reactietest", "Wypróbuj codzienny test reakcji", "Experimenta o teste de reação diário",
     "Experimente o teste de reação diário"},
    Same({kUs})};
// The three runs and ten hours are spelled out in words, not filled in, so a change to either
// number means editing all ten strings.
inline constexpr Localized kDailyBody{"HouseAd.dailyBody",
    {"Three runs every ten hours. How long can you keep going?",
     "Three runs every ten hours. How long can you keep going?",
     "Tres intentos cada diez horas. ¿Cuánto aguantarás?",
     "Trois essais toutes les dix heures. Combien de temps tiendras-tu\u00A0?",
     "Drei Läufe alle zehn Stunden. Wie lange hältst du durch?",
     "Tre forsøg hver tiende time. Hvor længe kan du holde ud?",
     "Drie pogingen per tien uur. Hoe lang hou jij het vol?",
     "Trzy próby co dziesięć godzin. Jak długo wytrzymasz?",
     "Três tentativas a cada dez horas. Quanto tempo aguentas?",
     "Três tentativas a cada dez horas. Quanto tempo você aguenta?"},
    Same({kUs})};
// {levels} stands where the level count goes and must stay spelled exactly so in each language.
// The nouns around it are plural, which suits a count above one.
inline constexpr Localized kLevelsTitle{"HouseAd.levelsTitle",
    {"Train with {levels} levels", "Train with {levels} levels", "Entrena con {levels} niveles",
     "Entraîne-toi avec {levels} niveaux", "Trainiere mit {levels} Levels", "Træn med {levels} niveauer",
     "Train met {levels} levels", "Trenuj na {levels} poziomach", "Treina com {levels} níveis",
     "Treine com {levels} níveis"},
    Same({kUs})};
inline constexpr Localized kLevelsBody{"HouseAd.levelsBody",
    {"Colours, numbers, sounds and memory: beat every target.",
     "Colors, numbers, sounds and memory: beat every target.",
     "Colores, números, sonidos y memoria: supera cada objetivo.",
     "Couleurs, chiffres, sons et mémoire\u00A0: atteins chaque objectif.",
     "Farben, Zahlen, Töne und Gedächtnis: Knack jedes Ziel.",
     "Farver, tal, lyde og hukommelse: nå hvert mål.", "Kleuren, getallen, geluiden en geheugen: haal elk doel.",
     "Kolory, liczby, dźwięki i pamięć: osiągnij każdy cel.", "Cores, números, sons e memória: supera cada objetivo.",
     "Cores, números, sons e memória: supere cada meta."}};
inline constexpr Localized kBestTitle{"HouseAd.bestTitle",
    {"Beat your best time", "Beat your best time", "Supera tu mejor tiempo", "Bats ton meilleur temps",
     "Schlag deine Bestzeit", "Slå din bedste tid", "Verbeter je beste tijd", "Pobij swój najlepszy czas",
     "Bate o teu melhor tempo", "Supere seu melhor tempo"},
    Same({kUs})};
inline constexpr Localized kBestBody{"HouseAd.bestBody",
    {"Every result is kept, so you can watch yourself get faster.",
     "Every result is kept, so you can watch yourself get faster.",
     "Cada resultado se guarda para que veas cómo mejoras.", "Chaque résultat est gardé\u00A0: regarde-toi progresser.",
     "Jedes Ergebnis wird gespeichert: So siehst du, wie du schneller wirst.",
     "Alle resultater gemmes, så du kan se dig selv blive hurtigere.",
     "Elk resultaat wordt bewaard, zo zie je jezelf sneller worden.",
     "Każdy wynik jest zapisywany, więc widzisz, jak jesteś coraz szybszy.",
     "Cada resultado fica guardado para veres como ficas mais rápido.",
     "Cada resultado fica salvo para você ver como fica mais rápido."},
    Same({kUs})};

}  // namespace tav::houseadtext

namespace tav {
// The list holds pointers, not copies. The constants above are inline with static storage, so each
// has one address across the program and a pointer to it stays valid.
const std::vector<const Localized*>& HouseAdTexts();
}
