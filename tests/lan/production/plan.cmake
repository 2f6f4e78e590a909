# The production plan behind the production main window: master list, schedule, merge of
# finished orders, details, logs and the planner's commands, over real files in a temporary
# production folder.
zv_add_test(NAME test_production_plan
  SOURCES ProductionPlanTest.cpp
  LIBS zv_lan_production_model zv_test_support
  PREFIX "production.")
