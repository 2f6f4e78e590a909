# The production design list: listing and grouping the registered designs, and the window
# offscreen, opened from the main window.
zv_add_test(NAME test_production_design_list_model PREFIX "production."
  SOURCES DesignDataListTest.cpp
  LIBS zv_lan_production_model)
