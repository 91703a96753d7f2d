/*
 * Holds the wording of the statistics page and the skill profile as compile-time constants, so
 * nothing has to be loaded or freed. Each constant joins a text key, one string per language in a
 * fixed order, and a list of the languages whose string equals the first one. Code that shows a
 * text refers to the constant and puts real values in place of its "{n}" or "{t}". The function at
 * the end gathers the constants' addresses, so a check can walk through them without knowing their
 * names.
 */
#pragma once
// The statistics page's and the skill profile's texts in the ten languages. "{n}" is a count,
// "{t}" a result text ("0:03").

#include <vector>

#include "i18n/language.h"

namespace tav::statstext {

// The strings are matched to languages by position: English, US English, Spanish, French, German,
// Danish, Dutch, Polish, Portuguese, Brazilian Portuguese. Two swapped strings still compile and
// show the wrong language. Same() compares with the first string alone: German and Danish share
// "Statistik" here, yet neither is listed, because English has "Statistics".
inline constexpr Localized kStatistics{"Stats.title",
    {"Statistics", "Statistics", "Estadísticas", "Statistiques", "Statistik", "Statistik", "Statistieken",
     "Statystyki", "Estatísticas", "Estatísticas"},
    Same({kUs})};
// German and Danish use the English word unchanged, so they join kUs in the list. Whoever rewords
// one of these strings has to adjust the list with it, or it claims an equality that is gone.
inline constexpr Localized kMedian{"Stats.median",
    {"Median", "Median", "Mediana", "Médiane", "Median", "Median", "Mediaan", "Mediana", "Mediana", "Mediana"},
    Same({kUs, kDe, kDa})};
// Nothing here needs translating, so the nine other languages are all listed as equal to the
// first. The limits are written out as digits, not filled in: a band computed from other
// percentiles needs all ten strings changed.
inline constexpr Localized kBand{"Stats.band",
    {"10–90 %", "10–90 %", "10–90 %", "10–90 %", "10–90 %", "10–90 %", "10–90 %", "10–90 %", "10–90 %", "10–90 %"},
    Same({kUs, kSp, kFr, kDe, kDa, kNl, kPl, kPt, kPtBr})};
// The count stands before the word in some languages and after it in others ("3 more", "noch 3"),
// so the number must be put in at the placeholder and not glued to the front or the end.
inline constexpr Localized kMore{"Stats.more",
    {"{n} more", "{n} more", "{n} más", "encore {n}", "noch {n}", "{n} mere", "nog {n}", "jeszcze {n}", "mais {n}",
     "mais {n}"},
    Same({kUs})};
inline constexpr Localized kConsistency{"Stats.consistency",
    {"Consistency", "Consistency", "Regularidad", "Régularité", "Beständigkeit", "Stabilitet", "Regelmaat",
     "Regularność", "Regularidade", "Regularidade"},
    Same({kUs})};
// The first of three grades, with kFairlySteady and kVariesALot. They begin in lower case, as a
// value next to a caption rather than a sentence of their own.
inline constexpr Localized kSteady{"Stats.steady",
    {"steady", "steady", "estable", "régulier", "beständig", "stabil", "regelmatig", "równo", "estável", "estável"},
    Same({kUs})};
inline constexpr Localized kFairlySteady{"Stats.fairlySteady",
    {"fairly steady", "fairly steady", "bastante estable", "assez régulier", "recht beständig", "ret stabil",
     "vrij regelmatig", "dość równo", "bastante estável", "bem estável"},
    Same({kUs})};
inline constexpr Localized kVariesALot{"Stats.variesALot",
    {"varies a lot", "varies a lot", "varía mucho", "varie beaucoup", "schwankt stark", "svinger meget",
     "wisselt sterk", "bardzo zmienne", "varia muito", "varia muito"},
    Same({kUs})};
// Both tens are fixed text. They have to agree with the number of results the trend compares,
// which is 10 + 10 = 20 results before the caption is true.
inline constexpr Localized kTrend{"Stats.trend",
    {"Last 10 vs. 10 before", "Last 10 vs. 10 before", "Últimos 10 / 10 anteriores", "10 derniers / 10 d'avant",
     "Letzte 10 ggü. 10 davor", "Sidste 10 mod 10 før", "Laatste 10 / 10 ervoor", "Ostatnie 10 / 10 wcześniej",
     "Últimos 10 / 10 anteriores", "Últimos 10 / 10 anteriores"},
    Same({kUs})};
// The direction is in the words, so {t} takes the size of the difference without a sign: a median
// falling from 0:45 to 0:42 reads "0:03 faster". A negative value here would say the opposite
// twice.
inline constexpr Localized kFaster{"Stats.faster",
    {"{t} faster", "{t} faster", "{t} más rápido", "{t} plus rapide", "{t} schneller", "{t} hurtigere",
     "{t} sneller", "{t} szybciej", "{t} mais rápido", "{t} mais rápido"},
    Same({kUs})};
// The counterpart of kFaster for a rise, again with an unsigned difference.
inline constexpr Localized kSlower{"Stats.slower",
    {"{t} slower", "{t} slower", "{t} más lento", "{t} plus lent", "{t} langsamer", "{t} langsommere",
     "{t} langzamer", "{t} wolniej", "{t} mais lento", "{t} mais lento"},
    Same({kUs})};
// The case between kFaster and kSlower, with no placeholder, so that no "0:00 faster" has to be
// shown. Despite its name it has nothing to do with the Same() lists.
inline constexpr Localized kSame{"Stats.same",
    {"no change", "no change", "sin cambios", "pas de changement", "unverändert", "uændret", "onveranderd",
     "bez zmian", "sem mudança", "sem mudança"},
    Same({kUs})};
// With the count after a colon, one wording serves every number: 1 and 5 both fit, where a
// sentence around the number would need several plural forms, above all in Polish.
inline constexpr Localized kRoundsNeeded{"Stats.roundsNeeded",
    {"Rounds still needed: {n}", "Rounds still needed: {n}", "Rondas que faltan: {n}",
     "Manches encore nécessaires : {n}", "Noch nötige Runden: {n}", "Runder der mangler: {n}",
     "Nog nodige rondes: {n}", "Brakujące rundy: {n}", "Rodadas que faltam: {n}", "Rodadas que faltam: {n}"},
    Same({kUs})};
// {n} is the number of attempts, filled in at run time, so the title can stay true when a level
// has fewer attempts than the chart has room for.
inline constexpr Localized kChartTitle{"Stats.chartTitle",
    {"Attempts: last {n}", "Attempts: last {n}", "Intentos: últimos {n}", "Essais : {n} derniers",
     "Versuche: letzte {n}", "Forsøg: sidste {n}", "Pogingen: laatste {n}", "Próby: ostatnie {n}",
     "Tentativas: últimas {n}", "Tentativas: últimas {n}"},
    Same({kUs})};
inline constexpr Localized kTargetIs{"Stats.target",
    {"Target {t}", "Target {t}", "Objetivo {t}", "Objectif {t}", "Ziel {t}", "Mål {t}", "Doel {t}", "Cel {t}",
     "Objetivo {t}", "Meta {t}"},
    Same({kUs})};
// The triangle is part of the string and ties the count to the marks at the top of the chart, so
// the font in use needs that glyph. With 60 points and at most 5 % of them above the scale, {n}
// goes up to 3, the page's kClipMarks.
inline constexpr Localized kClipped{"Stats.clipped",
    {"▲ above the scale: {n}", "▲ above the scale: {n}", "▲ fuera de escala: {n}", "▲ hors échelle : {n}",
     "▲ über der Skala: {n}", "▲ over skalaen: {n}", "▲ boven de schaal: {n}", "▲ poza skalą: {n}",
     "▲ fora da escala: {n}", "▲ fora da escala: {n}"},
    Same({kUs})};
// Counts rounds, while kPlayersTitle counts people. The panel switches between the two views, so
// the title has to change with the bars or the number would describe the wrong thing.
inline constexpr Localized kRoundsTitle{"Stats.roundsTitle",
    {"Rounds: {n}", "Rounds: {n}", "Rondas: {n}", "Manches : {n}", "Runden: {n}", "Runder: {n}", "Rondes: {n}",
     "Rundy: {n}", "Rodadas: {n}", "Rodadas: {n}"},
    Same({kUs})};
inline constexpr Localized kFails{"Stats.fails",
    {"Fails: {n}", "Fails: {n}", "Fallos: {n}", "Échecs : {n}", "Fehler: {n}", "Fejl: {n}", "Fouten: {n}",
     "Błędy: {n}", "Erros: {n}", "Erros: {n}"},
    Same({kUs})};
// The rounds panel's switch to the group's players (while comparing) and back.
inline constexpr Localized kPlayersTab{"Stats.playersTab",
    {"Players", "Players", "Jugadores", "Joueurs", "Spieler", "Spillere", "Spelers", "Gracze", "Jogadores",
     "Jogadores"},
    Same({kUs})};
inline constexpr Localized kRoundsTab{"Stats.roundsTab",
    {"Rounds", "Rounds", "Rondas", "Manches", "Runden", "Runder", "Rondes", "Rundy", "Rodadas", "Rodadas"},
    Same({kUs})};
// The players' side counts each player once, by their best result.
inline constexpr Localized kPlayersTitle{"Stats.playersTitle",
    {"Players: {n}", "Players: {n}", "Jugadores: {n}", "Joueurs : {n}", "Spieler: {n}", "Spillere: {n}",
     "Spelers: {n}", "Gracze: {n}", "Jogadores: {n}", "Jogadores: {n}"},
    Same({kUs})};
// Names whose median it is, because on the players' side the bars are other people's results and a
// bare "Median" could be read as the group's. Like the other texts that speak to the player, it
// uses the informal form in languages that have one ("Dein", "Ta").
inline constexpr Localized kYourMedian{"Stats.yourMedian",
    {"Your median {t}", "Your median {t}", "Tu mediana {t}", "Ta médiane {t}", "Dein Median {t}", "Din median {t}",
     "Jouw mediaan {t}", "Twoja mediana {t}", "A tua mediana {t}", "Sua mediana {t}"},
    Same({kUs})};
// One of three notes for the states without players' bars: still waiting, an answer with too few
// players, and no answer. They are separate texts because only the second says something about the
// level itself.
inline constexpr Localized kPlayersAsking{"Stats.playersAsking",
    {"Asking the group…", "Asking the group…", "Preguntando al grupo…", "Demande au groupe…", "Frage die Gruppe…",
     "Spørger gruppen…", "Groep wordt gevraagd…", "Pytam grupę…", "A perguntar ao grupo…", "Perguntando ao grupo…"},
    Same({kUs})};
inline constexpr Localized kPlayersTooFew{"Stats.playersTooFew",
    {"Too few players on this level yet", "Too few players on this level yet",
     "Aún hay pocos jugadores en este nivel", "Encore trop peu de joueurs à ce niveau",
     "Noch zu wenige Spieler in diesem Level", "Endnu for få spillere på dette niveau",
     "Nog te weinig spelers op dit level", "Za mało graczy na tym poziomie",
     "Ainda há poucos jogadores neste nível", "Ainda há poucos jogadores neste nível"},
    Same({kUs})};
inline constexpr Localized kPlayersNoAnswer{"Stats.playersNoAnswer",
    {"The group's service did not answer", "The group's service did not answer",
     "El servicio del grupo no respondió", "Le service du groupe n'a pas répondu",
     "Der Dienst der Gruppe antwortet nicht", "Gruppens tjeneste svarede ikke",
     "De dienst van de groep antwoordt niet", "Serwis grupy nie odpowiada",
     "O serviço do grupo não respondeu", "O serviço do grupo não respondeu"},
    Same({kUs})};
inline constexpr Localized kTimeOfDay{"Stats.timeOfDay",
    {"Median by time of day", "Median by time of day", "Mediana según la hora", "Médiane selon l'heure",
     "Median nach Tageszeit", "Median efter tidspunkt", "Mediaan per dagdeel", "Mediana wg pory dnia",
     "Mediana por hora do dia", "Mediana por hora do dia"},
    Same({kUs})};
// The heading for a level without a log, with kNoRoundsBody as the explanation below it.
inline constexpr Localized kNoRounds{"Stats.noRounds",
    {"No rounds kept yet", "No rounds kept yet", "Aún no hay rondas guardadas", "Aucune manche gardée pour l'instant",
     "Noch keine Runden gespeichert", "Ingen runder gemt endnu", "Nog geen rondes bewaard",
     "Brak zapisanych rund", "Ainda não há rodadas guardadas", "Ainda não há rodadas salvas"},
    Same({kUs})};
// Promises rounds "from now on" only, so a player who has played the level before is not led to
// expect earlier rounds to appear.
inline constexpr Localized kNoRoundsBody{"Stats.noRoundsBody",
    {"Play this level: every round from now on is kept here.", "Play this level: every round from now on is kept here.",
     "Juega este nivel: desde ahora cada ronda se guarda aquí.",
     "Joue ce niveau : désormais chaque manche est gardée ici.",
     "Spiel dieses Level: Ab jetzt wird jede Runde hier gespeichert.",
     "Spil dette niveau: fra nu af gemmes hver runde her.",
     "Speel dit niveau: vanaf nu wordt elke ronde hier bewaard.",
     "Zagraj w ten poziom: od teraz każda runda jest tu zapisywana.",
     "Joga este nível: a partir de agora cada rodada fica guardada aqui.",
     "Jogue este nível: a partir de agora cada rodada fica salva aqui."},
    Same({kUs})};
// A short label for a button, where kSkillProfile is the full title; several languages say
// "Profil" instead of translating "Skills". The key is "Stats.skills", so a key cannot be derived
// from the constant's name.
inline constexpr Localized kSkillsButton{"Stats.skills",
    {"Skills", "Skills", "Perfil", "Profil", "Profil", "Profil", "Profiel", "Profil", "Perfil", "Perfil"},
    Same({kUs})};
inline constexpr Localized kSkillProfile{"Stats.skillProfile",
    {"Skill profile", "Skill profile", "Perfil de habilidades", "Profil de compétences", "Fähigkeitsprofil",
     "Evneprofil", "Vaardigheidsprofiel", "Profil umiejętności", "Perfil de capacidades", "Perfil de habilidades"},
    Same({kUs})};
// States the scale of the scores. The 100 is literal text, so a change to how a score is scaled
// has to be carried into all ten strings.
inline constexpr Localized kSkillNote{"Stats.skillNote",
    {"100 = every level at its target", "100 = every level at its target", "100 = cada nivel en su objetivo",
     "100 = chaque niveau à son objectif", "100 = jedes Level auf seinem Ziel", "100 = hvert niveau på sit mål",
     "100 = elk niveau op zijn doel", "100 = każdy poziom na swoim celu", "100 = cada nível no seu objetivo",
     "100 = cada nível na sua meta"},
    Same({kUs})};
inline constexpr Localized kNow{"Stats.now",
    {"Now", "Now", "Ahora", "Maintenant", "Jetzt", "Nu", "Nu", "Teraz", "Agora", "Agora"}, Same({kUs})};
inline constexpr Localized kMonthAgo{"Stats.monthAgo",
    {"A month ago", "A month ago", "Hace un mes", "Il y a un mois", "Vor einem Monat", "For en måned siden",
     "Een maand geleden", "Miesiąc temu", "Há um mês", "Há um mês"},
    Same({kUs})};
// The words give no direction, unlike kFaster and kSlower, so the sign must come with {n}: "+4 in
// a month" or "-4 in a month".
inline constexpr Localized kMonthChange{"Stats.monthChange",
    {"{n} in a month", "{n} in a month", "{n} en un mes", "{n} en un mois", "{n} in einem Monat", "{n} på en måned",
     "{n} in een maand", "{n} w miesiąc", "{n} num mês", "{n} em um mês"},
    Same({kUs})};
// For a skill that cannot be scored yet, which is different from a score of 0: a zero would read
// as a very poor result.
inline constexpr Localized kNoScore{"Stats.noScore",
    {"no score yet", "no score yet", "aún sin puntuación", "pas encore de score", "noch kein Wert",
     "ingen score endnu", "nog geen score", "brak wyniku", "sem pontuação", "sem pontuação"},
    Same({kUs})};
// The first of the six skill names, whose keys start with "Skill." instead of "Stats.". They are
// not declared in the order of kRadarOrder, which begins with Attention, so a name has to be
// chosen by its Skill value and not by its position here.
inline constexpr Localized kReaction{"Skill.reaction",
    {"Reaction", "Reaction", "Reacción", "Réaction", "Reaktion", "Reaktion", "Reactie", "Reakcja", "Reação",
     "Reação"},
    Same({kUs})};
inline constexpr Localized kAttention{"Skill.attention",
    {"Attention", "Attention", "Atención", "Attention", "Aufmerksamkeit", "Opmærksomhed", "Aandacht", "Uwaga",
     "Atenção", "Atenção"},
    Same({kUs, kFr})};
inline constexpr Localized kMemory{"Skill.memory",
    {"Memory", "Memory", "Memoria", "Mémoire", "Gedächtnis", "Hukommelse", "Geheugen", "Pamięć", "Memória",
     "Memória"},
    Same({kUs})};
inline constexpr Localized kCalculation{"Skill.calculation",
    {"Calculation", "Calculation", "Cálculo", "Calcul", "Rechnen", "Regning", "Rekenen", "Liczenie", "Cálculo",
     "Cálculo"},
    Same({kUs})};
inline constexpr Localized kPerception{"Skill.perception",
    {"Perception", "Perception", "Percepción", "Perception", "Wahrnehmung", "Opfattelse", "Waarneming", "Percepcja",
     "Perceção", "Percepção"},
    Same({kUs, kFr})};
// Four languages besides British English keep "Timing" and are listed; the others have a word of
// their own.
inline constexpr Localized kTiming{"Skill.timing",
    {"Timing", "Timing", "Sincronía", "Synchro", "Timing", "Timing", "Timing", "Wyczucie czasu", "Ritmo", "Ritmo"},
    Same({kUs, kDe, kDa, kNl})};
inline constexpr Localized kDaily{"Stats.daily",
    {"Daily test", "Daily test", "Test diario", "Test du jour", "Tagestest", "Daglig test", "Dagtest",
     "Test dzienny", "Teste diário", "Teste diário"},
    Same({kUs})};
inline constexpr Localized kRunsPerDay{"Stats.runsPerDay",
    {"Runs per day: {n}", "Runs per day: {n}", "Partidas por día: {n}", "Parties par jour : {n}",
     "Läufe pro Tag: {n}", "Forsøg pr. dag: {n}", "Pogingen per dag: {n}", "Próby dziennie: {n}",
     "Jogadas por dia: {n}", "Partidas por dia: {n}"},
    Same({kUs})};
// Takes two values, and both have to be filled in: {t} is the record and {n} how often it was
// raised, as in "Record: 0:42, raised 3×". The sign × follows {n} directly, so the number goes in
// without a space.
inline constexpr Localized kRecordGrowth{"Stats.recordGrowth",
    {"Record: {t}, raised {n}×", "Record: {t}, raised {n}×", "Récord: {t}, mejorado {n}×",
     "Record : {t}, battu {n}×", "Rekord: {t}, {n}× verbessert", "Rekord: {t}, slået {n}×",
     "Record: {t}, {n}× verbeterd", "Rekord: {t}, poprawiony {n}×", "Recorde: {t}, batido {n}×",
     "Recorde: {t}, batido {n}×"},
    Same({kUs})};
// Speaks of runs of the daily test, not of rounds of a level, for which kNoRounds is meant; most
// languages use a different noun for each.
inline constexpr Localized kNoRuns{"Stats.noRuns",
    {"No runs kept yet", "No runs kept yet", "Aún no hay partidas guardadas", "Aucune partie gardée",
     "Noch keine Läufe gespeichert", "Ingen forsøg gemt endnu", "Nog geen pogingen bewaard", "Brak zapisanych prób",
     "Ainda não há jogadas guardadas", "Ainda não há partidas salvas"},
    Same({kUs})};
inline constexpr Localized kCopyResults{"Stats.copyResults",
    {"Results", "Results", "Resultados", "Résultats", "Ergebnisse", "Resultater", "Resultaten", "Wyniki",
     "Resultados", "Resultados"},
    Same({kUs})};
inline constexpr Localized kCopyRounds{"Stats.copyRounds",
    {"Every round", "Every round", "Cada ronda", "Chaque manche", "Jede Runde", "Hver runde", "Elke ronde",
     "Każda runda", "Cada rodada", "Cada rodada"},
    Same({kUs})};
// The notice after copying, worded to match the button text kCopyRounds.
inline constexpr Localized kRoundsCopied{"Stats.roundsCopied",
    {"Every round copied", "Every round copied", "Todas las rondas copiadas", "Toutes les manches copiées",
     "Alle Runden kopiert", "Alle runder kopieret", "Alle rondes gekopieerd", "Wszystkie rundy skopiowane",
     "Todas as rodadas copiadas", "Todas as rodadas copiadas"},
    Same({kUs})};


// Every text above, for the registry's checks.
inline std::vector<const Localized*> StatsTexts() {
  // The list is kept by hand and the compiler does not notice a gap: a new constant left out here
  // still works on the page but escapes the checks. The order differs from the declarations and
  // carries no meaning. The pointers stay valid for the whole run, since the constants have static
  // storage, and being inline they have the same address in every source file.
  return {&kStatistics, &kMedian,      &kBand,        &kMore,        &kConsistency, &kSteady,      &kFairlySteady,
          &kVariesALot, &kTrend,       &kFaster,      &kSlower,      &kSame,
          &kRoundsNeeded, &kChartTitle, &kTargetIs, &kClipped,    &kRoundsTitle, &kFails,       &kTimeOfDay,
          &kNoRounds,    &kNoRoundsBody, &kSkillsButton,     &kSkillProfile,
          &kSkillNote,  &kNow, &kMonthAgo, &kMonthChange, &kNoScore,     &kReaction,    &kAttention,   &kMemory,      &kCalculation,
          &kPerception, &kTiming,      &kDaily,       &kRunsPerDay,  &kRecordGrowth, &kNoRuns,     &kCopyResults,
          &kCopyRounds, &kRoundsCopied, &kPlayersTab, &kRoundsTab, &kPlayersTitle, &kYourMedian,
          &kPlayersAsking, &kPlayersTooFew, &kPlayersNoAnswer};
}

}  // namespace tav::statstext
