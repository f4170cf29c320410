#!/usr/bin/env bash
# Takes screenshots of Dalmor's dialogs under a real X server (Xvfb with the
# openbox window manager), to check by eye that each opens centred on its
# owner at its final size and that focus shows on picture buttons. Not run
# by CI. Needs a build in build/ (scripts/run.sh or scripts/build.sh).
#
#   scripts/screenshots.sh [OUT_FOLDER] [SCREEN_SIZE]   (default /tmp/dalmor-telas 1366x768)
#
# The clicks are placed for the default screen size.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-/tmp/dalmor-telas}
size=${2:-1366x768}
tool=${SCREENSHOT_TOOL:-/work/shared/tools/screenshot}
mkdir -p "$out"

# A program folder of its own with an entry password, a few producers and a grade.
prog=$(mktemp -d)
trap 'rm -rf "$prog"' EXIT
cp -r build/bin/. "$prog/"
sqlite3 "$prog/DADOS.MDB" <<'SQL'
update parametros set senha = '1234', nome = 'CORRETORA MODELO', cidade = 'SANTOS';
insert into produtores (nome, nomecompleto, pessoa, cpf, corretora) values ('JOÃO PRODUTOR', 'João Produtor da Silva', 'F', '529.982.247-25', '0');
insert into clientes (nome, nomeordem, pessoa, cpf) values ('MARIA D''ÁVILA', 'maria d''avila', 'F', '529.982.247-25');
SQL

# shot NAME SECONDS ACTIONS...: starts Dalmor, runs each action (an xdotool
# command line, or "sleep N") on its display, and saves NAME.png after SECONDS.
shot() {
  local name=$1 wait=$2; shift 2
  local log="$out/$name.log"
  "$tool" -s "$size" -w "$wait" -o "$out/$name.png" -- "$prog/Dalmor" >"$log" 2>&1 &
  local pid=$!
  local display=""
  for _ in $(seq 100); do
    display=$(grep -o 'display :[0-9]*' "$log" 2>/dev/null | cut -d' ' -f2 || true)
    [ -n "$display" ] && break
    sleep 0.1
  done
  sleep 2.5
  for action in "$@"; do
    case "$action" in
      sleep*) $action ;;
      *) DISPLAY=$display xdotool $action ;;
    esac
  done
  wait "$pid" || true
  echo "$out/$name.png"
}

login=("type 1234" "key Return" "sleep 1")
shot 01-senha-de-entrada 4
shot 02-produtores 9 "${login[@]}" "mousemove 728 139" "click 1" "sleep 0.5" "mousemove 760 162" "click 1"
shot 03-grades 9 "${login[@]}" "mousemove 728 139" "click 1" "sleep 0.5" "mousemove 760 254" "sleep 0.6" "mousemove 960 254" "click 1"
shot 04-ajuda 9 "${login[@]}" "mousemove 1040 180" "click 1"
shot 05-parametros-confirma-com-foco 10 "${login[@]}" "mousemove 900 180" "click 1" "sleep 1" "key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"
