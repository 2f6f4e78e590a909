# The user thread list, its editor and the machine window's production service.
zv_add_test(NAME test_production_thread_list PREFIX "production."
  SOURCES UserThreadListTest.cpp
  LIBS zv_lan_production_model)

zv_add_test(NAME test_production_service QT PREFIX "production."
  SOURCES ProductionServiceTest.cpp
  LIBS zv_lan_wiring zv_simulator zv_test_support Qt6::Test)
target_compile_definitions(test_production_service PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>"
  ZV_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")

zv_add_test(NAME test_production_thread_editor QT PREFIX "production."
  SOURCES TEntryThreadFormTest.cpp
  LIBS zv_lan_wiring zv_simulator zv_test_support Qt6::Test)
target_compile_definitions(test_production_thread_editor PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>"
  ZV_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
