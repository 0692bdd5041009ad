# The SDK as marudo3d runs it on a fresh data folder: after the bot accepts the consent popup,
# analytics.jsonl shows the SDK's start-up ("no_tablet"), the consent, the remote-configuration
# fetch and the attribution result; remote_config.json edited between
# launches changes the game's interstitial interval on the next launch.
#   cmake -DMARUDO3D=<program> -DDATA=<folder> -P sdk_start_up_check.cmake
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")

function(run_game seconds out)
  execute_process(
    COMMAND "${MARUDO3D}" --headless --autoplay --seconds ${seconds} --fixed-dt 0.0166667 --seed 3 --data-dir "${DATA}"
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "marudo3d ended with ${code}:\n${stderr}")
  endif()
  # stderr has the warnings and errors; the run's whole log is in the data folder.
  file(READ "${DATA}/marudo3d.log" log)
  set(${out} "${stdout}${stderr}${log}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
  string(FIND "${text}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected ${what}: '${pattern}' is missing")
  endif()
endfunction()

run_game(120 first)
file(READ "${DATA}/analytics.jsonl" analytics)
expect("${analytics}" "{\"event\":\"no_tablet\"}" "the SDK's start-up in analytics.jsonl")
expect("${analytics}" "{\"consent\":true}" "the analytics consent in analytics.jsonl")
expect("${analytics}" "{\"user_property\":\"ad_network\",\"value\":\"organic\"}" "the attribution result in analytics.jsonl")
expect("${first}" "NativeFirebaseRemoteConfig: fetched 0 values from" "the remote-configuration fetch")
expect("${analytics}" "{\"remote_config_fetch\":\"succeeded\",\"values\":0}" "the remote-configuration fetch in analytics.jsonl")
expect("${first}" "기본값 쓰자~ : INTERSTITIAL_AD_TIME_INTERVAL" "the built-in interstitial interval without remote values")

file(WRITE "${DATA}/remote_config.json" "{\"INTERSTITIAL_AD_TIME_INTERVAL\": \"7\"}\n")
run_game(30 second)
expect("${second}" "NativeFirebaseRemoteConfig: fetched 1 values from" "the edited remote configuration fetched")
expect("${second}" "오 서버로부터 갱신됨 : INTERSTITIAL_AD_TIME_INTERVAL, 7" "the game's pacing taking the edited interval")
message(STATUS "the SDK started after consent and the edited interval reached the game")
