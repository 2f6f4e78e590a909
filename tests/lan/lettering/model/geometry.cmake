# Plane geometry, text attributes and the singly linked list of the layout model, picked with
# ctest -R geometry.
zv_add_test(NAME test_lettering_geometry PREFIX "geometry."
  SOURCES GeometryTest.cpp EllipseGeometryTest.cpp DrawParameterTest.cpp SglListTest.cpp
  LIBS zv_lan_lettering_model)
