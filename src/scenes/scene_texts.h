/*
 * Holds the words of the frame around a level as compile-time constants, each with a key and its
 * ten texts in the fixed order of the languages.
 */
#pragma once
// Texts of the frame around the levels that the level controller does not set itself.

#include <vector>

#include "i18n/language.h"

namespace tav::scenetext {

// Same names the languages whose word equals the first one: here the American, German and Dutch
// texts are all "Level".
inline constexpr Localized kLevel{"Scene.level",
    {"Level", "Level", "Nivel", "Niveau", "Level", "Niveau", "Level", "Poziom", "Nível", "Nível"},
    Same({kUs, kDe, kNl})};
inline constexpr Localized kTarget{"Scene.target",
    {"Target", "Target", "Objetivo", "Objectif", "Ziel", "Mål", "Doel", "Cel", "Objetivo", "Meta"}, Same({kUs})};
inline constexpr Localized kPaused{"Scene.paused",
    {"Paused", "Paused", "En pausa", "En pause", "Pausiert", "Pause", "Gepauzeerd", "Wstrzymano", "Em pausa", "Pausado"},
    Same({kUs})};
inline constexpr Localized kYourResult{"Scene.yourResult",
    {"Your result", "Your result", "Tu resultado", "Ton résultat", "Dein Ergebnis", "Dit resultat", "Jouw resultaat",
     "Twój wynik", "O teu resultado", "Seu resultado"},
    Same({kUs})};
inline constexpr Localized kRound{"Scene.round",
    {"Round", "Round", "Ronda", "Manche", "Runde", "Runde", "Ronde", "Runda", "Ronda", "Rodada"}, Same({kUs})};

}  // namespace tav::scenetext

namespace tav {
// AllTexts adds these words through this list, so a new constant above has to be in it as well.
const std::vector<const Localized*>& SceneTexts();
}
