#pragma once
// The menu's texts and the names of the 26 levels, in the ten languages.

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
inline constexpr Localized kRunsLeft{"Menu.runsLeft",
    {"Runs left", "Runs left", "Partidas restantes", "Parties restantes", "Läufe übrig", "Forsøg tilbage",
     "Pogingen over", "Pozostałe próby", "Jogadas restantes", "Partidas restantes"},
    Same({kUs})};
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

// The history page's copy control, and what it says once the rows are on the clipboard as CSV.
inline constexpr Localized kCopy{"Menu.copy",
    {"Copy", "Copy", "Copiar", "Copier", "Kopieren", "Kopiér", "Kopiëren", "Kopiuj", "Copiar", "Copiar"},
    Same({kUs})};
inline constexpr Localized kHistoryCopied{"Menu.historyCopied",
    {"The results are on the clipboard as CSV.", "The results are on the clipboard as CSV.",
     "Los resultados están en el portapapeles como CSV.", "Les résultats sont dans le presse-papiers en CSV.",
     "Die Ergebnisse liegen als CSV in der Zwischenablage.", "Resultaterne ligger i udklipsholderen som CSV.",
     "De resultaten staan als CSV op het klembord.", "Wyniki są w schowku jako CSV.",
     "Os resultados estão na área de transferência em CSV.", "Os resultados estão na área de transferência em CSV."},
    Same({kUs})};
inline constexpr Localized kHistoryCopyFailed{"Menu.historyCopyFailed",
    {"The results could not be copied.", "The results could not be copied.",
     "No se pudieron copiar los resultados.", "Impossible de copier les résultats.",
     "Die Ergebnisse ließen sich nicht kopieren.", "Resultaterne kunne ikke kopieres.",
     "De resultaten konden niet worden gekopieerd.", "Nie udało się skopiować wyników.",
     "Não foi possível copiar os resultados.", "Não foi possível copiar os resultados."},
    Same({kUs})};

// The name of every level, in id order: short, one per language.
inline constexpr std::array<Localized, kLevelAmount> kLevelNames = {{
    {"Level.name.1", {"Count up", "Count up", "Contar", "Compter", "Zählen", "Tæl op", "Tellen", "Liczenie", "Contar",
                      "Contagem"}, Same({kUs})},
    {"Level.name.2", {"Colour change", "Color change", "Cambio de color", "Couleur changeante", "Farbwechsel",
                      "Farveskift", "Kleurwissel", "Zmiana koloru", "Mudança de cor", "Troca de cor"}},
    {"Level.name.3", {"Peripheral vision", "Peripheral vision", "Visión periférica", "Vision périphérique",
                      "Peripheres Sehen", "Perifert syn", "Perifeer zicht", "Widzenie obwodowe", "Visão periférica",
                      "Visão periférica"}, Same({kUs})},
    {"Level.name.4", {"Find the number", "Find the number", "Busca el número", "Trouve le nombre", "Zahlensuche",
                      "Find tallet", "Zoek het getal", "Znajdź liczbę", "Encontra o número", "Encontre o número"},
     Same({kUs})},
    {"Level.name.5", {"Sound reaction", "Sound reaction", "Reacción al sonido", "Réaction au son", "Ton-Reaktion",
                      "Lydreaktion", "Geluidsreactie", "Reakcja na dźwięk", "Reação ao som", "Reação ao som"},
     Same({kUs})},
    {"Level.name.6", {"Red dots", "Red dots", "Puntos rojos", "Points rouges", "Rote Punkte", "Røde prikker",
                      "Rode stippen", "Czerwone kropki", "Pontos vermelhos", "Pontos vermelhos"}, Same({kUs})},
    {"Level.name.7", {"Vibration", "Vibration", "Vibración", "Vibration", "Vibration", "Vibration", "Trilling",
                      "Wibracja", "Vibração", "Vibração"}, Same({kUs, kFr, kDe, kDa})},
    {"Level.name.8", {"Compare sums", "Compare sums", "Comparar sumas", "Compare les sommes", "Summen vergleichen",
                      "Sammenlign summer", "Sommen vergelijken", "Porównaj sumy", "Comparar somas", "Comparar somas"},
     Same({kUs})},
    {"Level.name.9", {"Colour words", "Color words", "Palabras y colores", "Mots et couleurs", "Farbwörter",
                      "Farveord", "Kleurwoorden", "Słowa i kolory", "Palavras e cores", "Palavras e cores"}},
    {"Level.name.10", {"Visual memory", "Visual memory", "Memoria visual", "Mémoire visuelle", "Bildgedächtnis",
                       "Visuel hukommelse", "Visueel geheugen", "Pamięć wzrokowa", "Memória visual", "Memória visual"},
     Same({kUs})},
    {"Level.name.11", {"Turned patterns", "Rotated patterns", "Patrones girados", "Motifs tournés", "Gedrehte Muster",
                       "Drejede mønstre", "Gedraaide patronen", "Obrócone wzory", "Padrões rodados",
                       "Padrões girados"}},
    {"Level.name.12", {"Odd arrows", "Odd arrows", "Flechas distintas", "Flèches intruses", "Falsche Pfeile",
                       "Forkerte pile", "Afwijkende pijlen", "Inne strzałki", "Setas diferentes", "Setas diferentes"},
     Same({kUs})},
    {"Level.name.13", {"Swipe", "Swipe", "Deslizar", "Glisser", "Wischen", "Stryg", "Vegen", "Przesuń", "Deslizar",
                       "Deslize"}, Same({kUs})},
    {"Level.name.14", {"Maths", "Math", "Matemáticas", "Calcul", "Rechnen", "Regning", "Rekenen", "Matematyka",
                       "Matemática", "Matemática"}},
    {"Level.name.15", {"Find the colour", "Find the color", "Busca el color", "Trouve la couleur", "Farbsuche",
                       "Find farven", "Zoek de kleur", "Znajdź kolor", "Encontra a cor", "Encontre a cor"}},
    {"Level.name.16", {"Odd shade", "Odd shade", "Tono distinto", "Nuance différente", "Anderer Farbton",
                       "Anden nuance", "Andere tint", "Inny odcień", "Tom diferente", "Tom diferente"}, Same({kUs})},
    {"Level.name.17", {"Count the dots", "Count the dots", "Cuenta los puntos", "Compte les points", "Punkte zählen",
                       "Tæl prikkerne", "Tel de stippen", "Policz kropki", "Conta os pontos", "Conte os pontos"},
     Same({kUs})},
    {"Level.name.18", {"Fast tap", "Fast tap", "Toque rápido", "Tape vite", "Schnell tippen", "Hurtigt tryk",
                       "Snel tikken", "Szybkie kliknięcie", "Toque rápido", "Toque rápido"}, Same({kUs})},
    {"Level.name.19", {"Remember digits", "Remember digits", "Memoriza cifras", "Retiens les chiffres",
                       "Ziffern merken", "Husk cifrene", "Cijfers onthouden", "Zapamiętaj cyfry", "Memoriza os dígitos",
                       "Memorize os dígitos"}, Same({kUs})},
    {"Level.name.20", {"Highest number", "Highest number", "Número mayor", "Plus grand nombre", "Größte Zahl",
                       "Største tal", "Hoogste getal", "Największa liczba", "Maior número", "Maior número"},
     Same({kUs})},
    {"Level.name.21", {"Stopwatch", "Stopwatch", "Cronómetro", "Chronomètre", "Stoppuhr", "Stopur", "Stopwatch",
                       "Stoper", "Cronómetro", "Cronômetro"}, Same({kUs, kNl})},
    {"Level.name.22", {"Never red", "Never red", "Nunca rojo", "Jamais rouge", "Nie rot", "Aldrig rød", "Nooit rood",
                       "Nigdy czerwone", "Nunca vermelho", "Nunca vermelho"}, Same({kUs})},
    {"Level.name.23", {"Digit sequence", "Digit sequence", "Secuencia de cifras", "Suite de chiffres", "Ziffernfolge",
                       "Cifferrække", "Cijferreeks", "Ciąg cyfr", "Sequência de dígitos", "Sequência de dígitos"},
     Same({kUs})},
    {"Level.name.24", {"Count down", "Count down", "Cuenta atrás", "Compte à rebours", "Rückwärts zählen", "Tæl ned",
                       "Terugtellen", "Odliczanie", "Contar para trás", "Contagem regressiva"}, Same({kUs})},
    {"Level.name.25", {"Turned memory", "Rotated memory", "Memoria girada", "Mémoire tournée", "Gedrehte Karten",
                       "Drejede kort", "Gedraaide kaarten", "Obrócone karty", "Memória rodada", "Memória girada"}},
    {"Level.name.26", {"Find the shape", "Find the shape", "Busca la forma", "Trouve la forme", "Formensuche",
                       "Find formen", "Zoek de vorm", "Znajdź kształt", "Encontra a forma", "Encontre a forma"},
     Same({kUs})},
}};

}  // namespace tav::menutext

namespace tav {
const std::vector<const Localized*>& MenuTexts();
}  // namespace tav
