# The game's ad pacing against the simulated ad network, as marudo3d runs it headless with the
# bot: after a stage ends an interstitial is displayed and paid for, a booster offer and the
# fail screen's skip play rewarded videos that the game pays out once each, and the banner
# earns impressions during play; analytics.jsonl holds these in the order they happened.
#   cmake -DMARUDO3D=<program> -DDATA=<folder> -P ads_end_to_end_check.cmake
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(
  COMMAND "${MARUDO3D}" --headless --autoplay --seconds 600 --fixed-dt 0.0166667 --seed 3 --data-dir "${DATA}"
  RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "marudo3d ended with ${code}:\n${stderr}")
endif()
file(READ "${DATA}/analytics.jsonl" analytics)

# Where the pattern first appears at or after `from`; fails naming what is missing.
function(find_after text pattern from what out)
  string(SUBSTRING "${text}" ${from} -1 rest)
  string(FIND "${rest}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected ${what}: '${pattern}' is missing after offset ${from}")
  endif()
  math(EXPR at "${at} + ${from}")
  set(${out} ${at} PARENT_SCOPE)
endfunction()

find_after("${analytics}" "\"event\":\"level_end\"" 0 "a stage end" end)
find_after("${analytics}" "{\"event\":\"ad\",\"params\":{\"ad_type\":\"interstitial\",\"ad_location\":\"default\"}}" ${end}
           "an interstitial displayed after the stage ended" display)
find_after("${analytics}" "\"ad_unit_name\":\"test_interstitial_unit\"" ${display} "the interstitial's paid impression" paid)
find_after("${analytics}" "\"ad_unit_name\":\"test_banner_unit\"" 0 "a banner impression" banner)
find_after("${analytics}" "{\"event\":\"RewardVideoTry" 0 "a booster offer taken" try)
find_after("${analytics}" "{\"event\":\"ad\",\"params\":{\"ad_type\":\"rewarded\",\"ad_location\":\"default\"}}" ${try}
           "the rewarded video displayed" video)
find_after("${analytics}" "{\"event\":\"RewardVideoSucceed" ${video} "the rewarded video paid out" succeed)
find_after("${analytics}" "\"upgrade_currency\":\"watchedAdVideo\"" ${succeed} "the booster's upgrade event" upgrade)
find_after("${stdout}${stderr}" "WhenSceneChanged 광고 재생!" 0 "the pacing's interstitial request" request)

find_after("${analytics}" "{\"event\":\"RewardVideoTrySkipRv_Level\"}" 0 "the skip offer taken" skipTry)
find_after("${analytics}" "{\"event\":\"RewardVideoSucceedSkipRv_Level\"}" ${skipTry} "the skip video paid out" skipped)
find_after("${analytics}" "\"upgrade_name\":\"SkipRv_Level\"" ${skipped} "the skip's upgrade event" skipUpgrade)
find_after("${analytics}" "\"ads_watched_to_continue\":true" ${skipped} "the stage cleared through the skip" continued)

# Every rewarded video watched to the end pays exactly once: one upgrade event per success.
string(REGEX MATCHALL "\"event\":\"RewardVideoSucceed" successes "${analytics}")
string(REGEX MATCHALL "\"upgrade_currency\":\"watchedAdVideo\"|\"upgrade_name\":\"SkipRv_Level\"" grants "${analytics}")
list(LENGTH successes successCount)
list(LENGTH grants grantCount)
if(NOT successCount EQUAL grantCount)
  message(FATAL_ERROR "${successCount} rewarded videos succeeded but ${grantCount} rewards were paid")
endif()
message(STATUS "interstitials after stage ends, ${successCount} rewarded videos each paid once, banner impressions, in order")
