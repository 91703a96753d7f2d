#pragma once
// The two notices the game shows when the player's records are not being kept: the first save
// that fails, and a second copy of the game started on records that another copy is using.

#include <vector>

#include "i18n/language.h"

namespace tav {

inline constexpr Localized kRecordsNotSaved{"Records.notSaved",
    {"Your progress could not be saved", "Your progress could not be saved", "No se pudo guardar tu progreso",
     "Impossible d'enregistrer ta progression", "Dein Fortschritt konnte nicht gespeichert werden",
     "Dine fremskridt kunne ikke gemmes", "Je voortgang kon niet worden opgeslagen",
     "Nie udało się zapisać postępów", "Não foi possível guardar o teu progresso",
     "Não foi possível salvar seu progresso"},
    Same({kUs})};
inline constexpr Localized kRecordsInUse{"Records.inUse",
    {"The game is already open: this window does not save", "The game is already open: this window does not save",
     "El juego ya está abierto: esta ventana no guarda nada",
     "Le jeu est déjà ouvert\u00A0: cette fenêtre n'enregistre rien",
     "Das Spiel ist schon geöffnet: Dieses Fenster speichert nichts",
     "Spillet er allerede åbent: Dette vindue gemmer intet", "De game is al geopend: dit venster slaat niets op",
     "Gra jest już otwarta: to okno niczego nie zapisuje", "O jogo já está aberto: esta janela não guarda nada",
     "O jogo já está aberto: esta janela não salva nada"},
    Same({kUs})};

inline const std::vector<const Localized*>& RecordNoticeTexts() {
  static const std::vector<const Localized*> all{&kRecordsNotSaved, &kRecordsInUse};
  return all;
}

}  // namespace tav
