/*
 * Runs two memory rounds in which some cards carry a dot, are shown for a second, covered, and
 * then uncovered by tapping. StartNewLevel picks the dotted cards with SetDotList and paints them
 * with DrawCards. Update calls CoverCards once the clock reaches one second, which sets the flag
 * that Open needs before it takes a tap. Open counts the dotted cards and answers at the last one.
 * The second level also turns the board after covering, using negative clock time as the seconds
 * left of the turn.
 */
#include "levels/dot_grid_levels.h"

#include <cmath>

#include "engine/random.h"
#include "engine/runtime.h"

namespace tav {
namespace {

constexpr Localized kVisualMemoryDescription{"VisualMemory.description",
    {"On 16 cards you will see a total of 4 red dots. Remember where they are! As soon as the boxes close, you have "
     "to uncover the cards you have memorised as quickly as possible!",
     "On 16 cards you will see a total of 4 red dots. Remember where they are! Because as soon as the boxes close, you "
     "must uncover the cards that you have memorized as quickly as possible!",
     "En 16 cartas verás un total de 4 puntos rojos. ¡Recuerda dónde están! En cuanto las casillas se cierren, tienes "
     "que descubrir lo más rápido posible las cartas que has memorizado.",
     "Sur 16 cartes, tu verras en tout 4 points rouges. Retiens où ils se trouvent\u00A0! Dès que les cases se "
     "ferment, tu dois découvrir le plus vite possible les cartes que tu as mémorisées\u00A0!",
     "Auf 16 Karten siehst du insgesamt 4 rote Punkte. Merke dir, wo sie sind! Sobald sich die Felder schließen, musst "
     "du die gemerkten Karten so schnell wie möglich aufdecken!",
     "På 16 kort ser du i alt 4 røde prikker. Husk, hvor de er! Så snart felterne lukker, skal du hurtigst muligt "
     "vende de kort, du har husket!",
     "Op 16 kaarten zie je in totaal 4 rode stippen. Onthoud waar ze zijn! Zodra de vakjes sluiten, moet je de "
     "onthouden kaarten zo snel mogelijk omdraaien!",
     "Na 16 kartach zobaczysz łącznie 4 czerwone kropki. Zapamiętaj, gdzie są! Gdy tylko pola się zamkną, odkryj jak "
     "najszybciej zapamiętane karty!",
     "Em 16 cartas verás um total de 4 pontos vermelhos. Lembra-te de onde estão! Assim que as caixas se fecharem, "
     "tens de destapar o mais depressa possível as cartas que memorizaste!",
     "Em 16 cartas você verá um total de 4 pontos vermelhos. Lembre-se de onde estão! Assim que as caixas se fecharem, "
     "você tem que revelar o mais rápido possível as cartas que memorizou!"}};

constexpr Localized kRotatedPointsDescription{"RotatedPoints.description",
    {"On 16 cards you will see a total of 4 red dots. Note where they are located. The cards are covered and then the "
     "board is rotated. After it stops again, you have to uncover the cards you remembered as quickly as possible!",
     "On 16 cards you will see a total of 4 red dots. Note where they are located. The cards are covered and then the "
     "playing field is turned. After it stops again, you must uncover the cards you memorized as quickly as possible!",
     "En 16 cartas verás un total de 4 puntos rojos. Fíjate en dónde están. Las cartas se tapan y luego el tablero "
     "gira. Cuando se detenga, ¡descubre lo más rápido posible las cartas que recuerdas!",
     "Sur 16 cartes, tu verras en tout 4 points rouges. Note où ils se trouvent. Les cartes sont couvertes, puis le "
     "plateau tourne. Dès qu'il s'arrête, découvre le plus vite possible les cartes que tu as retenues\u00A0!",
     "Auf 16 Karten siehst du insgesamt 4 rote Punkte. Merke dir, wo sie liegen. Die Karten werden verdeckt, dann "
     "dreht sich das Spielfeld. Steht es still, deckst du die gemerkten Karten so schnell wie möglich auf!",
     "På 16 kort ser du i alt 4 røde prikker. Læg mærke til, hvor de er. Kortene dækkes til, og så drejes "
     "spillepladen. Når den står stille igen, skal du hurtigst muligt vende de kort, du har husket!",
     "Op 16 kaarten zie je in totaal 4 rode stippen. Let op waar ze liggen. De kaarten worden bedekt en dan draait "
     "het speelveld. Zodra het stilstaat, moet je de onthouden kaarten zo snel mogelijk omdraaien!",
     "Na 16 kartach zobaczysz łącznie 4 czerwone kropki. Zapamiętaj, gdzie leżą. Karty zostaną zakryte, a plansza się "
     "obróci. Gdy znów się zatrzyma, odkryj jak najszybciej zapamiętane karty!",
     "Em 16 cartas verás um total de 4 pontos vermelhos. Repara onde estão. As cartas são tapadas e depois o "
     "tabuleiro roda. Quando parar, tens de destapar o mais depressa possível as cartas de que te lembras!",
     "Em 16 cartas você verá um total de 4 pontos vermelhos. Observe onde estão. As cartas são cobertas e depois o "
     "tabuleiro gira. Quando ele parar, você tem que revelar o mais rápido possível as cartas que memorizou!"}};

Object* MarkOf(Object* face) { return face ? face->FindPath("Mark") : nullptr; }

}  // namespace

const std::vector<const Localized*>& DotGridLevelTexts() {
  static const std::vector<const Localized*> all = {&kVisualMemoryDescription, &kRotatedPointsDescription};
  return all;
}

// ---- What the two share ----

void DotGridLevel::SetDotList() {
  Generator random(*rt().services().seeds);
  std::vector<int> candidates;
  for (int i = 0; i < kCards; ++i) candidates.push_back(i);
  std::vector<int> chosen;
  for (int n = 0; n < kDots; ++n) {
    // Draws without putting back, so the chosen cards are distinct: if position 3 of the full pool
    // takes card 3, the pool closes up and position 3 next time means card 4. The upper end
    // shrinks with the pool.
    int k = random.Between(0, static_cast<int>(candidates.size()) - 1);
    chosen.push_back(candidates[static_cast<size_t>(k)]);
    candidates.erase(candidates.begin() + k);
  }
  dots.assign(kCards, false);
  for (int c : chosen) dots[static_cast<size_t>(c)] = true;
}

void DotGridLevel::DrawCards() {
  // Blank cards get their picture set too, so a dot from the last round cannot remain. A face
  // without a mark is still shown.
  for (size_t i = 0; i < images.size(); ++i) {
    if (Object* mark = MarkOf(images[i]); mark && mark->image) {
      const CardPicture& face = i < dots.size() && dots[i] ? redDot : blank;
      mark->image->picture = face.picture;
      mark->image->color = face.color;
    }
    if (images[i]) images[i]->SetShown(true);
  }
}

void DotGridLevel::CoverCards() {
  for (Object* face : images)
    if (face) face->SetShown(false);
  opened = 0;
  covered = true;
}

void DotGridLevel::Open(int id) {
  // Until CoverCards has run, the cards lie open and a tap must not count.
  if (!covered || !Accepting() || !Uncovering()) return;
  if (id < 0 || id >= static_cast<int>(images.size()) || !images[static_cast<size_t>(id)]) return;
  Object& face = *images[static_cast<size_t>(id)];
  if (face.shownSelf()) return;  // an uncovered card counts once
  face.SetShown(true);
  if (dots[static_cast<size_t>(id)]) ++opened;  // a blank card costs only time
  if (opened == kDots) Answer(true);
}

void DotGridLevel::ListBindings(Bindings& b) const {
  TimedLevel::ListBindings(b);
  b.List("images", images, kCards);
  // Adds a null entry for each face without a mark, null faces included. The index in the name is
  // literal text, so the entry does not tell which card it is.
  for (Object* face : images)
    if (!MarkOf(face)) b.Field("images[i]/Mark", nullptr);
}

// ---- VisualMemory ----

VisualMemory::VisualMemory() : DotGridLevel(kLevelId, kVisualMemoryDescription) {}

void VisualMemory::StartNewLevel() {
  BeginRound();
  covered = false;
  SetDotList();
  DrawCards();
}

void VisualMemory::Update(float dt) {
  if (!Tick(dt)) return;
  // The flag makes this happen once a round: the restarted clock can pass one second again while
  // the player is still uncovering.
  if (time >= 1.0f && !covered) {
    CoverCards();
    // From here the clock counts the seconds since covering, the covering frame left out.
    RestartClock();
  }
}

// ---- RotatedPoints ----

RotatedPoints::RotatedPoints() : DotGridLevel(kLevelId, kRotatedPointsDescription) {}

void RotatedPoints::StartNewLevel() {
  BeginRound();
  covered = false;
  if (grid) grid->rect.rotation = 0;  // a new round starts upright, wherever the last one ended
  // RotateGrid also runs while the cards are being shown, and with the clock at or above 0 it puts
  // the board at this target at once. The last round's value left here would tilt the board
  // straight away.
  gridRotationDegrees = 0;
  SetDotList();
  DrawCards();
}

void RotatedPoints::Update(float dt) {
  if (!Tick(dt)) return;  // paused: the board stands where it is
  // The flag matters after the turn as well, when the clock passes 1 again and would otherwise
  // start another turn.
  if (time >= 1.0f && !covered) {
    CoverCards();
    Generator random(*rt().services().seeds);
    // The range leaves out 0, so the board does turn: q = 2 means 180 degrees, with the clock set
    // to -2.
    int q = random.Between(1, 3);
    gridRotationDegrees = q * 90;
    // A quarter turn a second: the clock runs up from -q and the uncovering starts at 0.
    time = static_cast<float>(-q);
  }
  RotateGrid(dt);
}

double RotatedPoints::getRotationZ(const RectTransform& transform) {
  // fmod keeps the sign, so -90 stays -90 and then becomes 270. A tiny negative value can round to
  // exactly 360 when 360 is added, which the last line turns into 0. The result is thus at least 0
  // and below 360, the range in which the targets 0 to 270 lie.
  double a = std::fmod(static_cast<double>(transform.rotation), 360.0);
  if (a < 0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;
}

void RotatedPoints::RotateGrid(float dt) {
  if (!grid) return;
  double target = gridRotationDegrees;
  double t = time;
  // The angle is read back each frame, so the steps adapt to uneven frame times. For a 90 degree
  // turn with dt = 0.25, the step at t = -1 is 90 * 0.25 / 1 = 22.5, and at t = -0.75 it is 67.5 *
  // 0.25 / 0.75 = 22.5 again, so the speed stays even.
  double current = getRotationZ(grid->rect);
  double angle;
  if (t >= 0 || -t < static_cast<double>(dt)) {
    // The turn is over, or ends within this frame: the board stands at its target. The step
    // towards it would otherwise divide by zero with the clock at 0, or carry the board past its
    // target in the last frame.
    angle = target;
  } else {
    // The share dt / |t| of what is left, so the board reaches its target as the clock reaches 0.
    angle = current - (target - current) / t * dt;
  }
  grid->rect.rotation = static_cast<float>(angle);
}

void RotatedPoints::ListBindings(Bindings& b) const {
  DotGridLevel::ListBindings(b);
  b.Field("grid", grid);
}

}  // namespace tav
