#!/usr/bin/env bash
# The game against the local house-ad server: the server is started on a free port of
# 127.0.0.1, marudo3d plays headless with the bot pointed at it, and the server's event log
# shows the game's one queue request while the game's log shows every unit's queue filled and
# the first files received. The remote values ask for a house interstitial and a house
# rewarded ad every second time, so within the run both are shown and their impressions reach
# the server (with seed 3 the first house rewarded ad comes after about 140 s). A second run
# draws offscreen and writes square.png with the house square's video frame in the UI
# (skipped with a note where no GL context can be made). The server is stopped by its own pid.
#   house_ads_check.sh <houseads_server> <marudo3d> <work folder>
set -u
server_program=$1
game=$2
work=$3

rm -rf "$work"
mkdir -p "$work/game"
"$server_program" 0 --log "$work/events.jsonl" >"$work/server.out" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null' EXIT

fail() {
  echo "house_ads_check: $1" >&2
  echo "--- server output" >&2
  cat "$work/server.out" >&2
  [ -f "$work/game.out" ] && { echo "--- game output (house ads)" >&2; grep -a -E '\[CP\]|\[cp\]|nimbo' "$work/game.out" | head -50 >&2; }
  exit 1
}

url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/^houseads_server: listening on //p' "$work/server.out")
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the server ended before it listened"
  sleep 0.1
done
[ -n "$url" ] || fail "the server printed no address"
case "$url" in http://127.0.0.1:*) ;; *) fail "the server listens on $url, not on 127.0.0.1" ;; esac

echo '{"NimboInterstitialInterval": "2", "NimboRewardedInterval": "2", "NimboBannerInterval": "2", "BannerRefreshTime": "10"}' \
  >"$work/game/remote_config.json"
"$game" --headless --autoplay --seconds 240 --fixed-dt 0.0166667 --seed 3 --data-dir "$work/game" --verbose \
  --houseads-url "$url" >"$work/game.out" 2>&1 || fail "marudo3d ended with $?"

queue_requests=$(grep -c '"event":"queue"' "$work/events.jsonl" 2>/dev/null || true)
[ "$queue_requests" = "1" ] || fail "expected one queue request in the server's log, found ${queue_requests:-none}"
for unit in Banner EmbeddedSquare Interstitial Rewarded; do
  grep -q -F "[CP] Finished setting waterfalls data for $unit" "$work/game.out" || fail "no waterfall for $unit"
done
grep -q -F "[CP] Received asset $url" "$work/game.out" || fail "no ad file was received from the server"
if grep -a -F "$url" "$work/game.out" | grep -q -F "Could not download asset"; then
  fail "an ad file of the server failed to download"
fi
find "$work/game" -type f -newer "$work/server.out" | grep -q '/Temp/' || fail "no ad file in the cache folder"
for unit in interstitial rewarded; do
  grep -q -F "[CP] Show $unit with id " "$work/game.out" || fail "no house $unit was shown"
  grep -F '"event":"impression"' "$work/events.jsonl" | grep -q -F "\"unit\":\"$unit\"" ||
    fail "no impression of a house $unit reached the server"
done

SDL_VIDEODRIVER=offscreen "$game" --autoplay --seconds 10 --width 310 --height 672 --fixed-dt 0.0166667 --seed 3 --data-dir "$work/drawn" --verbose \
  --houseads-url "$url" --screenshot "$work/square.png" >"$work/drawn.out" 2>&1
drawn=$?
if grep -q -F "running headless with the null renderer instead" "$work/drawn.out"; then
  echo "house_ads_check: no GL context here, so no screenshot of the house square"
else
  [ "$drawn" = "0" ] || fail "the drawn run ended with $drawn"
  grep -q -F "[CP] Show embedded square with promoted app id" "$work/drawn.out" || fail "the house square was not shown"
  [ -s "$work/square.png" ] || fail "no screenshot was written"
  echo "house_ads_check: the house square drawn in $work/square.png"
fi
echo "house_ads_check: one queue request; every unit's queue filled; ad files cached under the data folder;"
echo "house_ads_check: house interstitials and rewarded ads shown, their impressions on the server"
