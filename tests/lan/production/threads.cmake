# The user thread list, its editor and the machine window's production service.
zv_add_test(NAME test_production_thread_list PREFIX "production."
  SOURCES UserThreadListTest.cpp
  LIBS zv_lan_production_model)
