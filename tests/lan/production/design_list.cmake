# The production design list: listing and grouping the registered designs, and the window
# offscreen, opened from the main window.
zv_add_test(NAME test_production_design_list_model PREFIX "production."
  SOURCES DesignDataListTest.cpp
  LIBS zv_lan_production_model)

zv_add_test(NAME test_production_design_list_window QT PREFIX "production."
  SOURCES TDesignListFormTest.cpp
  LIBS zv_lan_wiring zv_test_support Qt6::Test)
target_compile_definitions(test_production_design_list_window PRIVATE
  ZV_LRELEASE="$<TARGET_FILE:Qt6::lrelease>"
  ZV_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
