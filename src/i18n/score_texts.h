/*
 * Holds the wording for comparing scores in ten languages and builds the finished lines that carry
 * numbers. Each text is a constant indexed by language; a line builder takes one, writes its
 * numbers through Grouped, with Place adding the English ordinal ending, and puts them in with
 * FillIn. The text and its numbers must use the same language index, or the separators would not
 * fit the sentence. The builders keep no state between calls, so they can run in any order.
 */
#pragma once
// The texts of comparing with other players: the settings card, the end panel's standing line
// and the daily test's rank, with numbers written as each language writes them.

#include <string>

#include "i18n/language.h"

namespace tav::scoretext {

// The entries must stay in the order of kLanguageCodes, since the index alone selects one.
// Same({kUs}) is 1u << 1, that is 2: it declares the US text equal to the UK one on purpose.
inline constexpr Localized kCompareTitle{"Scores.title",
    {"Compare with other players", "Compare with other players", "Compararte con otros jugadores",
     "Se comparer aux autres joueurs", "Mit anderen vergleichen", "Sammenlign med andre spillere",
     "Vergelijk met andere spelers", "Porównuj z innymi graczami", "Comparar com outros jogadores",
     "Comparar com outros jogadores"},
    Same({kUs})};
inline constexpr Localized kCompareSwitch{"Scores.switch",
    {"Compare my results", "Compare my results", "Comparar mis resultados", "Comparer mes résultats",
     "Meine Ergebnisse vergleichen", "Sammenlign mine resultater", "Mijn resultaten vergelijken",
     "Porównuj moje wyniki", "Comparar os meus resultados", "Comparar meus resultados"},
    Same({kUs})};
// The one sentence that says what is sent; {host} is the service's host.
inline constexpr Localized kWhatIsSent{"Scores.sent",
    {"When on, each finished attempt's result, rounds, day and game version go to {host} with this random id, nothing else.",
     "When on, each finished attempt's result, rounds, day and game version go to {host} with this random id, nothing else.",
     "Si está activo, el resultado, las rondas, el día y la versión de cada intento terminado van a {host} con este id aleatorio, nada más.",
     "Activé, le résultat, les manches, le jour et la version de chaque essai terminé vont à {host} avec cet id aléatoire, rien d'autre.",
     "Wenn an, gehen Ergebnis, Runden, Tag und Spielversion jedes beendeten Versuchs mit dieser Zufalls-ID an {host}, sonst nichts.",
     "Når det er slået til, sendes hvert afsluttet forsøgs resultat, runder, dag og spilversion til {host} med dette tilfældige id, intet andet.",
     "Als dit aan staat, gaan van elke voltooide poging het resultaat, de rondes, de dag en de spelversie met dit willekeurige id naar {host}, verder niets.",
     "Gdy włączone, wynik, rundy, dzień i wersja gry każdej ukończonej próby trafiają do {host} z tym losowym id, nic więcej.",
     "Quando ligado, o resultado, as rondas, o dia e a versão de cada tentativa terminada vão para {host} com este id aleatório, mais nada.",
     "Quando ligado, o resultado, as rodadas, o dia e a versão de cada tentativa concluída vão para {host} com este id aleatório, nada mais."},
    Same({kUs})};
// {id} is still in the text when it is read from here; the caller has to replace it, braces
// included.
inline constexpr Localized kInstallId{"Scores.id",
    {"Your id: {id}", "Your id: {id}", "Tu id: {id}", "Ton id : {id}", "Deine ID: {id}", "Dit id: {id}", "Jouw id: {id}",
     "Twoje id: {id}", "O teu id: {id}", "Seu id: {id}"},
    Same({kUs})};
// The two Portuguese texts are equal to each other, which needs no bit: Same marks equality with
// English only.
inline constexpr Localized kNewId{"Scores.newId",
    {"New id", "New id", "Nuevo id", "Nouvel id", "Neue ID", "Nyt id", "Nieuw id", "Nowe id", "Novo id", "Novo id"},
    Same({kUs})};
inline constexpr Localized kDelete{"Scores.delete",
    {"Delete my results", "Delete my results", "Borrar mis resultados", "Effacer mes résultats", "Ergebnisse löschen",
     "Slet mine resultater", "Wis mijn resultaten", "Usuń moje wyniki", "Apagar os meus resultados", "Apagar meus resultados"},
    Same({kUs})};
// This also tells the player about a new id, so it holds only once the old id has been replaced.
inline constexpr Localized kDeleted{"Scores.deleted",
    {"The service deleted your results; you have a new id.", "The service deleted your results; you have a new id.",
     "El servicio borró tus resultados; tienes un id nuevo.", "Le service a effacé tes résultats ; tu as un nouvel id.",
     "Der Dienst hat deine Ergebnisse gelöscht; du hast eine neue ID.", "Tjenesten slettede dine resultater; du har et nyt id.",
     "De dienst heeft je resultaten gewist; je hebt een nieuw id.", "Serwis usunął twoje wyniki; masz nowe id.",
     "O serviço apagou os teus resultados; tens um id novo.", "O serviço apagou seus resultados; você tem um id novo."},
    Same({kUs})};
inline constexpr Localized kNotDeleted{"Scores.notDeleted",
    {"The service did not answer; nothing was deleted.", "The service did not answer; nothing was deleted.",
     "El servicio no respondió; no se borró nada.", "Le service n'a pas répondu ; rien n'a été effacé.",
     "Der Dienst hat nicht geantwortet; nichts wurde gelöscht.", "Tjenesten svarede ikke; intet blev slettet.",
     "De dienst antwoordde niet; er is niets gewist.", "Serwis nie odpowiedział; nic nie usunięto.",
     "O serviço não respondeu; nada foi apagado.", "O serviço não respondeu; nada foi apagado."},
    Same({kUs})};
// The end panel's line: {p} per cent, {n} players.
inline constexpr Localized kFasterThan{"Scores.fasterThan",
    {"Faster than {p} % of {n} players", "Faster than {p} % of {n} players", "Más rápido que el {p} % de {n} jugadores",
     "Plus rapide que {p} % de {n} joueurs", "Schneller als {p} % von {n} Spielern", "Hurtigere end {p} % af {n} spillere",
     "Sneller dan {p} % van {n} spelers", "Szybciej niż {p} % z {n} graczy", "Mais rápido que {p} % de {n} jogadores",
     "Mais rápido que {p} % de {n} jogadores"},
    Same({kUs})};
// The daily test's rank today: {r} the rank, {n} the players.
inline constexpr Localized kRankToday{"Scores.rankToday",
    {"{r} of {n} today", "{r} of {n} today", "Puesto {r} de {n} hoy", "{r} sur {n} aujourd'hui", "Platz {r} von {n} heute",
     "Nr. {r} af {n} i dag", "Plaats {r} van {n} vandaag", "Miejsce {r} z {n} dziś", "Lugar {r} de {n} hoje",
     "Posição {r} de {n} hoje"},
    Same({kUs})};

// A whole number as the language writes it: 1,204 in English, 1.204 in German, 1 204 in French.
inline std::string Grouped(long long n, int lang) {
  // Grouping works on the digits alone; the sign is put back at the end, so a minus never counts
  // as a place.
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string sep;
  switch (lang) {
    case kEn: case kUs: sep = ","; break;
    // The no-break space takes more than one byte in UTF-8, which is why the separator is a string
    // and not a char.
    case kFr: case kPl: case kPt: sep = "\u00a0"; break;  // a space that keeps the number on one line
    // Spanish, German, Danish, Dutch and Brazilian Portuguese come here.
    default: sep = "."; break;
  }
  // Polish and Spanish leave four-digit numbers whole.
  const bool groupFour = !(lang == kPl || lang == kSp);
  std::string out;
  const int len = static_cast<int>(digits.size());
  for (int i = 0; i < len; ++i) {
    // A separator goes before a digit when the digits left, this one included, are a multiple of
    // three; i > 0 keeps it from leading the number. 1204 has three left at i = 1 and gives 1,204
    // in English, but stays 1204 in Polish, where len must exceed 4; 12045 splits at i = 2 in
    // both.
    if (i > 0 && (len - i) % 3 == 0 && (groupFour || len > 4)) out += sep;
    out += digits[static_cast<std::size_t>(i)];
  }
  return (n < 0 ? "-" : "") + out;
}

// "12th" in English, the number elsewhere (the texts carry the word for the place).
inline std::string Place(int rank, int lang) {
  // Outside English the text around the number already says that it is a rank, as in "Platz {r}",
  // so no ending is added.
  if (lang != kEn && lang != kUs) return Grouped(rank, lang);
  const int mod100 = rank % 100;
  const char* suffix = "th";
  // 11, 12 and 13 keep "th" although they end in 1, 2 and 3, and so do 111 or 212, hence the test
  // on the last two digits. 21 passes it and becomes 21st.
  if (mod100 < 11 || mod100 > 13) {
    if (rank % 10 == 1) suffix = "st";
    else if (rank % 10 == 2) suffix = "nd";
    else if (rank % 10 == 3) suffix = "rd";
  }
  // The ending is chosen from the plain number and added after grouping, so 1011 becomes 1,011th.
  return Grouped(rank, lang) + suffix;
}

inline std::string FasterThanLine(int percent, int players, int lang) {
  // The inner call fills {p} and the outer one {n}. A grouped number holds no braces, so the first
  // value cannot be taken for the second placeholder. With 73 and 1204 in German this gives
  // "Schneller als 73 % von 1.204 Spielern".
  return FillIn(FillIn(kFasterThan[lang], "{p}", Grouped(percent, lang)), "{n}", Grouped(players, lang));
}
inline std::string RankLine(int rank, int players, int lang) {
  // Only the rank goes through Place; the number of players is a plain count. Rank 2 of 1204 reads
  // "2nd of 1,204 today" in English and "Platz 2 von 1.204 heute" in German.
  return FillIn(FillIn(kRankToday[lang], "{r}", Place(rank, lang)), "{n}", Grouped(players, lang));
}

}  // namespace tav::scoretext
