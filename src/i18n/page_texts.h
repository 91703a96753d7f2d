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

// The page's address named a score service: before anything goes there, the player says yes to
// its host ({host}) or no.
inline constexpr Localized kScoresAsk{"Page.scoresAsk",
    {"This page would send your results to {host} to compare them with other players. Send them there?",
     "This page would send your results to {host} to compare them with other players. Send them there?",
     "Esta página enviaría tus resultados a {host} para compararlos con otros jugadores. ¿Enviarlos allí?",
     "Cette page enverrait tes résultats à {host} pour les comparer à ceux d'autres joueurs. Les y envoyer\u00A0?",
     "Diese Seite würde deine Ergebnisse an {host} senden, um sie mit anderen Spielern zu vergleichen. Dorthin senden?",
     "Denne side ville sende dine resultater til {host} for at sammenligne dem med andre spillere. Send dem dertil?",
     "Deze pagina zou je resultaten naar {host} sturen om ze met andere spelers te vergelijken. Daarheen sturen?",
     "Ta strona wysłałaby twoje wyniki do {host}, aby porównać je z innymi graczami. Wysłać je tam?",
     "Esta página enviaria os teus resultados para {host} para os comparar com os de outros jogadores. Enviá-los para lá?",
     "Esta página enviaria seus resultados para {host} para compará-los com os de outros jogadores. Enviar para lá?"},
    Same({kUs})};
inline constexpr Localized kScoresSend{"Page.scoresSend",
    {"Send", "Send", "Enviar", "Envoyer", "Senden", "Send", "Sturen", "Wyślij", "Enviar", "Enviar"},
    Same({kUs, kDa})};
inline constexpr Localized kScoresKeep{"Page.scoresKeep",
    {"Don't send", "Don't send", "No enviar", "Ne pas envoyer", "Nicht senden", "Send ikke", "Niet sturen",
     "Nie wysyłaj", "Não enviar", "Não enviar"},
    Same({kUs})};

}  // namespace tav::pagetext
