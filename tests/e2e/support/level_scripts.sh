# Sourced by tests/e2e/whole_game.sh: how a script plays an attempt at each level to its target,
# with three rounds and no countdown. Without a countdown the rounds follow each other at once:
# the answer that ends one round starts the next within the same frame, so the lines of a round
# begin in that round.
#
# A level whose answers a script knows in advance has `rounds_N ROUND`, which prints its lines.
# A level whose answers depend on what the round shows has `look_N`, the lines that print the
# round, and `solve_N ROUND`, which reads what they printed on standard input and prints the
# lines that answer it. The answers are found a round at a time: the run that looks at round r
# plays everything before it (the game so far, then rounds 1 to r - 1 of this level) and prints
# round r, so it sees the same draws as the run that answers it.
#
# Every solver answers a little after the round shows what it needs (12 to 24 frames), so the
# results lie far inside the targets, and the lines check what they rely on as they go.

# The text of the printed object PATH in the lines on standard input (the last such line).
text_of() { sed -n "s|^$1 shown=[a-z]* text=\"\([^\"]*\)\".*|\1|p" | tail -n 1; }

# The colour of the printed object PATH, as four numbers with blanks ("1 0 0.5 1").
color_of() { sed -n "s|^$1 shown=.* color=\([0-9.,]*\) .*|\1|p" | tail -n 1 | tr ',' ' '; }

# The picture of the printed object PATH ("Star").
picture_of() { sed -n "s|^$1 shown=.* picture=\([A-Za-z]*\).*|\1|p" | tail -n 1; }

# A result text ("1:05") as hundredths (105).
hundredths() { awk -F: '{ print $1 * 100 + $2 }'; }

is_look_level() {
  case $1 in 1 | 2 | 6 | 21 | 24) return 1 ;; *) return 0 ;; esac
}

# ---- Level1 and Level24: sixteen numbers in order, up and down.

rounds_1() {
  echo 'expect Play/Grid/Number1 shown true'
  for n in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do echo "tap Play/Grid/Number$n"; done
}

rounds_24() {
  echo 'expect Play/Grid/Number16 shown true'
  for n in 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1; do echo "tap Play/Grid/Number$n"; done
}

# ---- Level2: the frame turns red; a quarter of a second later, a tap.

rounds_2() {
  echo 'wait-until Play/Frame color "1 0 0 1" 5'
  echo 'frames 15'
  echo 'tap Play/Frame'
}

# ---- Level3: the larger of two numbers, after at most 5.99 s.

look_3='wait 6.1
print Play/LeftNumber/Number1
print Play/RightNumber/Number2'

solve_3() {
  shown=$(cat)
  left=$(printf '%s\n' "$shown" | text_of Play/LeftNumber/Number1)
  right=$(printf '%s\n' "$shown" | text_of Play/RightNumber/Number2)
  [ -n "$left" ] && [ -n "$right" ] && [ "$left" -ne "$right" ] || return 1
  if [ "$left" -gt "$right" ]; then side=LeftNumber; else side=RightNumber; fi
  echo "wait-until Play/LeftNumber/Number1 text \"$left\" 7"
  echo "expect Play/RightNumber/Number2 text \"$right\""
  echo 'frames 18'
  echo "tap Play/$side"
}

# ---- Level4: the number written as a word; a tap on it, or its key.

look_4='print Play/Target/NumberText'

solve_4() {
  word=$(text_of Play/Target/NumberText)
  n=0
  for w in One Two Three Four Five Six Seven Eight Nine; do
    n=$((n + 1))
    [ "$w" = "$word" ] && break
  done
  [ "$w" = "$word" ] || return 1
  echo 'frames 12'
  echo "expect Play/Target/NumberText text $word"
  if [ $(($1 % 2)) -eq 1 ]; then echo "tap Play/Grid/Number$n"; else echo "key $n"; fi
}

# ---- Level5 and Level7: a sound or a vibration a script cannot sense. The look taps 4.5 s into
# the round, after the latest stimulus (3.99 s), and reads the round's result: the stimulus came
# that long before the tap. The answer taps 0.3 s after it.

look_stimulus='wait 4.5
tap Play/TapField
print TopBar/RoundResult'

solve_stimulus() {
  late=$(text_of TopBar/RoundResult | hundredths)
  [ -n "$late" ] && [ "$late" -ge 1 ] && [ "$late" -le 250 ] || return 1
  echo "wait $(awk -v late="$late" 'BEGIN { printf "%.2f", 4.5 - late / 100 + 0.3 }')"
  echo 'tap Play/TapField'
}

look_5=$look_stimulus
look_7=$look_stimulus
solve_5() { solve_stimulus "$@"; }
solve_7() { solve_stimulus "$@"; }

# ---- Level6: six dots turn red at their own moments, within 6 s. The script taps the six in
# turn, over and over (a tap on a grey dot costs nothing), so every red dot is tapped within a
# fifth of a second. The points are the dots' centres as fractions of the screen; a tap there
# after the last round lands on the end panel's card or scrim, which has no control there.

rounds_6() {
  [ "$1" -eq 3 ] || return 0  # the taps run on through all three rounds
  n=0
  while [ $n -lt 100 ]; do  # 20 s, more than three rounds of at most 6 s
    for y in 0.19010 0.54427 0.89844; do
      echo "tap-at 0.12963 $y"
      echo "tap-at 0.87037 $y"
    done
    n=$((n + 1))
  done
}

# ---- Level8: a sum against a number; the sign between them, by its key, its button or its arrow.

look_8='print Play/TaskCard/Calculation
print Play/TaskCard/ReferenceValue'

solve_8() {
  shown=$(cat)
  calc=$(printf '%s\n' "$shown" | text_of Play/TaskCard/Calculation)
  ref=$(printf '%s\n' "$shown" | text_of Play/TaskCard/ReferenceValue)
  case "$calc:$ref" in [0-9]*+[0-9]*:[0-9]*) ;; *) return 1 ;; esac
  sum=$((${calc%+*} + ${calc#*+}))
  if [ "$sum" -lt "$ref" ]; then sign='<' button=Smaller arrow=Left
  elif [ "$sum" -eq "$ref" ]; then sign='=' button=Equal arrow=Down
  else sign='>' button=Greater arrow=Right; fi
  echo 'frames 12'
  case $(($1 % 3)) in
    1) echo "key $sign" ;;
    2) echo "tap Play/$button" ;;
    0) echo "key $arrow" ;;
  esac
}

# ---- Level9: a colour word in a colour, a new pair every 1.3 s until the word names its own
# colour. The look reads each pair in the middle of its 1.3 s; the answer waits into the pair
# before the match, then for what tells the match from it (its colour, or else its word).

look_9=$(
  echo 'wait 0.65'
  echo 'print Play/Screen/ColorText'
  i=1
  while [ $i -lt 40 ]; do
    echo 'wait 1.3'
    echo 'print Play/Screen/ColorText'
    i=$((i + 1))
  done
)

solve_9() {
  pairs=$(awk '
    /^Play\/Screen\/ColorText / {
      word = $0; sub(/.* text="/, "", word); sub(/".*/, "", word)
      color = $0; sub(/.* color=/, "", color); sub(/ .*/, "", color)
      print word, color
    }')
  match=$(printf '%s\n' "$pairs" | awk '
    $1 == "GREEN" && $2 == "0,0.7843,0,1" || $1 == "RED" && $2 == "1,0,0,1" ||
    $1 == "BLACK" && $2 == "0,0,0,1" || $1 == "BLUE" && $2 == "0,0,1,1" || $1 == "GREY" && $2 == "0.5,0.5,0.5,1" {
      print NR - 1; exit
    }')
  [ -n "$match" ] || return 1
  now=$(printf '%s\n' "$pairs" | sed -n "$((match + 1))p")
  word=${now%% *} color=$(echo "${now#* }" | tr ',' ' ')
  if [ "$match" -gt 0 ]; then
    before=$(printf '%s\n' "$pairs" | sed -n "${match}p")
    echo "wait $(awk -v k="$match" 'BEGIN { printf "%.2f", 1.3 * (k - 1) + 0.65 }')"
    if [ "${before#* }" != "${now#* }" ]; then
      echo "wait-until Play/Screen/ColorText color \"$color\" 1.3"
    else
      echo "wait-until Play/Screen/ColorText text $word 1.3"
    fi
  fi
  echo "expect Play/Screen/ColorText text $word"
  echo "expect Play/Screen/ColorText color \"$color\""
  echo 'frames 18'
  echo 'tap Play/Screen'
}

# ---- Level10 and Level25: sixteen cards show four red dots for a second, then their backs (the
# turning board turns first); the four are uncovered a little after they may be.

look_cards='tree Play/Board
wait-until Play/Board/Card0/Face shown false 2
wait 3.1
print Play/Board'

solve_cards() {
  shown=$(cat)
  dots=$(printf '%s\n' "$shown" | sed -n 's/^Play\/Board\/Card\([0-9]*\)\/Face\/Mark .*color=1,0,0,1.*/\1/p' | tr '\n' ' ')
  turn=$(printf '%s\n' "$shown" | sed -n 's/^Play\/Board shown=.* rotation=\([0-9]*\).*/\1/p')
  set -- $dots
  [ $# -eq 4 ] || return 1
  echo 'wait-until Play/Board/Card0/Face shown false 2'
  [ -z "$turn" ] || echo "wait-until Play/Board rotation $turn 4"
  echo 'frames 12'
  for card in "$@"; do echo "tap Play/Board/Card$card"; done
}

look_10=$look_cards
look_25=$look_cards
solve_10() { solve_cards "$@"; }
solve_25() { solve_cards "$@"; }

# ---- Level11: two 6 x 6 patterns; does a turn of the first give the second?

look_11='tree Play/Image1
tree Play/Image2'

solve_11() {
  answer=$(awk '
    /^Play\/Image[12]\/Cell[0-9]+ / {
      split($1, p, "/"); img = substr(p[2], 6); i = substr(p[3], 5)
      on = index($0, "color=0,1,0,1") > 0
      if (img == 1) a[int(i / 6), i % 6] = on; else b[int(i / 6), i % 6] = on
      n++
    }
    END {
      if (n != 72) exit
      found = 0
      for (t = 1; t <= 3; t++) {
        same = 1
        for (r = 0; r < 6; r++) for (c = 0; c < 6; c++) {
          if (t == 1) v = a[5 - c, r]; else if (t == 2) v = a[5 - r, 5 - c]; else v = a[c, 5 - r]
          if (v != b[r, c]) same = 0
        }
        if (same) found = 1
      }
      print found ? "Match" : "NoMatch"
    }')
  [ -n "$answer" ] || return 1
  echo 'frames 24'
  echo "tap Play/${answer}Button"
}

# ---- Level12: sixteen triangles; the two that point another way.

look_12='tree Play'

solve_12() {
  cells=$(awk '
    /^Play\/Cell[0-9]+\/Triangle / {
      split($1, p, "/"); i = substr(p[2], 5)
      turn[i] = 0
      for (f = 2; f <= NF; f++) if ($f ~ /^rotation=/) turn[i] = substr($f, 10)
      count[turn[i]]++
      n++
    }
    END {
      if (n != 16) exit
      for (t in count) if (count[t] > 2) common = t
      for (i = 0; i < 16; i++) if (turn[i] != common) print i
    }')
  set -- $cells
  [ $# -eq 2 ] || return 1
  echo 'frames 24'
  for cell in "$@"; do echo "tap Play/Cell$cell"; done
}

# ---- Level13: a direction word; a swipe that way (y of the points grows downward).

look_13='print Play/DirectionCard/Direction'

solve_13() {
  word=$(text_of Play/DirectionCard/Direction)
  case "$word" in
    Up) from='0.5 0.6' to='0.5 0.45' ;;
    Right) from='0.4 0.5' to='0.6 0.5' ;;
    Down) from='0.5 0.45' to='0.5 0.6' ;;
    Left) from='0.6 0.5' to='0.4 0.5' ;;
    *) return 1 ;;
  esac
  echo 'frames 12'
  echo "expect Play/DirectionCard/Direction text $word"
  echo "touch down $from"
  echo "touch up $to"
}

# ---- Level14: "_+3=4"; the digit in place of the "_", by its key or its button.

look_14='print Play/TaskCard/Task'

solve_14() {
  task=$(text_of Play/TaskCard/Task)
  op=$(printf '%s' "$task" | cut -c2) k=$(printf '%s' "$task" | cut -c3) r=$(printf '%s' "$task" | cut -c5)
  case "$op" in
    /) a=$((k * r)) ;;
    \*) a=$((r / k)) ;;
    +) a=$((r - k)) ;;
    *) return 1 ;;
  esac
  echo 'frames 12'
  if [ $(($1 % 2)) -eq 1 ]; then echo "key $a"; else echo "tap-text $a"; fi
}

# ---- Level15: a colour to find among nine buttons named by their colours.

look_15='print Play/Target/ColorViewer'

solve_15() {
  case "$(color_of Play/Target/ColorViewer)" in
    '1 0 0 1') name=Red ;;
    '1 1 0 1') name=Yellow ;;
    '1 0 1 1') name=Magenta ;;
    '0 1 0 1') name=Green ;;
    '0 0 0 1') name=Black ;;
    '0 1 1 1') name=Cyan ;;
    '0 0 1 1') name=Blue ;;
    '1 0.5 0 1') name=Orange ;;
    '0.5 0.5 0.5 1') name=Grey ;;
    *) return 1 ;;
  esac
  echo 'frames 12'
  echo "tap Play/Grid/$name"
}

# ---- Level16: sixteen boxes of one colour, one of a slightly different shade.

look_16='tree Play'

solve_16() {
  odd=$(awk '
    /^Play\/Box[0-9]+ / { box = substr($1, 9); color[box] = $3; count[$3]++; n++ }
    END {
      if (n != 16) exit
      for (b in color) if (count[color[b]] == 1) print b
    }')
  [ -n "$odd" ] || return 1
  echo 'frames 12'
  echo "tap Play/Box$odd"
}

# ---- Level17: the dots on the card; their number, by its key or its button.

look_17=$(i=0; while [ $i -lt 15 ]; do echo "print Play/DotCard/DotGrid/Dot$i"; i=$((i + 1)); done)

solve_17() {
  count=$(grep -c '^Play/DotCard/DotGrid/Dot[0-9]* .*color=[0-9.]*,[0-9.]*,[0-9.]*,1 ' || true)
  [ "$count" -ge 3 ] || return 1
  echo 'frames 12'
  if [ $(($1 % 2)) -eq 1 ]; then echo "key $count"; else echo "tap-text $count"; fi
}

# ---- Level18: one of four fields turns blue-grey within 2.99 s; a tap on it.

look_18='wait 3.1
print Play/Field0
print Play/Field1
print Play/Field2
print Play/Field3'

solve_18() {
  field=$(sed -n 's/^Play\/Field\([0-3]\) .*color=0.3,0.3,0.5,1 .*/\1/p')
  [ -n "$field" ] || return 1
  echo "wait-until Play/Field$field color \"0.3 0.3 0.5 1\" 4"
  echo 'frames 15'
  echo "tap Play/Field$field"
}

# ---- Level19: nine digits to remember; hide them, one wrong digit (it only costs time), then all
# nine, by keys or by buttons.

look_19='print Play/NumberCard/NumberText'

solve_19() {
  digits=$(text_of Play/NumberCard/NumberText)
  [ -n "$digits" ] || return 1
  first=${digits%% *}
  echo 'frames 12'
  if [ $(($1 % 2)) -eq 1 ]; then
    echo 'key Return'
    echo "key $((first % 9 + 1))"
    for d in $digits; do echo "key $d"; done
  else
    echo 'tap Play/HideButton'
    echo "tap Play/Digit$((first % 9 + 1))"
    for d in $digits; do echo "tap Play/Digit$d"; done
  fi
}

# ---- Level20: five numbers; the first place of the largest, by its key or a tap.

look_20='print Play/Number1/Label
print Play/Number2/Label
print Play/Number3/Label
print Play/Number4/Label
print Play/Number5/Label'

solve_20() {
  shown=$(cat)
  best=-1 place=0
  for i in 1 2 3 4 5; do
    n=$(printf '%s\n' "$shown" | text_of "Play/Number$i/Label")
    [ -n "$n" ] || return 1
    if [ "$n" -gt "$best" ]; then best=$n place=$i; fi
  done
  echo 'frames 12'
  if [ $(($1 % 2)) -eq 1 ]; then echo "key $place"; else echo "tap Play/Number$place"; fi
}

# ---- Level21: the watch shows the time for three seconds; a press at ten seconds by the button,
# Space and Return. The round's first frame is the one its start was pressed in.

rounds_21() {
  echo 'expect Play/WatchFace/Stopwatch shown true'
  echo 'frames 180'
  echo 'expect Play/WatchFace/Stopwatch shown false'
  echo 'frames 418'
  case $1 in
    1) echo 'tap Play/PressButton' ;;
    2) echo 'key Space' ;;
    3) echo 'key Return' ;;
  esac
}

# ---- Level22: eight of nine fields flash red for 0.1 s each within 5.09 s; the one that never
# did is tapped a little after the last flash ends. The look reads the fields every second frame.

look_22=$(
  i=0
  while [ $i -lt 160 ]; do
    for f in 0 1 2 3 4 5 6 7 8; do echo "print Play/Field$f"; done
    echo 'frames 2'
    i=$((i + 1))
  done
)

solve_22() {
  fields=$(awk '
    /^Play\/Field[0-8] / {
      f = substr($1, 11)
      if (f == 0) sample++
      if (index($0, "color=1,0,0,1")) { red[f] = 1; if (!(f in first)) first[f] = sample }
    }
    END {
      never = -1; last = -1
      for (f = 0; f < 9; f++) {
        if (!(f in red)) { if (never >= 0) exit; never = f; continue }
        if (last < 0 || first[f] > first[last]) last = f
      }
      if (never >= 0 && last >= 0) print never, last
    }')
  set -- $fields
  [ $# -eq 2 ] || return 1
  echo "wait-until Play/Field$2 color \"1 0 0 1\" 6"
  echo "wait-until Play/Field$2 color \"0.9 0.9 0.9 1\" 1"
  echo 'frames 15'
  echo "tap Play/Field$1"
}

# ---- Level23: six digits shown one after another; one wrong digit, then the six in order, by
# keys or by buttons.

look_23='print Play/SequenceCard/Shown0
print Play/SequenceCard/Shown1
print Play/SequenceCard/Shown2
print Play/SequenceCard/Shown3
print Play/SequenceCard/Shown4
print Play/SequenceCard/Shown5'

solve_23() {
  shown=$(cat)
  digits=''
  for i in 0 1 2 3 4 5; do digits="$digits $(printf '%s\n' "$shown" | text_of "Play/SequenceCard/Shown$i")"; done
  round=$1
  set -- $digits
  [ $# -eq 6 ] || return 1
  echo 'frames 12'
  if [ $((round % 2)) -eq 1 ]; then
    echo "key $(($1 % 6 + 1))"
    for d in "$@"; do echo "key $d"; done
  else
    echo "tap Play/Digit$(($1 % 6 + 1))"
    for d in "$@"; do echo "tap Play/Digit$d"; done
  fi
}

# ---- Level26: a shape to find among nine buttons that show one each.

look_26='tree Play'

solve_26() {
  shown=$(cat)
  given=$(printf '%s\n' "$shown" | picture_of Play/Target/GivenShape)
  button=$(printf '%s\n' "$shown" | sed -n "s|^Play/Grid/\(Shape[1-9]\)/Face/Picture .* picture=$given .*|\1|p")
  [ -n "$given" ] && [ "$(printf '%s\n' "$button" | wc -l)" -eq 1 ] && [ -n "$button" ] || return 1
  echo 'frames 12'
  echo "tap Play/Grid/$button"
}
