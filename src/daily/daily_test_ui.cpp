/*
 * Runs the dialogs of the daily reaction test and the allowance of runs behind them. ShowOnly
 * keeps at most one of the four dialogs visible, and drpData is the record they share: loaded at
 * Start and again after a run, and checked for a recharge before the start dialog shows it or
 * StartGame spends from it. StartGame takes and saves a run before the game begins, Break and
 * ContinueAfterBreak pause and resume it, and EndGame shows the result, to which a rank or badge
 * line may be added later. Update has work to do just while a time left is on screen.
 */
#include "daily/daily_test_ui.h"

#include "i18n/score_texts.h"

#include "ads/ad_manager.h"
#include "common/daily_allowance.h"
#include "persistence/save_system.h"
#include "common/profile.h"
#include "ui/widgets.h"
#include "engine/runtime.h"

namespace tav {
namespace {

// "en" and "us" share every text of this screen.
constexpr Localized kMenu{"DailyTest.menu",
    {"Menu", "Menu", "Menú", "Menu", "Menü", "Menu", "Menu", "Menu", "Menu", "Menu"},
    Same({kUs, kFr, kDa, kNl, kPl, kPt, kPtBr})};
// Texts stand in the order of the language index: English, US English, Spanish, French, German,
// Danish, Dutch, Polish, Portuguese, Brazilian Portuguese. Same names the languages whose text
// equals the English one, so it has to change along with the texts.
constexpr Localized kPause{"DailyTest.pause",
    {"Break", "Break", "Pausa", "Pause", "Pause", "Pause", "Pauze", "Przerwa", "Pausa", "Pausa"}, Same({kUs})};
constexpr Localized kResume{"DailyTest.resume",
    {"Resume", "Resume", "Reanudar", "Reprendre", "Weiter", "Fortsæt", "Hervatten", "Wznów", "Retomar", "Retomar"},
    Same({kUs})};
constexpr Localized kStop{"DailyTest.stop",
    {"Quit", "Quit", "Salir", "Quitter", "Beenden", "Afslut", "Stoppen", "Zakończ", "Sair", "Sair"}, Same({kUs})};
constexpr Localized kOkay{"DailyTest.okay",
    {"Nice", "Nice", "Genial", "Super", "Super", "Fedt", "Mooi", "Super", "Boa", "Legal"}, Same({kUs})};
// The no-break space in the French text keeps the colon from wrapping onto a line of its own.
constexpr Localized kYourResult{"DailyTest.yourResult",
    {"Your result:", "Your result:", "Tu resultado:", "Ton résultat\u00A0:", "Dein Ergebnis:", "Dit resultat:",
     "Jouw resultaat:", "Twój wynik:", "O teu resultado:", "Seu resultado:"},
    Same({kUs})};
// German is the one language with a different word, so it is the one missing from Same.
constexpr Localized kBest{"DailyTest.best",
    {"Best:", "Best:", "Best:", "Best:", "Rekord:", "Best:", "Best:", "Best:", "Best:", "Best:"},
    Same({kUs, kSp, kFr, kDa, kNl, kPl, kPt, kPtBr})};
constexpr Localized kNewHighscore{"DailyTest.newHighscore",
    {"New record!", "New record!", "¡Nuevo récord!", "Nouveau record\u00A0!", "Neuer Rekord!", "Ny rekord!",
     "Nieuw record!", "Nowy rekord!", "Novo recorde!", "Novo recorde!"},
    Same({kUs})};
constexpr Localized kTimeTillCharging{"DailyTest.timeTillCharging",
    {"Time until next recharging:", "Time until next recharging:", "Tiempo hasta la próxima recarga:",
     "Temps avant la prochaine recharge\u00A0:", "Zeit bis zur nächsten Aufladung:", "Tid til næste genopladning:",
     "Tijd tot de volgende oplading:", "Czas do następnego doładowania:", "Tempo até à próxima recarga:",
     "Tempo até a próxima recarga:"},
    Same({kUs})};
constexpr Localized kBack{"DailyTest.back",
    {"Back", "Back", "Volver", "Retour", "Zurück", "Tilbage", "Terug", "Wstecz", "Voltar", "Voltar"}, Same({kUs})};
constexpr Localized kRecharge{"DailyTest.recharge",
    {"Recharge", "Recharge", "Recargar", "Recharger", "Aufladen", "Genoplad", "Opladen", "Doładuj", "Recarregar",
     "Recarregar"},
    Same({kUs})};

// The frame's own texts.
constexpr Localized kTitle{"DailyTest.title",
    {"Daily reaction test", "Daily reaction test", "Test de reacción diario", "Test de réaction du jour",
     "Täglicher Reaktionstest", "Daglig reaktionstest", "Dagelijkse reactietest", "Codzienny test reakcji",
     "Teste de reação diário", "Teste de reação diário"},
    Same({kUs})};
constexpr Localized kHint{"DailyTest.hint",
    {"Tap a lane to flip its figure and dodge the spikes.", "Tap a lane to flip its figure and dodge the spikes.",
     "Toca un carril para dar la vuelta a su figura y esquiva los pinchos.",
     "Touche une piste pour retourner sa figurine et évite les pics.",
     "Tippe auf eine Bahn, um ihre Figur umzudrehen, und weiche den Stacheln aus.",
     "Tryk på en bane for at vende dens figur, og undgå piggene.",
     "Tik op een baan om het figuurtje om te draaien en ontwijk de stekels.",
     "Dotknij toru, aby odwrócić jego postać, i omijaj kolce.",
     "Toca numa pista para virar a figura e evita os espinhos.",
     "Toque em uma pista para virar a figura e desvie dos espinhos."},
    Same({kUs})};
// On a desktop, the start dialog tells the keys.
constexpr Localized kKeyHint{"DailyTest.keyHint",
    {"Keys: 1 2 3 or J K L for the lanes, Space for a break.",
     "Keys: 1 2 3 or J K L for the lanes, Space for a break.",
     "Teclas: 1 2 3 o J K L para los carriles, Espacio para una pausa.",
     "Touches\u00a0: 1 2 3 ou J K L pour les pistes, Espace pour une pause.",
     "Tasten: 1 2 3 oder J K L für die Bahnen, Leertaste für eine Pause.",
     "Taster: 1 2 3 eller J K L for banerne, mellemrum for en pause.",
     "Toetsen: 1 2 3 of J K L voor de banen, spatie voor een pauze.",
     "Klawisze: 1 2 3 lub J K L dla torów, spacja na przerwę.",
     "Teclas: 1 2 3 ou J K L para as pistas, Espaço para uma pausa.",
     "Teclas: 1 2 3 ou J K L para as pistas, Espaço para uma pausa."},
    Same({kUs})};
constexpr Localized kRunsLeft{"DailyTest.runsLeft",
    {"Runs left", "Runs left", "Partidas restantes", "Parties restantes", "Läufe übrig", "Forsøg tilbage",
     "Pogingen over", "Pozostałe próby", "Jogadas restantes", "Partidas restantes"},
    Same({kUs})};
constexpr Localized kRecord{"DailyTest.record",
    {"Record", "Record", "Récord", "Record", "Rekord", "Rekord", "Record", "Rekord", "Recorde", "Recorde"},
    Same({kUs, kFr, kNl})};
constexpr Localized kStart{"DailyTest.start",
    {"Start", "Start", "Empezar", "Commencer", "Start", "Start", "Start", "Start", "Começar", "Começar"},
    Same({kUs, kDe, kDa, kNl, kPl})};
// The start button's label while no run is left; {time} is the time till charging ("9h 59m").
constexpr Localized kNextRunIn{"DailyTest.nextRunIn",
    {"Next run in {time}", "Next run in {time}", "Nueva partida en {time}", "Rejouer dans {time}",
     "Neuer Lauf in {time}", "Næste forsøg om {time}", "Opnieuw over {time}", "Kolejna próba za {time}",
     "Nova jogada em {time}", "Nova partida em {time}"},
    Same({kUs})};
constexpr Localized kPaused{"DailyTest.paused",
    {"Paused", "Paused", "En pausa", "En pause", "Pausiert", "Pause", "Gepauzeerd", "Wstrzymano", "Em pausa",
     "Pausado"},
    Same({kUs})};

}  // namespace

// The list is kept by hand: a new text of this screen has to be added here as well. It holds
// pointers to constants that live as long as the program, so callers may keep them.
const std::vector<const Localized*>& DailyTestTexts() {
  static const std::vector<const Localized*> all = {
      &kMenu,  &kPause, &kResume, &kStop,     &kOkay,  &kYourResult, &kBest,  &kNewHighscore,
      &kTimeTillCharging, &kBack, &kRecharge, &kTitle, &kHint, &kKeyHint, &kRunsLeft, &kRecord, &kStart, &kNextRunIn, &kPaused};
  return all;
}

// The record has to be loaded first, since both calls after it refresh the start button from
// drpData.
void DailyReactionTestUI::Start() {
  ReloadDailyReactionPlatformerData();
  CheckLanguage();
  OpenStartModal();
}

// Keeps a displayed time left up to date, either in the charging dialog or on the start button
// when no run is left. In other states it returns at once and requests no further frame.
void DailyReactionTestUI::Update(float) {
  const bool waiting = view.timeTillChargingModal.shownSelf();
  const bool startWithoutRuns = view.gameStartModal.shownSelf() && drpData.runsLeft <= 0;
  if (!waiting && !startWithoutRuns) return;
  // Once the window is over the runs are back: the start dialog shows them rather than a time
  // left that counts on below zero.
  if (WindowIsOver(drpData, rt().services().clock->NowUtc())) {
    // Opening the dialog also applies the recharge to drpData, so the next Update finds runs
    // available and has nothing left to count down.
    OpenStartModal();
    return;
  }
  if (waiting) RefreshTimeTillCharging();
  else RefreshStartButton();
  // The time left is shown in whole minutes: the next frame it needs is the next minute's.
  rt().NeedFrameWithin(SecondsTillNextMinuteShown(drpData, rt().services().clock->NowUtc()));
}

// The colour follows canRechargeRuns, the same flag WatchRechargeAd checks, so the button looks
// available when a tap can lead to an ad.
void DailyReactionTestUI::RefreshTimeTillCharging() {
  view.timeTillChargingInfo.SetText(GetTimeTillRecharging(drpData, rt().services().clock->NowUtc()));
  Color ink = drpData.canRechargeRuns ? kRechargeAvailable : kRechargeUsed;
  view.rechargeImage.SetColor(ink);
  view.rechargeText.text->color = ink;
}

// Null matches none of the dialogs and hides all four, which is how StartGame and
// ContinueAfterBreak clear the screen. A new dialog has to be added here and in AnyModalShown.
void DailyReactionTestUI::ShowOnly(const Object* modal) {
  for (Object* m : {&view.gameStartModal, &view.gameEndModal, &view.breakModal, &view.timeTillChargingModal})
    m->SetShown(m == modal);
}

bool DailyReactionTestUI::AnyModalShown() const {
  for (const Object* m : {&view.gameStartModal, &view.gameEndModal, &view.breakModal, &view.timeTillChargingModal})
    if (m->shownSelf()) return true;
  return false;
}

void DailyReactionTestUI::OpenStartModal() {
  ShowOnly(&view.gameStartModal);
  // Comes before the texts are set, so that the count shown already includes recharged runs.
  CheckIfRunsCanBeRecharged(drpData, rt().services().clock->NowUtc());
  view.menuModalTicketsText.SetText(std::to_string(drpData.runsLeft));
  view.menuModalHighScoreText.SetText(TimerFormatter::Format(drpData.recordInSeconds));
  RefreshStartButton();
}

// Without runs the button turns secondary and reads, for example, "Next run in 9h 59m". It is not
// disabled here: a tap reaches StartGame, which opens the charging dialog instead.
void DailyReactionTestUI::RefreshStartButton() {
  const bool none = drpData.runsLeft <= 0;
  ui::SetButtonKind(view.startButton, none ? ui::ButtonKind::Secondary : ui::ButtonKind::Primary);
  // Falls back to English, so the button gets a text even when CheckLanguage stops early because
  // no language is set.
  const int lang = Profile::LanguageOrEnglish();
  view.startText.SetText(none ? FillIn(kNextRunIn[lang], "{time}", GetTimeTillRecharging(drpData, rt().services().clock->NowUtc()))
                              : std::string(kStart[lang]));
}

// Checks the recharge again with the current time, as the start dialog may have been open for a
// long while since its own check.
void DailyReactionTestUI::StartGame() {
  UtcTime now = rt().services().clock->NowUtc();
  CheckIfRunsCanBeRecharged(drpData, now);
  if (drpData.runsLeft <= 0) {
    OpenTimeTillChargingModal();
    return;
  }
  // The run is taken and saved before the game starts, so leaving in the middle of it does not
  // give it back.
  RemoveRunLeft(drpData, now);
  Profile::SaveDailyRecord(drpData);
  game.StartGame();
  ShowOnly(nullptr);
}

// Sets the time and colours once on opening; from then on Update refreshes them while the dialog
// is shown.
void DailyReactionTestUI::OpenTimeTillChargingModal() {
  ShowOnly(&view.timeTillChargingModal);
  RefreshTimeTillCharging();
}

// Does nothing when the recharge is not available or there is no ad manager.
void DailyReactionTestUI::WatchRechargeAd() {
  if (drpData.canRechargeRuns && adManager) adManager->ShowRechargeDailyReactionPlatformerAd();
}

// Shows the result of a finished run. The best time comes from oldRecord, not from the reloaded
// record, so after a new record the player sees the time that was beaten.
void DailyReactionTestUI::EndGame(bool newRecord, int oldRecord) {
  ShowOnly(&view.gameEndModal);
  ReloadDailyReactionPlatformerData();
  view.yourResultInfo.SetText(game.GetTime());
  view.newHighscore.SetShown(newRecord);
  view.bestInfo.SetText(TimerFormatter::FormatWithLines(oldRecord));
  // Cleared because the rank arrives later or not at all; without this the line of the previous
  // run would still stand there.
  view.todayRank.SetText("");
  badgeShown_ = false;
}

// A badge takes the line over from the rank in either order: it overwrites a rank already shown,
// and badgeShown_ keeps out one that comes later. It is dropped if the end dialog has been closed.
void DailyReactionTestUI::ShowBadgeLine(const std::string& line) {
  if (!view.gameEndModal.shownSelf()) return;
  view.todayRank.SetText(line);
  badgeShown_ = true;
}

void DailyReactionTestUI::ShowTodayRank(int rank, int players) {
  if (!view.gameEndModal.shownSelf() || badgeShown_) return;  // the player has moved on, or a badge has the line
  view.todayRank.SetText(scoretext::RankLine(rank, players, Profile::LanguageOrEnglish()));
}

void DailyReactionTestUI::Break() {
  // Only a run that is going can take a break; otherwise the resume would start a run that
  // never consumed one.
  if (!game.gameIsRunning) return;
  ShowOnly(&view.breakModal);
  game.Break();
}

// Takes no further run, since StartGame has already counted this one.
void DailyReactionTestUI::ContinueAfterBreak() {
  ShowOnly(nullptr);
  game.ContinueGame();
}

void DailyReactionTestUI::Menu() { rt().LoadScene("Menu"); }

// Replaces drpData as a whole, so unsaved changes are lost. That is why StartGame saves the taken
// run before EndGame gets to reload.
void DailyReactionTestUI::ReloadDailyReactionPlatformerData() { drpData = LoadDailyRecord(rt().log(), rt().services().clock->NowUtc()); }

// Without a chosen language the labels keep the texts they were created with.
void DailyReactionTestUI::CheckLanguage() {
  auto lang = Profile::Language();
  if (!lang) return;
  int l = *lang;
  for (Object& o : view.menuTexts) o.SetText(std::string(kMenu[l]));
  const DailyTestView& v = view;
  // The first entry spells out std::pair so that the plain braces after it take the same type.
  // Each row ties a label to its text, and a label missing here is not translated by this loop.
  for (auto [label, text] :
       {std::pair{&v.pauseText, &kPause}, {&v.resumeGameText, &kResume}, {&v.stopGameText, &kStop},
        {&v.okayText, &kOkay}, {&v.yourResult, &kYourResult}, {&v.best, &kBest}, {&v.newHighscore, &kNewHighscore},
        {&v.timeTillChargingLabel, &kTimeTillCharging}, {&v.backText, &kBack}, {&v.rechargeText, &kRecharge},
        {&v.titleText, &kTitle}, {&v.hintText, &kHint}, {&v.ticketsCaption, &kRunsLeft},
        {&v.highScoreCaption, &kRecord}, {&v.breakTitle, &kPaused}})
    label->SetText(std::string((*text)[l]));
  // A pointer, unlike the labels above, because the view may have no key hint.
  if (v.keyHintText) v.keyHintText->SetText(std::string(kKeyHint[l]));
  // The start button is not in the table, as its text depends on the runs left as well as on the
  // language.
  RefreshStartButton();
}

}  // namespace tav
