# The production main window: its dialogs offscreen, and the window in the running program's
# shape with simulated machines over loopback (registration, move, the feed, the finish,
# delete, the update timer).
zv_add_test(NAME test_production_plan_dialogs QT PREFIX "production."
  SOURCES ProductionMainDialogsTest.cpp
  LIBS zv_lan_production zv_test_support Qt6::Test)
zv_add_test(NAME test_production_plan_window QT PREFIX "production."
  SOURCES ProductionMainWindowTest.cpp
  LIBS zv_lan_wiring zv_simulator zv_test_support Qt6::Test)
target_compile_definitions(test_production_plan_window PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>"
  ZV_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
target_compile_definitions(test_production_plan_dialogs PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>"
  ZV_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
