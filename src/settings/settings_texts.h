/*
 * Holds each caption, notice and message of the page as a compile-time constant, and declares a
 * list that gathers pointers to them. SettingsUI turns the stored language code into an index and
 * picks the entry at that index from each constant. CheckLanguage writes captions into labels and
 * keeps the mail and share strings for later, while OpenLink reads its notices at the moment of a
 * tap. The position of an entry therefore decides its language, and the order must be the same in
 * every constant.
 */
#pragma once
// The settings page's texts in the ten languages.

#include <vector>

#include "i18n/language.h"

namespace tav::settingstext {

// The parts are a key, ten texts in language order and, through Same, the languages whose text
// equals the first entry on purpose. With German at index 4, the title reads "Einstellungen". A
// text inserted or dropped in the middle would move every later language by one.
inline constexpr Localized kTitle{"SettingsUI.title",
    {"Settings", "Settings", "Ajustes", "Paramètres", "Einstellungen", "Indstillinger", "Instellingen", "Ustawienia",
     "Definições", "Configurações"},
    Same({kUs})};
// This captions the count, which sits in a label of its own. ChangeRepetitions keeps that count
// within 3 to 20 by ignoring a step that leaves the range, not by clamping it: 18 plus 5 stays 18.
inline constexpr Localized kRepetitions{"SettingsUI.repetitionText",
    {"Repetitions during training", "Repetitions during training", "Repeticiones durante el entrenamiento",
     "Répétitions pendant l'entraînement", "Wiederholungen im Training", "Gentagelser under træningen",
     "Herhalingen tijdens de training", "Powtórzenia podczas treningu", "Repetições durante o treino",
     "Repetições durante o treino"},
    Same({kUs})};
// "Countdown" is the everyday German word too.
inline constexpr Localized kCountdown{"SettingsUI.countdownText",
    {"Countdown", "Countdown", "Cuenta atrás", "Compte à rebours", "Countdown", "Nedtælling", "Aftellen",
     "Odliczanie", "Contagem decrescente", "Contagem regressiva"},
    Same({kUs, kDe})};
// Spanish and both Portuguese entries share "Idioma" yet are not named in Same, because Same
// concerns equality with the first entry, not between translations.
inline constexpr Localized kLanguage{"SettingsUI.languageText",
    {"Language", "Language", "Idioma", "Langue", "Sprache", "Sprog", "Taal", "Język", "Idioma", "Idioma"},
    Same({kUs})};
// The number shown beside this caption is the slider's value rounded down, so 4.7 is both
// displayed and saved as 4.
inline constexpr Localized kAdFrequency{"SettingsUI.adFrequency",
    {"Ad Frequency", "Ad Frequency", "Frecuencia de anuncios", "Fréquence des publicités", "Werbehäufigkeit",
     "Reklamefrekvens", "Advertentiefrequentie", "Częstotliwość reklam", "Frequência de anúncios",
     "Frequência de anúncios"},
    Same({kUs})};
// ShowAdFrequencyValue swaps a word in for 9 alone, so this one stays a fixed caption and the
// other slider values appear as numbers.
inline constexpr Localized kAlways{"SettingsUI.always",
    {"Always", "Always", "Siempre", "Toujours", "Immer", "Altid", "Altijd", "Zawsze", "Sempre", "Sempre"},
    Same({kUs})};
// Besides being a caption, this is what the value label shows at 9. ShowAdFrequencyValue copies it
// from the "never" label, not from here, so CheckLanguage has to run first; otherwise the value
// would keep the former language's word.
inline constexpr Localized kNever{"SettingsUI.never",
    {"Never", "Never", "Nunca", "Jamais", "Nie", "Aldrig", "Nooit", "Nigdy", "Nunca", "Nunca"}, Same({kUs})};
// Each language's text spans several literals that the compiler joins, and a comma ends the
// language. A comma lost between two languages would merge them and shift the rest; one added
// inside a text would split it. Same is absent because the American wording differs from the
// British, with "ads" for "advertising" and "appreciate" for "grateful".
inline constexpr Localized kAdConscience{"SettingsUI.adConscienceText",
    {"I can understand if you want to turn off the advertising. I'm not going to do anything about that - I can't do "
     "anything because you could just turn off the internet. But I've spent a lot of time on this app and I'd be "
     "grateful if you'd at least look at an advert now and then.",
     "I can understand if you want to turn off the ads. I'm not going to do anything about that - I can't do anything "
     "because you could just turn off the internet. But I've spent a lot of time on this app, and I'd appreciate it "
     "if you'd at least watch an ad now and then.",
     "Entiendo que quieras desactivar los anuncios. No voy a hacer nada al respecto - no puedo hacer nada, porque "
     "podrías simplemente desconectar internet. Pero he dedicado mucho tiempo a esta aplicación y te agradecería que "
     "al menos vieras un anuncio de vez en cuando.",
     "Je peux comprendre que tu veuilles désactiver la publicité. Je ne vais rien faire contre cela - je ne peux rien "
     "faire, car tu pourrais simplement couper internet. Mais j'ai passé beaucoup de temps sur cette application et je "
     "te serais reconnaissant de regarder au moins une publicité de temps en temps.",
     "Ich kann verstehen, wenn du die Werbung ausschalten möchtest. Ich werde nichts dagegen unternehmen - ich kann "
     "auch nichts tun, denn du könntest einfach das Internet ausschalten. Aber ich habe viel Zeit in diese App "
     "gesteckt und wäre dir dankbar, wenn du dir wenigstens ab und zu eine Werbung ansiehst.",
     "Jeg kan godt forstå, hvis du vil slå reklamerne fra. Det vil jeg ikke gøre noget ved - jeg kan ikke gøre noget, "
     "for du kunne bare slå internettet fra. Men jeg har brugt meget tid på denne app, og jeg ville være taknemmelig, "
     "hvis du i det mindste så en reklame en gang imellem.",
     "Ik begrijp het als je de advertenties wilt uitzetten. Daar ga ik niets aan doen - ik kan er ook niets aan doen, "
     "want je zou gewoon het internet kunnen uitzetten. Maar ik heb veel tijd in deze app gestoken en ik zou het fijn "
     "vinden als je af en toe toch een advertentie bekijkt.",
     "Rozumiem, że chcesz wyłączyć reklamy. Nie zamierzam nic z tym robić - nie mogę nic zrobić, bo możesz po prostu "
     "wyłączyć internet. Ale poświęciłem tej aplikacji dużo czasu i byłbym wdzięczny, gdybyś choć od czasu do czasu "
     "obejrzał reklamę.",
     "Compreendo que queiras desligar a publicidade. Não vou fazer nada quanto a isso - não posso fazer nada, porque "
     "podias simplesmente desligar a internet. Mas passei muito tempo nesta aplicação e ficaria grato se pelo menos "
     "visses um anúncio de vez em quando.",
     "Eu entendo se você quiser desativar os anúncios. Não vou fazer nada quanto a isso - não posso fazer nada, porque "
     "você poderia simplesmente desligar a internet. Mas passei muito tempo neste aplicativo e ficaria grato se você "
     "pelo menos assistisse a um anúncio de vez em quando."}};
// ChangeAdFrequency saves 9 before it opens the dialog, so closing with CloseAdConscienceModal
// leaves "never" in force with nothing more to write.
inline constexpr Localized kSwitchOffAnyway{"SettingsUI.switchOffAnywayText",
    {"Switch off anyway", "Switch off anyway", "Desactivar de todos modos", "Désactiver quand même",
     "Trotzdem ausschalten", "Slå fra alligevel", "Toch uitzetten", "Wyłącz mimo to", "Desligar na mesma",
     "Desativar mesmo assim"},
    Same({kUs})};
// The dialog's other outcome puts the slider and the saved record back to 8, the highest setting
// at which adverts still come.
inline constexpr Localized kSupportDeveloper{"SettingsUI.supportDeveloperText",
    {"Support developer", "Support developer", "Apoyar al desarrollador", "Soutenir le développeur",
     "Entwickler unterstützen", "Støt udvikleren", "Steun de ontwikkelaar", "Wesprzyj twórcę", "Apoiar o programador",
     "Apoiar o desenvolvedor"},
    Same({kUs})};
inline constexpr Localized kRating{"SettingsUI.rating",
    {"Rate the app!", "Rate the app!", "¡Valora la aplicación!", "Note l'application\u00A0!", "Bewerte die App!",
     "Bedøm appen!", "Beoordeel de app!", "Oceń aplikację!", "Avalia a aplicação!", "Avalie o aplicativo!"},
    Same({kUs})};
// This is the button's caption; what gets sent is kShareSubject and kShareInvitation.
inline constexpr Localized kShare{"SettingsUI.share",
    {"Share the app!", "Share the app!", "¡Comparte la aplicación!", "Partage l'application\u00A0!", "Teile die App!",
     "Del appen!", "Deel de app!", "Udostępnij aplikację!", "Partilha a aplicação!", "Compartilhe o aplicativo!"},
    Same({kUs})};
// The first two entries differ in their last character, "!" against ".", so there is no
// Same({kUs}) here.
inline constexpr Localized kContact{"SettingsUI.contact",
    {"Contact us!", "Contact us.", "¡Contáctanos!", "Contacte-nous\u00A0!", "Kontaktiere uns!", "Kontakt os!",
     "Neem contact op!", "Skontaktuj się z nami!", "Contacta-nos!", "Fale conosco!"}};
// "Contact" is the French and the Dutch word as well.
inline constexpr Localized kEmailSubject{"SettingsUI.emailSubject",
    {"Contact (Tavrindo)", "Contact (Tavrindo)", "Contacto (Tavrindo)", "Contact (Tavrindo)", "Kontakt (Tavrindo)",
     "Kontakt (Tavrindo)", "Contact (Tavrindo)", "Kontakt (Tavrindo)", "Contacto (Tavrindo)", "Contato (Tavrindo)"},
    Same({kUs, kFr, kNl})};
// CheckLanguage copies this into shareSubject, and it goes to the share service as it stands. The
// mail subject, by contrast, is escaped because it becomes part of a link.
inline constexpr Localized kShareSubject{"SettingsUI.shareSubject",
    {"Share Tavrindo", "Share Tavrindo", "Compartir Tavrindo", "Partager Tavrindo", "Tavrindo teilen", "Del Tavrindo",
     "Tavrindo delen", "Udostępnij Tavrindo", "Partilhar Tavrindo", "Compartilhar Tavrindo"},
    Same({kUs})};
// What a desktop says on screen once the share has put the message on its clipboard, or could not.
inline constexpr Localized kShareCopied{"SettingsUI.shareCopied",
    {"Copied to the clipboard", "Copied to the clipboard", "Copiado al portapapeles", "Copié dans le presse-papiers",
     "In die Zwischenablage kopiert", "Kopieret til udklipsholderen", "Gekopieerd naar het klembord",
     "Skopiowano do schowka", "Copiado para a área de transferência", "Copiado para a área de transferência"},
    Same({kUs})};
// CheckLanguage passes this as the second of two notices, after kShareCopied. Swapping them would
// report a failure as a success. Both are handed over again at each language change, since the
// share service is given finished strings and not an index.
inline constexpr Localized kShareCopyFailed{"SettingsUI.shareCopyFailed",
    {"Could not copy to the clipboard", "Could not copy to the clipboard", "No se pudo copiar al portapapeles",
     "Impossible de copier dans le presse-papiers", "Kopieren in die Zwischenablage fehlgeschlagen",
     "Kunne ikke kopiere til udklipsholderen", "Kopiëren naar het klembord is mislukt",
     "Nie udało się skopiować do schowka", "Não foi possível copiar para a área de transferência",
     "Não foi possível copiar para a área de transferência"},
    Same({kUs})};
// What the page says while a link opens, and when the desktop could not open it.
inline constexpr Localized kOpeningStore{"SettingsUI.openingStore",
    {"Opening the store page…", "Opening the store page…", "Abriendo la página de la tienda…",
     "Ouverture de la page de la boutique…", "Die Store-Seite wird geöffnet …", "Åbner butikssiden …",
     "De winkelpagina wordt geopend…", "Otwieranie strony sklepu…", "A abrir a página da loja…",
     "Abrindo a página da loja…"},
    Same({kUs})};
// OpenLink shows this before it asks for the link to be opened, falling back to English if the
// stored language code is unknown. The link carries the escaped subject: "Contact (Tavrindo)"
// becomes "Contact%20(Tavrindo)", as parentheses are not among the escaped characters.
inline constexpr Localized kOpeningMail{"SettingsUI.openingMail",
    {"Opening your mail program…", "Opening your mail program…", "Abriendo tu programa de correo…",
     "Ouverture de ta messagerie…", "Dein E-Mail-Programm wird geöffnet …", "Åbner dit mailprogram …",
     "Je e-mailprogramma wordt geopend…", "Otwieranie programu pocztowego…", "A abrir o programa de e-mail…",
     "Abrindo seu programa de e-mail…"},
    Same({kUs})};
// Appears when the link was not opened, the scene is still the same and the clipboard accepted the
// text. The language index is captured at the tap, so the notice keeps that language even if the
// player picks another before the outcome arrives.
inline constexpr Localized kLinkCopied{"SettingsUI.linkCopied",
    {"The link could not be opened, so it is on the clipboard.",
     "The link could not be opened, so it is on the clipboard.",
     "No se pudo abrir el enlace; está en el portapapeles.",
     "Impossible d'ouvrir le lien\u00a0; il est dans le presse-papiers.",
     "Der Link ließ sich nicht öffnen; er liegt in der Zwischenablage.",
     "Linket kunne ikke åbnes; det ligger i udklipsholderen.",
     "De link kon niet worden geopend; hij staat op het klembord.",
     "Nie udało się otworzyć linku; jest w schowku.",
     "Não foi possível abrir a ligação; está na área de transferência.",
     "Não foi possível abrir o link; ele está na área de transferência."},
    Same({kUs})};
// Takes the place of kLinkCopied when there is no clipboard service or it refuses the text. If the
// scene has changed by then, neither notice appears and nothing is copied.
inline constexpr Localized kLinkFailed{"SettingsUI.linkFailed",
    {"The link could not be opened or copied.", "The link could not be opened or copied.",
     "No se pudo abrir ni copiar el enlace.", "Impossible d'ouvrir ou de copier le lien.",
     "Der Link ließ sich weder öffnen noch kopieren.", "Linket kunne hverken åbnes eller kopieres.",
     "De link kon niet worden geopend of gekopieerd.", "Nie udało się otworzyć ani skopiować linku.",
     "Não foi possível abrir nem copiar a ligação.", "Não foi possível abrir nem copiar o link."},
    Same({kUs})};
// The invitation ends in a colon, a blank and a line break; the store page's address follows.
inline constexpr Localized kShareInvitation{"SettingsUI.shareMessage",
    {"Train your reaction times with this cool app: \n", "Train your reaction times with this cool app: \n",
     "Entrena tus tiempos de reacción con esta genial aplicación: \n",
     "Entraîne tes temps de réaction avec cette application sympa: \n",
     "Trainiere deine Reaktionszeiten mit dieser coolen App: \n", "Træn din reaktionstid med denne smarte app: \n",
     "Train je reactievermogen met deze coole app: \n", "Trenuj swój czas reakcji dzięki tej fajnej aplikacji: \n",
     "Treine os seus tempos de reacção com esta aplicação fixe: \n",
     "Treine seus tempos de reação com este aplicativo legal: \n"},
    Same({kUs})};

}  // namespace tav::settingstext

namespace tav {
// The list is built at the first call, and later calls return the same vector. Its pointers stay
// valid because the constants are inline variables with static storage, one object each across the
// program. It is filled by hand in settings_ui.cpp: a constant added above but not there still
// compiles and is simply absent from the list. Texts that cards add through cardTexts are not part
// of it.
const std::vector<const Localized*>& SettingsTexts();
}
