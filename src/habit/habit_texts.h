/*
 * Holds the wording as compile-time constants, each with a key, ten texts and, where some repeat
 * the first text, a Same list of those languages. The slots run British English, American English,
 * Spanish, French, German, Danish, Dutch, Polish, European Portuguese, Brazilian Portuguese; a
 * text in the wrong slot still compiles and shows in the wrong language. Callers index a constant
 * by language and replace its brace tokens, as badges.cpp does with FillIn, so a translation must
 * spell each token exactly as the others do. HabitTexts hands the whole set to a check.
 */
#pragma once
// The texts of the streak, today's pick, the calendar and the badges, in the ten languages.

#include <vector>

#include "i18n/language.h"

namespace tav::habittext {

// With {n} = 3 and {b} = 12 the first text reads "Days in a row: 3 · Best: 12". The numbers follow
// a label and a colon, so the line reads right for 1 as well and needs no plural forms.
inline constexpr Localized kStreakLine{"Habit.streak",
    {"Days in a row: {n} · Best: {b}", "Days in a row: {n} · Best: {b}", "Días seguidos: {n} · Mejor: {b}",
     "Jours d'affilée : {n} · Record : {b}", "Tage in Folge: {n} · Bestwert: {b}", "Dage i træk: {n} · Bedste: {b}",
     "Dagen op rij: {n} · Beste: {b}", "Dni z rzędu: {n} · Najlepiej: {b}", "Dias seguidos: {n} · Melhor: {b}",
     "Dias seguidos: {n} · Melhor: {b}"},
    Same({kUs})};
// The two Portuguese texts equal each other but are not in Same, because that list compares with
// the first text only.
inline constexpr Localized kTodaysPick{"Habit.todaysPick",
    {"Today's pick", "Today's pick", "Sugerencia de hoy", "Le choix du jour", "Tipp des Tages", "Dagens forslag",
     "Tip van de dag", "Propozycja dnia", "Sugestão do dia", "Sugestão do dia"},
    Same({kUs})};
// French and Dutch use the English word, so they stand in Same beside American English. The nouns
// chosen here set the grammatical gender of the texts below that speak of a badge.
inline constexpr Localized kBadges{"Habit.badges",
    {"Badges", "Badges", "Insignias", "Badges", "Abzeichen", "Mærker", "Badges", "Odznaki", "Medalhas", "Medalhas"},
    Same({kUs, kFr, kNl})};
// BadgeLine fills {name} with BadgeName's result and then appends a count such as " +1". The token
// therefore stands last in every language, so that the count follows the name. French has a space
// before its colon, which makes it differ from the first text and keeps it out of Same.
inline constexpr Localized kBadgeEarned{"Habit.badgeEarned",
    {"Badge: {name}", "Badge: {name}", "Insignia: {name}", "Badge : {name}", "Abzeichen: {name}", "Mærke: {name}",
     "Badge: {name}", "Odznaka: {name}", "Medalha: {name}", "Medalha: {name}"},
    Same({kUs, kNl})};
// The participles agree with the noun for a badge: feminine "Obtenida" with "Insignia" and
// "Zdobyta" with "Odznaka", masculine "Obtenu" with the French "Badge". A new noun in kBadges
// means new endings here.
inline constexpr Localized kEarnedOn{"Habit.earnedOn",
    {"Earned {date}", "Earned {date}", "Obtenida el {date}", "Obtenu le {date}", "Erhalten am {date}",
     "Opnået {date}", "Behaald op {date}", "Zdobyta {date}", "Obtida em {date}", "Conquistada em {date}"},
    Same({kUs})};
inline constexpr Localized kNotYet{"Habit.notYet",
    {"Not yet", "Not yet", "Todavía no", "Pas encore", "Noch nicht", "Endnu ikke", "Nog niet", "Jeszcze nie",
     "Ainda não", "Ainda não"},
    Same({kUs})};
// {n} is the part and {m} the total, as in "4 of 20 earned". Polish puts its verb form first and
// the numbers after a colon, so the sentence cannot be assembled from pieces around the numbers.
// In kMonthYear the token {m} means something else, a month's name.
inline constexpr Localized kEarnedCount{"Habit.earnedCount",
    {"{n} of {m} earned", "{n} of {m} earned", "{n} de {m} obtenidas", "{n} sur {m} obtenus", "{n} von {m} erhalten",
     "{n} af {m} opnået", "{n} van {m} behaald", "Zdobyte: {n} z {m}", "{n} de {m} obtidas", "{n} de {m} conquistadas"},
    Same({kUs})};
inline constexpr Localized kClose{"Habit.close",
    {"Close", "Close", "Cerrar", "Fermer", "Schließen", "Luk", "Sluiten", "Zamknij", "Fechar", "Fechar"}, Same({kUs})};

// The badges' names and what earns them.
inline constexpr Localized kLevelPassed{"Badge.level",
    {"Level {n} passed", "Level {n} passed", "Nivel {n} superado", "Niveau {n} réussi", "Level {n} geschafft",
     "Niveau {n} klaret", "Niveau {n} gehaald", "Poziom {n} zaliczony", "Nível {n} concluído", "Nível {n} concluído"},
    Same({kUs})};
// Covers the level badges as a group, so it has no {n}; a single one is named through
// kLevelPassed.
inline constexpr Localized kLevelsPassed{"Badge.levels",
    {"Levels passed", "Levels passed", "Niveles superados", "Niveaux réussis", "Geschaffte Level", "Klarede niveauer",
     "Gehaalde niveaus", "Zaliczone poziomy", "Níveis concluídos", "Níveis concluídos"},
    Same({kUs})};
// "Una", "Eins", "Et", "Jedna" and "Uma" also take their gender from the noun in kBadges. The
// address is the one used throughout these texts: "vous" in French, the familiar form in Spanish,
// German, Danish, Dutch and Polish.
inline constexpr Localized kLevelsPassedHow{"Badge.levels.how",
    {"One for each level whose target you reach", "One for each level whose target you reach",
     "Una por cada nivel cuyo objetivo alcanzas", "Un par niveau dont vous atteignez l'objectif",
     "Eins für jedes Level, dessen Ziel du erreichst", "Et for hvert niveau, hvis mål du når",
     "Eén voor elk niveau waarvan je het doel haalt", "Jedna za każdy poziom, którego cel osiągniesz",
     "Uma por cada nível cuja meta atinge", "Uma para cada nível cuja meta você atinge"},
    Same({kUs})};
// BadgeName fills {n} from the badge's value, which is kLevelAmount, so the number follows the
// catalogue by itself. The grammar does not: the Polish "poziomy" goes with counts ending in 2, 3
// or 4, except 12 to 14, and other counts such as 25 need "poziomów".
inline constexpr Localized kAllLevels{"Badge.all",
    {"All {n} levels passed", "All {n} levels passed", "Los {n} niveles superados", "Les {n} niveaux réussis",
     "Alle {n} Level geschafft", "Alle {n} niveauer klaret", "Alle {n} niveaus gehaald",
     "Wszystkie {n} poziomy zaliczone", "Todos os {n} níveis concluídos", "Todos os {n} níveis concluídos"},
    Same({kUs})};
// BadgeHow returns this without FillIn, so a brace token added here would be shown as written.
inline constexpr Localized kAllLevelsHow{"Badge.all.how",
    {"Reach the target of every level", "Reach the target of every level", "Alcanza el objetivo de todos los niveles",
     "Atteignez l'objectif de chaque niveau", "Erreiche das Ziel jedes Levels", "Nå målet i hvert niveau",
     "Haal het doel van elk niveau", "Osiągnij cel każdego poziomu", "Atinja a meta de todos os níveis",
     "Atinja a meta de todos os níveis"},
    Same({kUs})};
inline constexpr Localized kDailyRecord{"Badge.daily",
    {"Record broken", "Record broken", "Récord batido", "Record battu", "Rekord gebrochen", "Rekord slået",
     "Record gebroken", "Rekord pobity", "Recorde batido", "Recorde batido"},
    Same({kUs})};
// The wording is "beat", not "set": the rule in badges.h asks for an earlier record to be beaten.
// The Portuguese texts differ only in the article before "seu", so both have to be edited
// together.
inline constexpr Localized kDailyRecordHow{"Badge.daily.how",
    {"Beat your record in the daily reaction test", "Beat your record in the daily reaction test",
     "Supera tu récord en el test de reacción diario", "Battez votre record au test de réaction du jour",
     "Schlage deinen Rekord im täglichen Reaktionstest", "Slå din rekord i den daglige reaktionstest",
     "Verbeter je record in de dagelijkse reactietest", "Pobij swój rekord w codziennym teście reakcji",
     "Bata o seu recorde no teste de reação diário", "Bata seu recorde no teste de reação diário"},
    Same({kUs})};
// {n} is 7 or 30, the two lengths AllBadges builds. The nouns are plural in every language, so a
// badge for a single day would need another text.
inline constexpr Localized kStreakBadge{"Badge.streak",
    {"{n} days in a row", "{n} days in a row", "{n} días seguidos", "{n} jours d'affilée", "{n} Tage in Folge",
     "{n} dage i træk", "{n} dagen op rij", "{n} dni z rzędu", "{n} dias seguidos", "{n} dias seguidos"},
    Same({kUs})};
// Takes the same {n} as the badge's name. German needs "Tagen" after "an" here but "Tage" in
// kStreakBadge, which is why the sentence is written out in full and not built from the name.
inline constexpr Localized kStreakBadgeHow{"Badge.streak.how",
    {"Train on {n} days in a row", "Train on {n} days in a row", "Entrena {n} días seguidos",
     "Entraînez-vous {n} jours d'affilée", "Trainiere an {n} Tagen in Folge", "Træn {n} dage i træk",
     "Train {n} dagen op rij", "Trenuj {n} dni z rzędu", "Treine {n} dias seguidos", "Treine {n} dias seguidos"},
    Same({kUs})};
// {n} arrives already formatted by scoretext::Grouped for the language, so the text adds no
// separators of its own. The Polish "prób" fits both 100 and 1000.
inline constexpr Localized kAttemptsBadge{"Badge.attempts",
    {"{n} attempts", "{n} attempts", "{n} intentos", "{n} essais", "{n} Versuche", "{n} forsøg", "{n} pogingen",
     "{n} prób", "{n} tentativas", "{n} tentativas"},
    Same({kUs})};
// The wording stresses finishing because BadgesDue compares finishedAttempts with the badge's
// value. Reaching the number is enough: 100 earns the first of these badges, 99 does not.
inline constexpr Localized kAttemptsBadgeHow{"Badge.attempts.how",
    {"Finish {n} attempts at the levels", "Finish {n} attempts at the levels", "Termina {n} intentos en los niveles",
     "Terminez {n} essais dans les niveaux", "Beende {n} Versuche in den Leveln", "Gennemfør {n} forsøg i niveauerne",
     "Voltooi {n} pogingen in de niveaus", "Ukończ {n} prób na poziomach", "Termine {n} tentativas nos níveis",
     "Termine {n} tentativas nos níveis"},
    Same({kUs})};
// A result of two thirds of a level's target or better, in one family of levels.
inline constexpr Localized kSharpHow{"Badge.sharp.how",
    {"Levels {list}: a result of 2/3 of the target or better", "Levels {list}: a result of 2/3 of the target or better",
     "Niveles {list}: un resultado de 2/3 del objetivo o mejor",
     "Niveaux {list} : un résultat de 2/3 de l'objectif ou mieux",
     "Level {list}: ein Ergebnis von 2/3 des Ziels oder besser", "Niveau {list}: et resultat på 2/3 af målet eller bedre",
     "Niveaus {list}: een resultaat van 2/3 van het doel of beter", "Poziomy {list}: wynik 2/3 celu lub lepszy",
     "Níveis {list}: um resultado de 2/3 da meta ou melhor", "Níveis {list}: um resultado de 2/3 da meta ou melhor"},
    Same({kUs})};
// This and the five names after it reach BadgeName through kSharpNames in badges.cpp, which is
// indexed by skill. A further family needs an entry there as well as a text here.
inline constexpr Localized kSharpReaction{"Badge.sharp.reaction",
    {"Lightning reflexes", "Lightning reflexes", "Reflejos de rayo", "Réflexes éclair", "Blitzreflexe",
     "Lynhurtige reflekser", "Bliksemsnelle reflexen", "Błyskawiczny refleks", "Reflexos relâmpago",
     "Reflexos relâmpago"},
    Same({kUs})};
// The idiom is translated, not the animal: French has a lynx, Danish and Polish a falcon.
inline constexpr Localized kSharpAttention{"Badge.sharp.attention",
    {"Eagle eye", "Eagle eye", "Ojo de águila", "Œil de lynx", "Adlerauge", "Falkeblik", "Arendsoog", "Sokole oko",
     "Olho de águia", "Olho de águia"},
    Same({kUs})};
inline constexpr Localized kSharpMemory{"Badge.sharp.memory",
    {"Elephant's memory", "Elephant's memory", "Memoria de elefante", "Mémoire d'éléphant", "Elefantengedächtnis",
     "Elefanthukommelse", "Olifantengeheugen", "Słoniowa pamięć", "Memória de elefante", "Memória de elefante"},
    Same({kUs})};
// Has no Same list, as the American "math" differs from the British "maths" and no other text
// equals the first.
inline constexpr Localized kSharpCalculation{"Badge.sharp.calculation",
    {"Quick maths", "Quick math", "Cálculo veloz", "Calcul éclair", "Blitzrechner", "Lynregner", "Snelle rekenaar",
     "Błyskawiczne liczenie", "Cálculo rápido", "Cálculo rápido"}};
// Again without Same: "judgement" and "judgment" differ by one letter.
inline constexpr Localized kSharpPerception{"Badge.sharp.perception",
    {"Keen judgement", "Keen judgment", "Juicio certero", "Coup d'œil sûr", "Sicherer Blick", "Sikkert blik",
     "Scherpe blik", "Trafna ocena", "Olhar certeiro", "Olhar certeiro"}};
// The Danish text is one letter away from the English one, so it is not in Same.
inline constexpr Localized kSharpTiming{"Badge.sharp.timing",
    {"Perfect timing", "Perfect timing", "Sincronía perfecta", "Timing parfait", "Perfektes Timing", "Perfekt timing",
     "Perfecte timing", "Idealne wyczucie czasu", "Tempo perfeito", "Tempo perfeito"},
    Same({kUs})};

// The calendar: its heading, the months and the weekdays (Monday first), and its key.
inline constexpr Localized kCalendar{"Habit.calendar",
    {"Days trained", "Days trained", "Días entrenados", "Jours entraînés", "Trainingstage", "Træningsdage",
     "Trainingsdagen", "Dni treningu", "Dias de treino", "Dias de treino"},
    Same({kUs})};
// Explains the figure in a day's cell. It speaks of finished attempts, the same measure the
// attempts badges use.
inline constexpr Localized kCalendarKey{"Habit.calendarKey",
    {"The number is the attempts finished that day", "The number is the attempts finished that day",
     "El número son los intentos terminados ese día", "Le nombre est celui des essais terminés ce jour-là",
     "Die Zahl nennt die an dem Tag beendeten Versuche", "Tallet er dagens gennemførte forsøg",
     "Het getal is het aantal voltooide pogingen die dag", "Liczba to ukończone tego dnia próby",
     "O número é o de tentativas terminadas nesse dia", "O número é o de tentativas terminadas nesse dia"},
    Same({kUs})};
// The index is the month less one: March is kMonths[2], though its key is "Month.3". The names are
// capitalised even in languages that write months small in running text, such as Spanish and
// French, so they suit a heading but not the middle of a sentence. Same varies by row: German and
// Danish share "August" with English, while Dutch has "Augustus".
inline constexpr Localized kMonths[12] = {
    {"Month.1", {"January", "January", "Enero", "Janvier", "Januar", "Januar", "Januari", "Styczeń", "Janeiro", "Janeiro"}, Same({kUs})},
    {"Month.2", {"February", "February", "Febrero", "Février", "Februar", "Februar", "Februari", "Luty", "Fevereiro", "Fevereiro"}, Same({kUs})},
    {"Month.3", {"March", "March", "Marzo", "Mars", "März", "Marts", "Maart", "Marzec", "Março", "Março"}, Same({kUs})},
    {"Month.4", {"April", "April", "Abril", "Avril", "April", "April", "April", "Kwiecień", "Abril", "Abril"}, Same({kUs, kDe, kDa, kNl})},
    {"Month.5", {"May", "May", "Mayo", "Mai", "Mai", "Maj", "Mei", "Maj", "Maio", "Maio"}, Same({kUs})},
    {"Month.6", {"June", "June", "Junio", "Juin", "Juni", "Juni", "Juni", "Czerwiec", "Junho", "Junho"}, Same({kUs})},
    {"Month.7", {"July", "July", "Julio", "Juillet", "Juli", "Juli", "Juli", "Lipiec", "Julho", "Julho"}, Same({kUs})},
    {"Month.8", {"August", "August", "Agosto", "Août", "August", "August", "Augustus", "Sierpień", "Agosto", "Agosto"}, Same({kUs, kDe, kDa})},
    {"Month.9", {"September", "September", "Septiembre", "Septembre", "September", "September", "September", "Wrzesień", "Setembro", "Setembro"}, Same({kUs, kDe, kDa, kNl})},
    {"Month.10", {"October", "October", "Octubre", "Octobre", "Oktober", "Oktober", "Oktober", "Październik", "Outubro", "Outubro"}, Same({kUs})},
    {"Month.11", {"November", "November", "Noviembre", "Novembre", "November", "November", "November", "Listopad", "Novembro", "Novembro"}, Same({kUs, kDe, kDa, kNl})},
    {"Month.12", {"December", "December", "Diciembre", "Décembre", "Dezember", "December", "December", "Grudzień", "Dezembro", "Dezembro"}, Same({kUs, kDa, kNl})},
};
// Index 0 is Monday and 6 is Sunday, so a C-style weekday, where Sunday is 0, must be shifted
// first: (0 + 6) % 7 = 6. The short forms differ within each language; Portuguese uses "Sx" beside
// "Se" and "Qa" beside "Qi" for days whose first two letters are the same. Across languages they
// clash: "Do" is Thursday in German and Dutch but Sunday in Spanish and Portuguese.
inline constexpr Localized kWeekdays[7] = {
    {"Weekday.1", {"Mo", "Mo", "Lu", "Lu", "Mo", "Ma", "Ma", "Pn", "Se", "Se"}, Same({kUs, kDe})},
    {"Weekday.2", {"Tu", "Tu", "Ma", "Ma", "Di", "Ti", "Di", "Wt", "Te", "Te"}, Same({kUs})},
    {"Weekday.3", {"We", "We", "Mi", "Me", "Mi", "On", "Wo", "Śr", "Qa", "Qa"}, Same({kUs})},
    {"Weekday.4", {"Th", "Th", "Ju", "Je", "Do", "To", "Do", "Cz", "Qi", "Qi"}, Same({kUs})},
    {"Weekday.5", {"Fr", "Fr", "Vi", "Ve", "Fr", "Fr", "Vr", "Pt", "Sx", "Sx"}, Same({kUs, kDe, kDa})},
    {"Weekday.6", {"Sa", "Sa", "Sá", "Sa", "Sa", "Lø", "Za", "So", "Sá", "Sá"}, Same({kUs, kFr, kDe})},
    {"Weekday.7", {"Su", "Su", "Do", "Di", "So", "Sø", "Zo", "Nd", "Do", "Do"}, Same({kUs})},
};
// A date in figures: {d} the day, {mo} the month, {y} the year.
inline constexpr Localized kDate{"Habit.date",
    {"{d}/{mo}/{y}", "{mo}/{d}/{y}", "{d}/{mo}/{y}", "{d}/{mo}/{y}", "{d}.{mo}.{y}", "{d}.{mo}.{y}", "{d}-{mo}-{y}",
     "{d}.{mo}.{y}", "{d}/{mo}/{y}", "{d}/{mo}/{y}"},
    Same({kSp, kFr, kPt, kPtBr})};
// A month of the calendar: {m} its name, {y} the year.
inline constexpr Localized kMonthYear{"Habit.monthYear",
    {"{m} {y}", "{m} {y}", "{m} de {y}", "{m} {y}", "{m} {y}", "{m} {y}", "{m} {y}", "{m} {y}", "{m} de {y}",
     "{m} de {y}"},
    Same({kUs, kFr, kDe, kDa, kNl, kPl})};

// Every text above, for the check that each exists in every language.
inline std::vector<const Localized*> HabitTexts() {
  // This list is kept by hand: a constant added above but not here still compiles, and the check
  // never sees it. The pointers stay valid for the whole run, since they point at namespace-scope
  // constants.
  std::vector<const Localized*> all = {
      &kStreakLine,     &kTodaysPick,       &kBadges,       &kBadgeEarned,      &kEarnedOn,        &kNotYet,
      &kEarnedCount,    &kClose,            &kLevelPassed,  &kLevelsPassed,     &kLevelsPassedHow, &kAllLevels,
      &kAllLevelsHow,   &kDailyRecord,      &kDailyRecordHow, &kStreakBadge,    &kStreakBadgeHow,  &kAttemptsBadge,
      &kAttemptsBadgeHow, &kSharpHow,       &kSharpReaction, &kSharpAttention,  &kSharpMemory,     &kSharpCalculation,
      &kSharpPerception, &kSharpTiming,     &kCalendar,     &kCalendarKey,      &kDate,            &kMonthYear};
  // The loop variable must be a reference. With a copy, the stored address would be that of a
  // local that is gone after each turn.
  for (const Localized& m : kMonths) all.push_back(&m);
  for (const Localized& d : kWeekdays) all.push_back(&d);
  // The result holds 30 single texts, 12 months and 7 weekdays, 49 in all.
  return all;
}

}  // namespace tav::habittext
