/*
 * Holds the title, the explanation and the button label of the install card, each as one constant
 * with ten texts in the language order of the i18n index, and InstallTexts lists the three for
 * code that goes through them all.
 */
#pragma once
// Texts of the settings page's card for installing the game as an app, where the platform
// offers it (a browser that can put the game on the home screen).

#include <vector>

#include "i18n/language.h"

namespace tav::installtext {

inline constexpr Localized kTitle{"InstallCard.title",
    {"Install the game", "Install the game",
     "Instalar el juego",
     "Installer le jeu",
     "Spiel installieren",
     "Installér spillet",
     "Installeer het spel",
     "Zainstaluj grę",
     "Instalar o jogo",
     "Instalar o jogo"},
    Same({kUs})};
inline constexpr Localized kText{"InstallCard.text",
    {"Add Tavrindo to your home screen: it starts full screen and plays offline.",
     "Add Tavrindo to your home screen: it starts full screen and plays offline.",
     "Añade Tavrindo a tu pantalla de inicio: se abre a pantalla completa y funciona sin conexión.",
     "Ajoute Tavrindo à ton écran d'accueil\u00A0: il s'ouvre en plein écran et fonctionne hors ligne.",
     "Leg Tavrindo auf deinen Startbildschirm: Es startet im Vollbild und läuft auch offline.",
     "Føj Tavrindo til din startskærm: Det åbner i fuld skærm og virker uden forbindelse.",
     "Zet Tavrindo op je beginscherm: het opent schermvullend en werkt zonder verbinding.",
     "Dodaj Tavrindo do ekranu głównego: otwiera się na pełnym ekranie i działa bez internetu.",
     "Adiciona o Tavrindo ao ecrã principal: abre em ecrã inteiro e funciona sem ligação.",
     "Adicione o Tavrindo à tela inicial: ele abre em tela cheia e funciona sem conexão."},
    Same({kUs})};
inline constexpr Localized kButton{"InstallCard.button",
    {"Install", "Install", "Instalar", "Installer", "Installieren", "Installér", "Installeren", "Zainstaluj",
     "Instalar", "Instalar"},
    Same({kUs})};

// Returns a reference to a single list shared by all includers, built on the first call.
inline const std::vector<const Localized*>& InstallTexts() {
  // A new constant has to be added here by hand, since nothing at compile time notices one that is
  // left out.
  static const std::vector<const Localized*> all = {&kTitle, &kText, &kButton};
  return all;
}

}  // namespace tav::installtext
