/*
 * Holds the wording of the menu scene, its unlock dialog and the history page as compile-time
 * constants, one per phrase. Each pairs a key with ten texts whose place in the list is the
 * language, since readers index with a language number, as StatsPage does with kAttempts[lang]; a
 * swapped entry would show the wrong language. The trailing Same lists the languages whose text
 * equals the English one. Because the constants are inline, every source file sees one object at
 * one address, so code may keep a const Localized* to them.
 */
#pragma once
// The menu's texts in the ten languages (each level's name is beside its scene builder).

#include <array>
#include <vector>

#include "i18n/language.h"
#include "levelflow/catalogue.h"

namespace tav::menutext {

// The unlock dialog; "pt" and "pt-br" share one set.
inline constexpr Localized kLevelUnlockedInfo{"Menu.levelUnlockedInfo",
    {"This level is not yet unlocked.", "This level is not unlocked yet.", "Este nivel aún no está desbloqueado.",
     "Ce niveau n'est pas encore débloqué.", "Dieses Level ist noch nicht freigeschaltet.",
     "Dette niveau er endnu ikke låst op.", "Dit niveau is nog niet vrijgespeeld.",
     "Ten poziom nie został jeszcze odblokowany.", "Este nível ainda não está desbloqueado.",
     "Este nível ainda não está desbloqueado."}};
// British and American wording agree here, hence Same with kUs; kLevelUnlockedInfo above has two
// different English sentences and therefore no Same.
inline constexpr Localized kWatchAd{"Menu.watchAdBtn",
    {"Open with ad", "Open with ad", "Abrir con anuncio", "Ouvrir avec une pub", "Mit Werbung öffnen",
     "Åbn med reklame", "Openen met reclame", "Otwórz z reklamą", "Abrir com anúncio", "Abrir com anúncio"},
    Same({kUs})};
inline constexpr Localized kCancel{"Menu.breakBtn",
    {"Cancel", "Cancel", "Cancelar", "Annuler", "Abbrechen", "Annuller", "Annuleren", "Anuluj", "Cancelar", "Cancelar"},
    Same({kUs})};

// The rest of the menu scene.
inline constexpr Localized kDailyTitle{"Menu.dailyTitle",
    {"Daily reaction test", "Daily reaction test", "Test de reacción diario", "Test de réaction du jour",
     "Täglicher Reaktionstest", "Daglig reaktionstest", "Dagelijkse reactietest", "Codzienny test reakcji",
     "Teste de reação diário", "Teste de reação diário"},
    Same({kUs})};
// The two Portuguese texts differ here (Jogadas and Partidas), so the ninth and tenth entries have
// to be kept apart even though many phrases repeat them.
inline constexpr Localized kRunsLeft{"Menu.runsLeft",
    {"Runs left", "Runs left", "Partidas restantes", "Parties restantes", "Läufe übrig", "Forsøg tilbage",
     "Pogingen over", "Pozostałe próby", "Jogadas restantes", "Partidas restantes"},
    Same({kUs})};
// "Record" is also the French and the Dutch word, so three languages are listed in Same. Spanish
// differs by its accent, and German, Danish and Polish by the k, so they are not.
inline constexpr Localized kBestRun{"Menu.bestRun",
    {"Record", "Record", "Récord", "Record", "Rekord", "Rekord", "Record", "Rekord", "Recorde", "Recorde"},
    Same({kUs, kFr, kNl})};
inline constexpr Localized kPlay{"Menu.play",
    {"Play", "Play", "Jugar", "Jouer", "Spielen", "Spil", "Spelen", "Graj", "Jogar", "Jogar"}, Same({kUs})};
inline constexpr Localized kLevelsHeader{"Menu.levels",
    {"Training levels", "Training levels", "Niveles de entrenamiento", "Niveaux d'entraînement", "Trainingslevel",
     "Træningsniveauer", "Trainingslevels", "Poziomy treningowe", "Níveis de treino", "Níveis de treino"},
    Same({kUs})};
inline constexpr Localized kSettings{"Menu.settings",
    {"Settings", "Settings", "Ajustes", "Réglages", "Einstellungen", "Indstillinger", "Instellingen", "Ustawienia",
     "Definições", "Configurações"},
    Same({kUs})};
inline constexpr Localized kResults{"Menu.results",
    {"Your results", "Your results", "Tus resultados", "Tes résultats", "Deine Ergebnisse", "Dine resultater",
     "Jouw resultaten", "Twoje wyniki", "Os teus resultados", "Seus resultados"},
    Same({kUs})};
inline constexpr Localized kBest{"Menu.best",
    {"Best", "Best", "Mejor", "Meilleur", "Bestwert", "Bedste", "Beste", "Najlepszy", "Melhor", "Melhor"}, Same({kUs})};
inline constexpr Localized kMean{"Menu.mean",
    {"Average", "Average", "Media", "Moyenne", "Schnitt", "Gennemsnit", "Gemiddeld", "Średnia", "Média", "Média"},
    Same({kUs})};
// Holds the bare word, with no colon or placeholder: StatsPage::LoadStats adds ": " and the count
// itself, giving for example "Attempts: 12" behind the level's name.
inline constexpr Localized kAttempts{"Menu.attempts",
    {"Attempts", "Attempts", "Intentos", "Essais", "Versuche", "Forsøg", "Pogingen", "Próby", "Tentativas",
     "Tentativas"},
    Same({kUs})};
inline constexpr Localized kNoResults{"Menu.noResults",
    {"No results yet", "No results yet", "Aún no hay resultados", "Pas encore de résultats", "Noch keine Ergebnisse",
     "Ingen resultater endnu", "Nog geen resultaten", "Brak wyników", "Ainda sem resultados",
     "Nenhum resultado ainda"},
    Same({kUs})};
inline constexpr Localized kClose{"Menu.close",
    {"Close", "Close", "Cerrar", "Fermer", "Schließen", "Luk", "Sluiten", "Zamknij", "Fechar", "Fechar"}, Same({kUs})};

// The history page's copy control, and what it says once the rows are on the clipboard (as a
// table a spreadsheet takes).
inline constexpr Localized kCopy{"Menu.copy",
    {"Copy", "Copy", "Copiar", "Copier", "Kopieren", "Kopiér", "Kopiëren", "Kopiuj", "Copiar", "Copiar"},
    Same({kUs})};
inline constexpr Localized kHistoryCopied{"Menu.historyCopied",
    {"Results copied", "Results copied", "Resultados copiados", "Résultats copiés", "Ergebnisse kopiert",
     "Resultater kopieret", "Resultaten gekopieerd", "Wyniki skopiowane", "Resultados copiados",
     "Resultados copiados"},
    Same({kUs})};
// Also shown by StatsPage::CopyRounds when reading the round log fails, so the wording has to fit
// both the history and the rounds.
inline constexpr Localized kHistoryCopyFailed{"Menu.historyCopyFailed",
    {"The results could not be copied.", "The results could not be copied.",
     "No se pudieron copiar los resultados.", "Impossible de copier les résultats.",
     "Die Ergebnisse ließen sich nicht kopieren.", "Resultaterne kunne ikke kopieres.",
     "De resultaten konden niet worden gekopieerd.", "Nie udało się skopiować wyników.",
     "Não foi possível copiar os resultados.", "Não foi possível copiar os resultados."},
    Same({kUs})};


}  // namespace tav::menutext

namespace tav {
// Hands out a reference to a list of pointers, not copies of the texts; the texts are not the
// caller's to delete.
const std::vector<const Localized*>& MenuTexts();
}  // namespace tav
