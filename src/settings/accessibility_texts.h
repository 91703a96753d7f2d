/*
 * Holds the words of the accessibility page as constants, one per label or note, each with a key
 * and ten texts side by side. AccessibilitySettings::Refresh works out one language index and
 * reads every constant with it, so the texts of an entry must stand in the index's order: British
 * English, American English, Spanish, French, German, Danish, Dutch, Polish, European Portuguese,
 * Brazilian Portuguese. A text left out or swapped would put the wrong language on screen for
 * every index after it. The languages named in Same are those whose words equal the entry's first
 * text. AccessibilityTexts gathers the constants for code that walks through them all.
 */
#pragma once
// The texts of the accessibility page and of its card on the settings page.

#include <vector>

#include "i18n/language.h"

namespace tav::accesstext {

// Same compares with the first text only: both Portuguese texts read "Acessibilidade" here, yet
// just kUs is listed, because it alone repeats the British wording.
inline constexpr Localized kTitle{"Access.title",
    {"Accessibility", "Accessibility", "Accesibilidad", "Accessibilité", "Barrierefreiheit", "Tilgængelighed",
     "Toegankelijkheid", "Dostępność", "Acessibilidade", "Acessibilidade"},
    Same({kUs})};
// The card on the settings page: what the page holds, and the button that opens it.
inline constexpr Localized kOpen{"Access.open",
    {"Colours, text size, motion and sound", "Colors, text size, motion and sound",
     "Colores, tamaño del texto, movimiento y sonido", "Couleurs, taille du texte, mouvement et son",
     "Farben, Textgröße, Bewegung und Ton", "Farver, tekststørrelse, bevægelse og lyd",
     "Kleuren, tekstgrootte, beweging en geluid", "Kolory, rozmiar tekstu, ruch i dźwięk",
     "Cores, tamanho do texto, movimento e som", "Cores, tamanho do texto, movimento e som"}};
// Spanish and both Portuguese texts are all "Abrir", which needs no mention in Same since none of
// them equals "Open".
inline constexpr Localized kOpenButton{"Access.openButton",
    {"Open", "Open", "Abrir", "Ouvrir", "Öffnen", "Åbn", "Openen", "Otwórz", "Abrir", "Abrir"}, Same({kUs})};
// Names the switch whose toggling loads the scene again, so this label is written anew by the
// Refresh of the new page.
inline constexpr Localized kLargeText{"Access.largeText",
    {"Larger text", "Larger text", "Texto más grande", "Texte plus grand", "Größerer Text", "Større tekst",
     "Grotere tekst", "Większy tekst", "Texto maior", "Texto maior"},
    Same({kUs})};
// The wording states a fixed amount, a quarter, so a text of size 40 is promised at 50. If the
// scale for large text changes, all ten sentences have to change with it.
inline constexpr Localized kLargeTextNote{"Access.largeTextNote",
    {"Every text a quarter larger; the screens make room for it.",
     "Every text a quarter larger; the screens make room for it.",
     "Todos los textos, una cuarta parte más grandes; las pantallas les hacen sitio.",
     "Tous les textes un quart plus grands ; les écrans leur font de la place.",
     "Alle Texte um ein Viertel größer; die Bildschirme machen ihnen Platz.",
     "Alle tekster en fjerdedel større; skærmene giver dem plads.",
     "Alle teksten een kwart groter; de schermen maken er ruimte voor.",
     "Wszystkie teksty o jedną czwartą większe; ekrany robią im miejsce.",
     "Todos os textos um quarto maiores; os ecrãs dão-lhes espaço.",
     "Todos os textos um quarto maiores; as telas abrem espaço para eles."},
    Same({kUs})};
// There is no Same list here, as with kOpen: "Colour" and "Color" already differ between the two
// English texts, and no other language repeats the first.
inline constexpr Localized kColourAssist{"Access.colourAssist",
    {"Colour assist", "Color assist", "Ayuda con los colores", "Aide aux couleurs", "Farbhilfe", "Farvehjælp",
     "Kleurhulp", "Pomoc z kolorami", "Ajuda com as cores", "Ajuda com as cores"}};
// Names the two kinds of level that the assist changes and what it does in each, so it has to be
// kept in step with them. The switch itself only saves the preference, and a level already running
// is not altered by it.
inline constexpr Localized kColourAssistNote{"Access.colourAssistNote",
    {"A sign beside each colour in the colour words and the colour search; the odd shade differs in lightness too.",
     "A sign beside each color in the color words and the color search; the odd shade differs in lightness too.",
     "Un símbolo junto a cada color en las palabras y la búsqueda de colores; el tono distinto cambia también de claridad.",
     "Un symbole à côté de chaque couleur des mots et de la recherche de couleurs ; la nuance différente change aussi de clarté.",
     "Ein Zeichen neben jeder Farbe bei Farbwörtern und Farbsuche; der abweichende Ton ist auch heller oder dunkler.",
     "Et tegn ved hver farve i farveordene og farvesøgningen; den afvigende nuance er også lysere eller mørkere.",
     "Een teken bij elke kleur in de kleurwoorden en het kleurzoeken; de afwijkende tint verschilt ook in helderheid.",
     "Znak przy każdym kolorze w słowach i szukaniu kolorów; inny odcień różni się też jasnością.",
     "Um símbolo junto a cada cor nas palavras e na procura de cores; o tom diferente muda também de claridade.",
     "Um símbolo ao lado de cada cor nas palavras e na busca de cores; o tom diferente também muda de claridade."}};
// Label of the switch that is saved and also copied to the runtime's services at once, so it takes
// effect without building the scene again.
inline constexpr Localized kReducedMotion{"Access.reducedMotion",
    {"Reduce motion", "Reduce motion", "Reducir movimiento", "Réduire les animations", "Bewegung reduzieren",
     "Reducer bevægelse", "Beweging beperken", "Ogranicz ruch", "Reduzir movimento", "Reduzir movimento"},
    Same({kUs})};
// Promises a replacement and not just a removal: a level's shake turns into a flash of its border.
// A new kind of shake or fade has to honour the setting too, or this note stops being true.
inline constexpr Localized kReducedMotionNote{"Access.reducedMotionNote",
    {"No screen shake and no fade between screens; a level's shake becomes a flash of its border.",
     "No screen shake and no fade between screens; a level's shake becomes a flash of its border.",
     "Sin sacudidas ni fundidos entre pantallas; la sacudida de un nivel pasa a ser un destello de su borde.",
     "Ni secousse ni fondu entre les écrans ; la secousse d'un niveau devient un éclair de son bord.",
     "Kein Wackeln und kein Überblenden; das Wackeln eines Levels wird zum Aufblitzen seines Rands.",
     "Ingen rysten og ingen overtoning mellem skærme; en banes rysten bliver et blink i dens kant.",
     "Geen schudden en geen overgang tussen schermen; het schudden van een level wordt een flits van de rand.",
     "Bez wstrząsów i przejść między ekranami; wstrząs poziomu staje się błyskiem jego ramki.",
     "Sem tremer nem transições entre ecrãs; o tremor de um nível passa a ser um clarão da sua borda.",
     "Sem tremer nem transições entre telas; o tremor de uma fase vira um clarão da sua borda."},
    Same({kUs})};
// Stands apart from the figure for the volume, which Refresh builds from the number and " %" in
// the same form for every language, such as "70 %".
inline constexpr Localized kEffects{"Access.effects",
    {"Sound effects", "Sound effects", "Efectos de sonido", "Effets sonores", "Soundeffekte", "Lydeffekter",
     "Geluidseffecten", "Efekty dźwiękowe", "Efeitos sonoros", "Efeitos sonoros"},
    Same({kUs})};
// Muting flips its own flag and leaves the stored volume alone, so with this switch on the page
// can still show "70 %".
inline constexpr Localized kMute{"Access.mute",
    {"Mute sound effects", "Mute sound effects", "Silenciar los efectos", "Couper les effets sonores",
     "Soundeffekte stumm", "Slå lydeffekter fra", "Geluidseffecten dempen", "Wycisz efekty dźwiękowe",
     "Silenciar os efeitos", "Silenciar os efeitos"},
    Same({kUs})};
// French, German and Danish use the very word "Vibration", so they join kUs in Same. If one of
// these texts is reworded, its language has to leave the list.
inline constexpr Localized kVibration{"Access.vibration",
    {"Vibration", "Vibration", "Vibración", "Vibration", "Vibration", "Vibration", "Trillen", "Wibracje", "Vibração",
     "Vibração"},
    Same({kUs, kFr, kDe, kDa})};

// The vector is built on the first call and lives on to the end of the program, so callers may
// keep the reference. Being inline, the function shares this one vector among all the sources that
// include the header.
inline const std::vector<const Localized*>& AccessibilityTexts() {
  // Filled by hand in the order of declaration. A constant added above but not here still compiles
  // and still shows on the page, but is missing for whoever walks the list.
  static const std::vector<const Localized*> all = {
      &kTitle,         &kOpen,           &kOpenButton,    &kLargeText,         &kLargeTextNote, &kColourAssist,
      &kColourAssistNote, &kReducedMotion, &kReducedMotionNote, &kEffects, &kMute,           &kVibration};
  return all;
}

}  // namespace tav::accesstext
