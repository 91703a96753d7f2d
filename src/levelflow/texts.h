/*
 * Holds the wording of the level flow as compile-time constants, each with a key, ten texts in one
 * fixed language order and, where it applies, a Same list. The order runs English, US English,
 * Spanish, French, German, Danish, Dutch, Polish, Portuguese, Brazilian Portuguese; a text in the
 * wrong place would show in the wrong language. Same names the languages whose text equals the
 * first one, so a change to either text means checking that list. Being inline, each constant has
 * one address in the whole program, which suits lists of pointers to Localized.
 */
#pragma once
// The level flow's texts in the ten languages.

#include <vector>

#include "i18n/language.h"

namespace tav::flowtext {

inline constexpr Localized kContinue{"GameUI.continue",
    {"Continue", "Continue", "Continuar", "Continuer", "Weiter", "Fortsæt", "Doorgaan", "Kontynuuj", "Continuar", "Continuar"},
    Same({kUs})};
// Five languages repeat the English "Start", and all five are in the Same list; a new wording for
// one of them has to leave it.
inline constexpr Localized kStart{"GameUI.start",
    {"Start", "Start", "Empezar", "Commencer", "Start", "Start", "Start", "Start", "Começar", "Começar"},
    Same({kUs, kDe, kDa, kNl, kPl})};
// German has "Weiter" here and in kContinue, so a shown label does not tell which of the two texts
// it came from.
inline constexpr Localized kNext{"GameUI.next",
    {"Next", "Next Level", "Siguiente", "Suivant", "Weiter", "Næste", "Volgende", "Dalej", "Seguinte", "Próximo"}};
inline constexpr Localized kRetry{"GameUI.retry",
    {"Retry", "Try again", "Reintentar", "Réessayer", "Nochmal", "Prøv igen", "Opnieuw", "Jeszcze raz", "Repetir", "Tentar de novo"}};
inline constexpr Localized kMenu{"GameUI.menu",
    {"Menu", "Menu", "Menú", "Menu", "Menü", "Menu", "Menu", "Menu", "Menu", "Menu"},
    Same({kUs, kFr, kDa, kNl, kPl, kPt, kPtBr})};
// No Same list: US English, French, German and Danish share "Pause" with one another, but none of
// them equals the first text, "Break".
inline constexpr Localized kBreak{"GameUI.break",
    {"Break", "Pause", "Pausa", "Pause", "Pause", "Pause", "Pauze", "Przerwa", "Pausa", "Pausa"}};
inline constexpr Localized kRedirect{"GameUI.redirect",
    {"You will be redirected in a few moments...", "You will be redirected in a few moments...",
     "Serás redirigido en unos momentos...", "Tu vas être redirigé dans quelques instants...",
     "Du wirst gleich weitergeleitet...", "Du bliver viderestillet om et øjeblik...",
     "Je wordt zo doorgestuurd...", "Za chwilę nastąpi przekierowanie...",
     "Vais ser redirecionado dentro de momentos...", "Você será redirecionado em instantes..."},
    Same({kUs})};
// "pt" and "pt-br" share these three.
inline constexpr Localized kBreakNotPossible{"GameUI.breakNotPossible",
    {"Break not possible.", "Break not possible.", "No se puede hacer una pausa.", "Pause impossible.",
     "Keine Pause möglich.", "Pause er ikke mulig.", "Pauze niet mogelijk.", "Przerwa nie jest możliwa.",
     "Pausa não é possível.", "Pausa não é possível."},
    Same({kUs})};
inline constexpr Localized kNewLevelReached{"GameUI.newLevelReached",
    {"A new level was unlocked!", "A new level has been unlocked!", "¡Se ha desbloqueado un nuevo nivel!",
     "Un nouveau niveau a été débloqué\u00A0!", "Ein neues Level wurde freigeschaltet!", "Et nyt niveau er låst op!",
     "Er is een nieuw level ontgrendeld!", "Odblokowano nowy poziom!", "Foi desbloqueado um novo nível!",
     "Foi desbloqueado um novo nível!"}};
inline constexpr Localized kCompleted{"GameUI.completed",
    {"You have completed the level!", "You have completed the level!", "¡Has completado el nivel!",
     "Tu as terminé le niveau\u00A0!", "Du hast das Level geschafft!", "Du har gennemført niveauet!",
     "Je hebt het level voltooid!", "Ukończyłeś poziom!", "Concluíste o nível!", "Você concluiu o nível!"},
    Same({kUs})};
// First half of a sentence that kNotReached2 closes, with a value between them. The space at the
// end of each text separates the value and must stay.
inline constexpr Localized kNotReached1{"GameUI.notReached1",
    {"You need to achieve a better result than ", "You must achieve a better result than ",
     "¡Hay que conseguir un resultado mejor que el ", "Tu dois obtenir un meilleur résultat que ",
     "Du musst ein besseres Ergebnis als ", "Du skal opnå et bedre resultat end ",
     "Je moet een beter resultaat halen dan ", "Musisz osiągnąć lepszy wynik niż ",
     "Tem de se conseguir um resultado melhor do que ", "Você tem que alcançar um resultado melhor que "}};
// The sentence is split in two because German puts its verb after the value: "Du musst ein
// besseres Ergebnis als " + "0.5" + " erreichen!". The other languages need only the exclamation
// mark, hence the long Same list.
inline constexpr Localized kNotReached2{"GameUI.notReached2",
    {"!", "!", "!", "!", " erreichen!", "!", "!", "!", "!", "!"},
    Same({kUs, kSp, kFr, kDa, kNl, kPl, kPt, kPtBr})};

// The end panel's line for an attempt quicker than every earlier one of its level; "{t}" is by
// how much it is quicker.
inline constexpr Localized kNewBest{"GameUI.newBest",
    {"New best! −{t}", "New best! −{t}", "¡Nuevo récord! −{t}", "Nouveau record\u00A0! −{t}",
     "Neue Bestzeit! −{t}", "Ny rekord! −{t}", "Nieuw record! −{t}", "Nowy rekord! −{t}", "Novo recorde! −{t}",
     "Novo recorde! −{t}"},
    Same({kUs})};

// The finale: the end panel's line when an attempt has made every level done.
inline constexpr Localized kAllLevelsDone{"GameUI.allLevelsDone",
    {"All 26 levels completed!", "All 26 levels completed!", "¡Has completado los 26 niveles!",
     "Les 26 niveaux sont terminés\u00A0!", "Alle 26 Level geschafft!", "Alle 26 niveauer er gennemført!",
     "Alle 26 levels voltooid!", "Ukończono wszystkie 26 poziomów!", "Concluíste os 26 níveis!",
     "Você concluiu os 26 níveis!"},
    Same({kUs})};

}  // namespace tav::flowtext

namespace tav {
const std::vector<const Localized*>& LevelFlowTexts();
}
