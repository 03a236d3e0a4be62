# The tests of the SDKs' own threads (tests/ads, tests/analytics), built with ThreadSanitizer
# from only what they need: the engine and the two SDKs, no physics, game or front end, so the
# extra build stays small on a two-core machine. Included by CMakeLists.txt when
# FPS_THREAD_TESTS_ONLY is on (./run test does that in build-tsan/).
file(GLOB FPS_THREAD_TEST_SOURCES CONFIGURE_DEPENDS
  platform/engine/*.cpp platform/engine/ui/*.cpp platform/analytics/*.cpp platform/ads/*.cpp
  tests/ads/*.cpp tests/analytics/*.cpp)
add_executable(fps_thread_tests ${FPS_THREAD_TEST_SOURCES}
  tests/support/Paths.cpp tests/support/TempFolder.cpp tests/support/TestEngine.cpp)
target_include_directories(fps_thread_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(fps_thread_tests SYSTEM PRIVATE /usr/include/stb)
target_compile_options(fps_thread_tests PRIVATE ${FPS_WARNINGS} -fsanitize=thread -fno-omit-frame-pointer)
target_link_options(fps_thread_tests PRIVATE -fsanitize=thread)
target_compile_definitions(fps_thread_tests PRIVATE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(fps_thread_tests PRIVATE SQLite::SQLite3 nlohmann_json::nlohmann_json glm::glm
  TinyGLTF::TinyGLTF Threads::Threads GTest::gtest_main)
# No program is built here for the tests that run it.
set_source_files_properties(tests/support/Paths.cpp PROPERTIES COMPILE_DEFINITIONS
  "FPS_BINARY=\"\";FPS_MODEL_GENERATOR=\"\";FPS_TEST_FIXTURES=\"${CMAKE_SOURCE_DIR}/tests/fixtures\";FPS_CONTENT_DIR=\"${CMAKE_SOURCE_DIR}/content\"")

enable_testing()
include(GoogleTest)
gtest_discover_tests(fps_thread_tests DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1")
