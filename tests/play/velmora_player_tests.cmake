# The scripted player (label `play`): the real program headless on the build's bundle, stepped frame by
# frame, tapped and sent back through its view; the game's own visits write every screen to
# <build>/screens, the player's tests on stand-in screens into their own temporary folders.
# The same programs play in an SDL window with VELMORA_PLAY_IN_WINDOW set: label `window`, each test on an
# Xvfb server of its own (the value "own"), so they run beside the headless tests; SDL's
# video start-up leaves D-Bus connection data behind that the leak checker cannot attribute.
# The visits' own units are the tests' code: compiled as velmora_tests compiles its units (-O0, not
# instrumented), while the program they play keeps the sanitizers.
# A visit takes seconds where a unit test takes a tenth of one: with this cost a fresh build's ctest, which
# has no times of earlier runs, starts the visits first and fills the cores with the unit tests after them.
set(velmora_play_cost 60)

function(velmora_play_harness binary)
  velmora_own_display(${binary})
  target_compile_options(${binary} PRIVATE ${VELMORA_HARNESS_OPTIONS})
  set_target_properties(${binary} PROPERTIES VELMORA_HARNESS_UNINSTRUMENTED ON)
  # Each test program with the release check; the screen check's objects are no program.
  get_target_property(type ${binary} TYPE)
  if(type STREQUAL "EXECUTABLE")
    velmora_link_release_check(${binary})
  endif()
endfunction()

if(VELMORA_TESTS)
  add_executable(velmora_player_tests ${CMAKE_CURRENT_LIST_DIR}/PlayerTests.cpp)
  velmora_play_harness(velmora_player_tests)
  target_link_libraries(velmora_player_tests PRIVATE velmora_flags velmora_player GTest::gtest_main)
  target_compile_definitions(velmora_player_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
  velmora_needs_bundle(velmora_player_tests)
  velmora_record_links(velmora_player_tests velmora_player)
  gtest_discover_tests(velmora_player_tests ${VELMORA_TEST_DISCOVERY}
    PROPERTIES LABELS play COST ${velmora_play_cost} ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
  # A process opens one window: in it the tests that need a second program or none are left out.
  gtest_discover_tests(velmora_player_tests ${VELMORA_TEST_DISCOVERY} TEST_PREFIX "window."
    TEST_FILTER "-PlayerTest.TheFirstVisitsSessionWritesTheLaunchAndStartScreens:PlayerTest.EachFirstVisitPictureShowsItsScreenOnceItStoppedMoving:PlayerTest.TheSessionStopsAtAScreenThatNeverComes:PlayerTest.WhatCannotBeTouchedOrIsNotShownIsLoggedAndRefused"
    PROPERTIES LABELS window COST ${velmora_play_cost} ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0"
    ENVIRONMENT_MODIFICATION "VELMORA_PLAY_IN_WINDOW=set:own")
endif()

# The screen check, compiled once for every visits binary, and its tests on small layouts of its own, drawn
# headless.
if(VELMORA_TESTS)
  add_library(velmora_play_screen_check OBJECT ${CMAKE_CURRENT_LIST_DIR}/ScreenCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenCheckPictures.cpp ${CMAKE_CURRENT_LIST_DIR}/ScreenReport.cpp)
  target_link_libraries(velmora_play_screen_check PRIVATE velmora_flags velmora_player velmora_kiln GTest::gtest)
  velmora_play_harness(velmora_play_screen_check)
  add_executable(velmora_screen_check_tests ${CMAKE_CURRENT_LIST_DIR}/ScreenCheckTests.cpp)
  velmora_play_harness(velmora_screen_check_tests)
  # qeth_kiln: the tabs of the probe's cases are selectables of the framework.
  target_link_libraries(velmora_screen_check_tests PRIVATE velmora_flags velmora_play_screen_check velmora_player
    qeth_kiln GTest::gtest_main)
  target_compile_definitions(velmora_screen_check_tests PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources")
  velmora_needs_bundle(velmora_screen_check_tests)
  velmora_record_links(velmora_screen_check_tests velmora_player qeth_kiln)
  gtest_discover_tests(velmora_screen_check_tests ${VELMORA_TEST_DISCOVERY}
    PROPERTIES LABELS play COST ${velmora_play_cost} ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
endif()

# The same visits at scale 1 as well (names "1x.", label `play`), their pictures in <build>/screens/1x: the
# scale people play at, where fonts and boxes fall otherwise than at 3. gtest_discover_tests cannot pass a
# property holding a list, so their environment comes from a file that ctest runs after the discovery.
function(velmora_play_at_scale_one binary)
  gtest_discover_tests(${binary} ${VELMORA_TEST_DISCOVERY} TEST_PREFIX "1x." TEST_LIST ${binary}_1x_TESTS
    PROPERTIES LABELS play COST ${velmora_play_cost} ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
  set(environment ${CMAKE_CURRENT_BINARY_DIR}/${binary}_1x_environment.cmake)
  file(WRITE ${environment} "foreach(test IN LISTS ${binary}_1x_TESTS)\n"
    [=[  set_tests_properties("${test}" PROPERTIES ENVIRONMENT "TZ=UTC;VELMORA_PLAY_SCALE=1")]=] "\nendforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment})
endfunction()

# The game's own first visits, once its screens are built (app/screens).
if(VELMORA_TESTS AND TARGET velmora_game_screens)
  foreach(binary velmora_game_play_tests)
    add_executable(${binary} ${CMAKE_CURRENT_LIST_DIR}/GameVisitsTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/MainSceneVisitsTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/DailyVisitsTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ItemsVisitsTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/StoreVisitsTests.cpp)
    velmora_play_harness(${binary})
    target_sources(${binary} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SettingsVisitsTests.cpp)
    target_sources(${binary} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GarageVisitsTests.cpp)
    target_sources(${binary} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ArtVisitsTests.cpp)
    target_sources(${binary} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AlertsVisitsTests.cpp)
    target_sources(${binary} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VictoryVisitsTests.cpp)
    target_sources(${binary} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WishesVisitsTests.cpp)
    target_sources(${binary} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MiniGamesVisitsTests.cpp)
    target_sources(${binary} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StillAdsClock.cpp)
    target_link_libraries(${binary} PRIVATE velmora_flags velmora_play_screen_check velmora_player
      velmora_game_screens GTest::gtest_main
      PkgConfig::HTTPLIB Threads::Threads)
    target_compile_definitions(${binary} PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources"
      VELMORA_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
    velmora_needs_bundle(${binary})
    velmora_record_links(${binary} velmora_player velmora_game_screens)
  endforeach()
  gtest_discover_tests(velmora_game_play_tests ${VELMORA_TEST_DISCOVERY}
    PROPERTIES LABELS play COST ${velmora_play_cost} ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
  velmora_play_at_scale_one(velmora_game_play_tests)
  gtest_discover_tests(velmora_game_play_tests ${VELMORA_TEST_DISCOVERY} TEST_PREFIX "window."
    PROPERTIES LABELS window COST ${velmora_play_cost} ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0"
    ENVIRONMENT_MODIFICATION "VELMORA_PLAY_IN_WINDOW=set:own")
endif()

# A binary of the game's visits headless: the program's screens on the build's bundle, its shots in
# <build>/screens, at scales 3 and 1 unless SCALES says that its tests choose their own; with WINDOW, its
# tests also played in a window (label `window`).
function(velmora_game_visits binary source)
  add_executable(${binary} ${CMAKE_CURRENT_LIST_DIR}/${source} ${CMAKE_CURRENT_LIST_DIR}/StillAdsClock.cpp)
  velmora_play_harness(${binary})
  target_link_libraries(${binary} PRIVATE velmora_flags velmora_play_screen_check velmora_player velmora_game_screens
    PkgConfig::HTTPLIB Threads::Threads GTest::gtest_main)
  target_compile_definitions(${binary} PRIVATE VELMORA_BUNDLE_DIR="${CMAKE_BINARY_DIR}/Resources"
    VELMORA_SCREENS_DIR="${CMAKE_BINARY_DIR}/screens")
  velmora_needs_bundle(${binary})
  velmora_record_links(${binary} velmora_player velmora_game_screens)
  gtest_discover_tests(${binary} ${VELMORA_TEST_DISCOVERY}
    PROPERTIES LABELS play COST ${velmora_play_cost} ENVIRONMENT "TZ=UTC" ENVIRONMENT_MODIFICATION "${VELMORA_TEST_SANITIZER_OPTIONS}")
  if(NOT "SCALES" IN_LIST ARGN)
    velmora_play_at_scale_one(${binary})
  endif()
  if("WINDOW" IN_LIST ARGN)
    gtest_discover_tests(${binary} ${VELMORA_TEST_DISCOVERY} TEST_PREFIX "window."
      PROPERTIES LABELS window COST ${velmora_play_cost} ENVIRONMENT "TZ=UTC"
      ENVIRONMENT_MODIFICATION "VELMORA_PLAY_IN_WINDOW=set:own")
  endif()
endfunction()

if(VELMORA_TESTS AND TARGET velmora_game_screens)
  # The finance screens' visits: the business screen and the bank, from the main screen.
  velmora_game_visits(velmora_finance_play_tests FinanceVisitsTests.cpp)
  # Advertising in play: the rewarded video, the interstitial and the banner through the stand-in client.
  velmora_game_visits(velmora_ads_play_tests AdsVisitsTests.cpp)
  # The game's speed and the info screen: the pause dialog from the main screen with its video and the
  # saved pause, and the info screen's pages.
  velmora_game_visits(velmora_pause_play_tests PauseVisitsTests.cpp)
  # The paid items on the main screen: the life, the two subscriptions and the faster days bought in the
  # store, seen at once and after a restart.
  velmora_game_visits(velmora_paid_play_tests PaidItemsVisitsTests.cpp)
  # A purchase that would leave the player without money: the message screen's question before it, once
  # declined and once accepted.
  velmora_game_visits(velmora_purchase_play_tests PurchaseQuestionVisitsTests.cpp)
  # The quiz campaign in play: the challenges screen, a mission won and the next one a server day later.
  velmora_game_visits(velmora_quiz_play_tests QuizVisitsTests.cpp)
  # The triggered tutorials in play: the business, selling and collection tutorials followed on their
  # screens.
  velmora_game_visits(velmora_trigger_play_tests TriggerTutorialVisitsTests.cpp)
  # The screen check over a first start at scales 1, 2 and 3, every control of the main screen tapped.
  velmora_game_visits(velmora_screen_check_play_tests ScreenCheckVisitsTests.cpp SCALES)
  # The main tutorial in play: a new game followed through every stage to the ending, and a restart.
  velmora_game_visits(velmora_tutorial_play_tests TutorialVisitsTests.cpp)
endif()

if(VELMORA_TESTS AND TARGET velmora_game_screens)
  # Whole lives through the screens, in parts that start the program again, some killed on the way.
  velmora_game_visits(velmora_lives_play_tests LivesTests.cpp)
endif()

if(VELMORA_TESTS AND TARGET velmora_game_screens)
  # The first minutes of the well-played life in the window, their frames compared with the headless ones.
  velmora_game_visits(velmora_first_minutes_play_tests FirstMinutesWindowTests.cpp WINDOW)
endif()

if(VELMORA_TESTS AND TARGET velmora_game_screens)
  # The game in other languages: Deutsch picked in the settings and English picked back, each spoken after
  # a restart; the screen check over a fresh game in each of the 21 languages.
  velmora_game_visits(velmora_language_play_tests LanguageVisitsTests.cpp SCALES)
  target_sources(velmora_language_play_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LanguageScreenCheckVisitsTests.cpp)
  # The layouts' design texts, which a label shows until its screen sets its own.
  target_compile_definitions(velmora_language_play_tests PRIVATE VELMORA_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources")

  # A first hour played as a person plays it, a life per seed to its game over, the taps chosen from the
  # screens as they are, at scale 1 of its own.
  velmora_game_visits(velmora_first_hour_play_tests FirstHourTests.cpp SCALES)
endif()
