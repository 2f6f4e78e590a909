# Base lines: capacities, geometry, hit-testing, point editing, drawing on a recording canvas
# and laying a line's objects along circles, ellipses, arcs and curves; ctest -R base_line.
zv_add_test(NAME test_base_line PREFIX "base_line."
  SOURCES BaseLineTest.cpp LineTestSupport.h
  LIBS zv_lan_lettering_model)
