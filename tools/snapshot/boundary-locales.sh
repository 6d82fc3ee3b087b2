#!/usr/bin/env bash
# Compiles the boundary locales into DIR, for LOCPATH=DIR: locales whose
# texts sit just under, at and just over the room the plug-in reads each
# one with, which no installed locale comes near (a day name of 79 or 80
# UTF-16 units, a designator of 19 or 20, a currency symbol of 9 or 10, a
# date picture of 79 or 80 characters), so that a snapshot shows a change
# of any of those capacities.
#
#   tools/snapshot/boundary-locales.sh DIR
#
#   en_ZZ.UTF-8        texts one unit under the room, or exactly filling it
#   en_ZY.UTF-8        texts exactly filling the room, or one unit over
#   en_ZZ.ISO-8859-1   Latin-1 texts of the same lengths where Latin-1 can
#
# Long names are written with U+1F4B0, two UTF-16 units each: glibc 2.36's
# localedef aborts on an LC_TIME string of more than about 56 characters.
# Separators are one character each, as localedef insists, so their room is
# never filled. The sources are kept beside the compiled locales; a second
# run with the same sources compiles nothing.
set -euo pipefail
dir="${1:?usage: boundary-locales.sh DIR}"
mkdir -p "$dir"

# rep N TEXT: TEXT N times.
rep() {
  local out="" i
  for ((i = 0; i < $1; i++)); do out+="$2"; done
  printf '%s' "$out"
}
money=$'<U0001F4B0>'

# source NAME: the locale source of NAME on stdout.
source_of() {
  local day mon abday am pm symbol d_fmt t_fmt decimal thousand frac n_sign
  case "$1" in
    en_ZZ.UTF-8)
      # 79 units and less: every name fits the room of 80 with its terminator.
      day="\"$(rep 39 "$money")a\";\"$(rep 38 "$money")ab\";\"$(rep 39 "$money")\";\"$(rep 20 "$money")<U00E9><U00E9>\";\"$(rep 1 "$money")\";\"Friday\";\"<U0001F4B0>a<U0001F4B0>\""
      mon="\"$(rep 39 "$money")a\";\"$(rep 30 "$money")<U6708><U6708>\";\"March\";\"April\";\"May\";\"June\";\"July\";\"August\";\"September\";\"October\";\"November\";\"December\""
      abday="\"$(rep 39 "$money")a\";\"Mon\";\"Tue\";\"Wed\";\"Thu\";\"Fri\";\"Sat\""
      am="$(rep 19 A)" pm="$(rep 19 P)"
      symbol="$(rep 9 C)"
      d_fmt="%F %F %F %F %F %F %F %d"  # the picture: 79 characters
      t_fmt="%T %T %T %T %T %T %T %T %R %-S"  # the picture: 79 characters
      decimal="<U002C>" thousand="<U202F>" frac=3 n_sign=4
      ;;
    en_ZY.UTF-8)
      # 80 units and more: each name one unit too long, or more.
      day="\"$(rep 39 "$money")ab\";\"$(rep 40 "$money")\";\"$(rep 40 "$money")a\";\"$(rep 41 "$money")\";\"Thursday\";\"Friday\";\"Saturday\""
      mon="\"$(rep 39 "$money")ab\";\"$(rep 40 "$money")\";\"March\";\"April\";\"May\";\"June\";\"July\";\"August\";\"September\";\"October\";\"November\";\"December\""
      abday="\"$(rep 40 "$money")\";\"Mon\";\"Tue\";\"Wed\";\"Thu\";\"Fri\";\"Sat\""
      am="$(rep 20 A)" pm="$(rep 18 P)<U0001F4B0>"
      symbol="$(rep 10 C)"
      d_fmt="%F %F %F %F %F %F %F %d."  # the picture: 80 characters
      t_fmt="%T %T %T %T %T %T %T %T %T"  # the picture: 80 characters
      decimal="<U066B>" thousand="<U066C>" frac=0 n_sign=0
      ;;
    en_ZZ.ISO-8859-1)
      day="\"$(rep 50 "<U00E9>")\";\"Monday\";\"Tuesday\";\"Wednesday\";\"Thursday\";\"Friday\";\"<U00FF><U00DF><U00A0>\""
      mon="\"J<U00E4>nner\";\"February\";\"March\";\"April\";\"May\";\"June\";\"July\";\"August\";\"September\";\"October\";\"November\";\"December\""
      abday="\"Sun\";\"Mon\";\"Tue\";\"Wed\";\"Thu\";\"Fri\";\"Sat\""
      am="$(rep 19 "<U00E9>")" pm="$(rep 20 "<U00E8>")"
      symbol="$(rep 9 "<U00A4>")"
      d_fmt="%d.%m.%Y" t_fmt="%H:%M:%S"
      decimal="<U002C>" thousand="<U00A0>" frac=2 n_sign=1
      ;;
  esac
  cat <<EOF
comment_char %
escape_char /
LC_IDENTIFICATION
copy "en_US"
END LC_IDENTIFICATION
LC_CTYPE
copy "en_US"
END LC_CTYPE
LC_COLLATE
copy "en_US"
END LC_COLLATE
LC_TIME
abday $abday
day $day
abmon "Jan";"Feb";"Mar";"Apr";"May";"Jun";"Jul";"Aug";"Sep";"Oct";"Nov";"Dec"
mon $mon
am_pm "$am";"$pm"
d_t_fmt "%a %d %b %Y %r %Z"
d_fmt "$d_fmt"
t_fmt "$t_fmt"
t_fmt_ampm "%I:%M:%S %p"
week 7;19971130;4
first_weekday 2
END LC_TIME
LC_NUMERIC
decimal_point "$decimal"
thousands_sep "$thousand"
grouping 3;2
END LC_NUMERIC
LC_MONETARY
int_curr_symbol "ZZZ "
currency_symbol "$symbol"
mon_decimal_point "$decimal"
mon_thousands_sep "$thousand"
mon_grouping 3;2
positive_sign "+"
negative_sign "-"
int_frac_digits 2
frac_digits $frac
p_cs_precedes 1
p_sep_by_space 1
n_cs_precedes 0
n_sep_by_space 2
p_sign_posn 1
n_sign_posn $n_sign
END LC_MONETARY
LC_MESSAGES
copy "en_US"
END LC_MESSAGES
LC_PAPER
copy "en_US"
END LC_PAPER
LC_NAME
copy "en_US"
END LC_NAME
LC_ADDRESS
copy "en_US"
END LC_ADDRESS
LC_TELEPHONE
copy "en_US"
END LC_TELEPHONE
LC_MEASUREMENT
measurement 1
END LC_MEASUREMENT
EOF
}

for name in en_ZZ.UTF-8 en_ZY.UTF-8 en_ZZ.ISO-8859-1; do
  src="$dir/$name.source"
  source_of "$name" >"$src.new"
  if [ -d "$dir/$name" ] && cmp -s "$src" "$src.new"; then
    rm "$src.new"
    continue
  fi
  mv "$src.new" "$src"
  rm -rf "${dir:?}/$name"
  # -c: warnings (an unknown currency code) do not stop it; what it wrote is
  # checked instead.
  localedef -c -i "$src" -f "${name#*.}" "$dir/$name" >"$dir/$name.log" 2>&1 || true
  if [ "$(LOCPATH="$dir" LC_ALL="$name" locale charmap 2>&1)" != "${name#*.}" ]; then
    rm -rf "${dir:?}/$name" "$src"
    echo "boundary-locales.sh: localedef could not compile $name (log: $dir/$name.log)" >&2
    exit 1
  fi
done
