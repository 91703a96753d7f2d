/*
 * Supplies the wording for a panel that saves the player's records to a file and reads them back:
 * its labels, the notices for each outcome, and lines on whether this browser tab saves and
 * whether the browser keeps what is stored. Each constant carries ten texts in the order of the
 * language index, the two English ones first and the two Portuguese ones last, so a text is picked
 * by indexing with the language number. Same names the languages that repeat the first text. The
 * constants are defined here, while the list of them is only declared here and built in the source
 * file.
 */
#pragma once
// The texts of the records panel, where a platform that keeps the records in a browser lets the
// player keep a copy as a file and bring one back, in the ten languages.

#include <vector>

#include "i18n/language.h"

namespace tav::recordstext {

// The ten languages differ in what they call the records: most say "data" ("Mis datos", "Meine
// Daten"), and the other labels and notices of a language use the same word. A change of the term
// here should be carried through the rest of the entries.
inline constexpr Localized kTitle{"RecordsPanel.title",
    {"My records", "My records", "Mis datos", "Mes données", "Meine Daten", "Mine data", "Mijn gegevens",
     "Moje dane", "Os meus dados", "Meus dados"},
    Same({kUs})};
// The German text is written as two literals with no comma between them, which the compiler joins
// into one, so the entry still has ten texts. A comma after the first half would make it eleven
// and move Danish and all that follow one place on. The space before the closing quote of the
// first half is needed, or the words would run together as "einezurück".
inline constexpr Localized kInfo{"RecordsPanel.info",
    {"Your progress and results stay in this browser. Keep a copy as a file, or bring one back.",
     "Your progress and results stay in this browser. Keep a copy as a file, or bring one back.",
     "Tu progreso y tus resultados se quedan en este navegador. Guarda una copia en un archivo o recupera una.",
     "Ta progression et tes résultats restent dans ce navigateur. Garde une copie dans un fichier ou reprends-en une.",
     "Dein Fortschritt und deine Ergebnisse bleiben in diesem Browser. Sichere eine Kopie als Datei oder hole eine "
     "zurück.",
     "Dine fremskridt og resultater bliver i denne browser. Gem en kopi som fil, eller hent en tilbage.",
     "Je voortgang en resultaten blijven in deze browser. Bewaar een kopie als bestand of zet er een terug.",
     "Twoje postępy i wyniki zostają w tej przeglądarce. Zachowaj kopię w pliku albo przywróć ją.",
     "O teu progresso e os teus resultados ficam neste navegador. Guarda uma cópia num ficheiro ou recupera uma.",
     "Seu progresso e seus resultados ficam neste navegador. Guarde uma cópia em um arquivo ou recupere uma."},
    Same({kUs})};
// Label for making the copy, whose success notice is kDownloaded. That notice spells out the file
// name in all ten texts, so a new name for the saved file has to be changed there ten times.
inline constexpr Localized kDownload{"RecordsPanel.download",
    {"Download my records", "Download my records", "Descargar mis datos", "Télécharger mes données",
     "Daten herunterladen", "Hent mine data", "Mijn gegevens downloaden", "Pobierz moje dane",
     "Transferir os meus dados", "Baixar meus dados"},
    Same({kUs})};
// Label for bringing a copy back. The attempt can end in kRestored or in one of the refusals
// kTooLarge, kForeign and kDamaged, each with its own reason.
inline constexpr Localized kUpload{"RecordsPanel.upload",
    {"Restore from a file", "Restore from a file", "Restaurar de un archivo", "Restaurer depuis un fichier",
     "Aus Datei wiederherstellen", "Gendan fra en fil", "Herstellen uit een bestand", "Przywróć z pliku",
     "Restaurar de um ficheiro", "Restaurar de um arquivo"},
    Same({kUs})};
// Both Portuguese texts are "Fechar" but are not named in Same, which lists only languages that
// match the first text, "Close".
inline constexpr Localized kClose{"RecordsPanel.close",
    {"Close", "Close", "Cerrar", "Fermer", "Schließen", "Luk", "Sluiten", "Zamknij", "Fechar", "Fechar"},
    Same({kUs})};
// The notices after a download or an upload.
inline constexpr Localized kDownloaded{"RecordsPanel.downloaded",
    {"Saved as tavrindo-records.zip", "Saved as tavrindo-records.zip", "Guardado como tavrindo-records.zip",
     "Enregistré sous tavrindo-records.zip", "Gespeichert als tavrindo-records.zip", "Gemt som tavrindo-records.zip",
     "Opgeslagen als tavrindo-records.zip", "Zapisano jako tavrindo-records.zip", "Guardado como tavrindo-records.zip",
     "Salvo como tavrindo-records.zip"},
    Same({kUs})};
// The one notice that says the stored records have been replaced, so it belongs after the new ones
// are in place and not when the file has merely been read.
inline constexpr Localized kRestored{"RecordsPanel.restored",
    {"Records restored", "Records restored", "Datos restaurados", "Données restaurées", "Daten wiederhergestellt",
     "Data gendannet", "Gegevens hersteld", "Dane przywrócone", "Dados restaurados", "Dados restaurados"},
    Same({kUs})};
inline constexpr Localized kTooLarge{"RecordsPanel.tooLarge",
    {"That file is too large: nothing was replaced.", "That file is too large: nothing was replaced.",
     "Ese archivo es demasiado grande: no se ha sustituido nada.",
     "Ce fichier est trop volumineux\u00A0: rien n'a été remplacé.",
     "Die Datei ist zu groß: Es wurde nichts ersetzt.", "Filen er for stor: Intet blev erstattet.",
     "Dat bestand is te groot: er is niets vervangen.", "Ten plik jest za duży: niczego nie zastąpiono.",
     "Esse ficheiro é demasiado grande: nada foi substituído.", "Esse arquivo é grande demais: nada foi substituído."},
    Same({kUs})};
// For a file that is something else altogether, such as a picture chosen by mistake. It is kept
// apart from kDamaged so that the player knows to look for another file and does not think the
// copy is lost.
inline constexpr Localized kForeign{"RecordsPanel.foreign",
    {"That is not a file of Tavrindo records: nothing was replaced.",
     "That is not a file of Tavrindo records: nothing was replaced.",
     "Ese archivo no contiene datos de Tavrindo: no se ha sustituido nada.",
     "Ce fichier ne contient pas de données Tavrindo\u00A0: rien n'a été remplacé.",
     "Die Datei enthält keine Tavrindo-Daten: Es wurde nichts ersetzt.",
     "Filen indeholder ikke Tavrindo-data: Intet blev erstattet.",
     "Dat bestand bevat geen Tavrindo-gegevens: er is niets vervangen.",
     "Ten plik nie zawiera danych Tavrindo: niczego nie zastąpiono.",
     "Esse ficheiro não contém dados do Tavrindo: nada foi substituído.",
     "Esse arquivo não contém dados do Tavrindo: nada foi substituído."},
    Same({kUs})};
// For a file that is broken, as opposed to one that never held records. Like the two refusals
// before it, it tells the player that the present records are still there.
inline constexpr Localized kDamaged{"RecordsPanel.damaged",
    {"That file is damaged: nothing was replaced.", "That file is damaged: nothing was replaced.",
     "Ese archivo está dañado: no se ha sustituido nada.", "Ce fichier est endommagé\u00A0: rien n'a été remplacé.",
     "Die Datei ist beschädigt: Es wurde nichts ersetzt.", "Filen er beskadiget: Intet blev erstattet.",
     "Dat bestand is beschadigd: er is niets vervangen.", "Ten plik jest uszkodzony: niczego nie zastąpiono.",
     "Esse ficheiro está danificado: nada foi substituído.", "Esse arquivo está danificado: nada foi substituído."},
    Same({kUs})};
// Speaks of the storing itself and, unlike the three refusals above, does not say that nothing was
// replaced. It therefore suits a failure at the writing step, where that promise might not hold.
inline constexpr Localized kFailed{"RecordsPanel.failed",
    {"The records could not be stored.", "The records could not be stored.", "No se han podido guardar los datos.",
     "Les données n'ont pas pu être enregistrées.", "Die Daten konnten nicht gespeichert werden.",
     "Dataene kunne ikke gemmes.", "De gegevens konden niet worden opgeslagen.", "Nie udało się zapisać danych.",
     "Não foi possível guardar os dados.", "Não foi possível salvar os dados."},
    Same({kUs})};
// Shown by a second tab of the game, which reads the records and stores nothing.
inline constexpr Localized kNotStored{"RecordsPanel.notStored",
    {"The game is open in another tab: this tab does not save.",
     "The game is open in another tab: this tab does not save.",
     "El juego está abierto en otra pestaña: esta pestaña no guarda nada.",
     "Le jeu est ouvert dans un autre onglet\u00A0: cet onglet n'enregistre rien.",
     "Das Spiel ist in einem anderen Tab geöffnet: Dieser Tab speichert nichts.",
     "Spillet er åbent i en anden fane: Denne fane gemmer intet.",
     "Het spel is open in een ander tabblad: dit tabblad slaat niets op.",
     "Gra jest otwarta w innej karcie: ta karta niczego nie zapisuje.",
     "O jogo está aberto noutro separador: este separador não guarda nada.",
     "O jogo está aberto em outra aba: esta aba não salva nada."},
    Same({kUs})};

// Shown once by that second tab when the first one has closed: it has read the records again
// and saves from now on.
inline constexpr Localized kNowStored{"RecordsPanel.nowStored",
    {"The other tab has closed: this tab saves now.", "The other tab has closed: this tab saves now.",
     "La otra pestaña se ha cerrado: esta pestaña ya guarda.",
     "L'autre onglet est fermé\u00A0: cet onglet enregistre désormais.",
     "Der andere Tab ist geschlossen: Dieser Tab speichert jetzt.",
     "Den anden fane er lukket: Denne fane gemmer nu.",
     "Het andere tabblad is gesloten: dit tabblad slaat nu op.",
     "Druga karta została zamknięta: ta karta teraz zapisuje.",
     "O outro separador foi fechado: este separador já guarda.",
     "A outra aba foi fechada: esta aba agora salva."},
    Same({kUs})};

// Under the dialog's text: whether the browser keeps the records for good, or may clear them.
inline constexpr Localized kKeptForGood{"RecordsPanel.keptForGood",
    {"This browser keeps them for good.", "This browser keeps them for good.",
     "Este navegador los guarda para siempre.",
     "Ce navigateur les garde pour de bon.",
     "Dieser Browser behält sie dauerhaft.",
     "Denne browser gemmer dem for altid.",
     "Deze browser bewaart ze voorgoed.",
     "Ta przeglądarka przechowuje je na stałe.",
     "Este navegador guarda-os para sempre.",
     "Este navegador os guarda para sempre."},
    Same({kUs})};
// The counterpart of kKeptForGood: one or the other fits, depending on whether the browser may
// clear its storage. Both say "them" without naming the records, so they make sense only below the
// text of kInfo. The advice to download a copy points to the button labelled by kDownload.
inline constexpr Localized kMayBeCleared{"RecordsPanel.mayBeCleared",
    {"This browser may clear them when it runs short of space: download a copy to keep them.",
     "This browser may clear them when it runs short of space: download a copy to keep them.",
     "Este navegador puede borrarlos si le falta espacio: descarga una copia para conservarlos.",
     "Ce navigateur peut les effacer s'il manque de place\u00A0: télécharge une copie pour les garder.",
     "Dieser Browser kann sie löschen, wenn der Platz knapp wird: Lade eine Kopie herunter, um sie zu behalten.",
     "Denne browser kan slette dem, når der mangler plads: Download en kopi for at beholde dem.",
     "Deze browser kan ze wissen als de ruimte opraakt: download een kopie om ze te bewaren.",
     "Ta przeglądarka może je usunąć, gdy zabraknie miejsca: pobierz kopię, żeby je zachować.",
     "Este navegador pode apagá-los se ficar sem espaço: descarrega uma cópia para os guardares.",
     "Este navegador pode apagá-los se ficar sem espaço: baixe uma cópia para mantê-los."},
    Same({kUs})};

// Lists every constant above, in the order of declaration. A text added to this header must also
// be entered in the list in the source file, because leaving it out causes no error.
const std::vector<const Localized*>& RecordsTexts();

}  // namespace tav::recordstext
