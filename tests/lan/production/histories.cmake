# Tests of the production histories: the machine's records, the window's history data and the
# time arithmetic, and the report files made of them (test_production_histories). Included by
# this folder's CMakeLists.txt.
zv_add_test(NAME test_production_histories PREFIX "production."
  SOURCES ProductionHistoryTest.cpp ProductionReportsTest.cpp
  LIBS zv_lan_production_model zv_test_support)
