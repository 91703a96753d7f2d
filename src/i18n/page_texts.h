#pragma once
// Texts of the browser page around the game (shown by the page itself, not by a scene).

#include "i18n/language.h"

namespace tav::pagetext {

// Over the game while a phone's tab is turned sideways: the portrait screen would be too small.
inline constexpr Localized kTurnPhone{"Page.turnPhone",
    {"Turn your phone upright to play.", "Turn your phone upright to play.",
     "Gira tu teléfono en vertical para jugar.",
     "Tourne ton téléphone à la verticale pour jouer.",
     "Dreh dein Handy hochkant, um zu spielen.",
     "Vend telefonen på højkant for at spille.",
     "Draai je telefoon rechtop om te spelen.",
     "Obróć telefon pionowo, żeby grać.",
     "Põe o telemóvel na vertical para jogar.",
     "Coloque o celular na vertical para jogar."},
    Same({kUs})};

}  // namespace tav::pagetext
