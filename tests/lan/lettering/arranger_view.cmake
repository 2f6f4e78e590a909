# The layout window's view: drawing, marks, rulers and zoom, offscreen with lines of stitched
# stub objects; picked with ctest -R arranger_view.
zv_add_test(NAME test_arranger_view QT PREFIX "arranger_view."
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArrangerViewTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ImageCanvasTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArrangerRulerZoomTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ArrangerViewTestSupport.h
  ${CMAKE_CURRENT_LIST_DIR}/StitchedStub.h
  LIBS zv_lan_lettering zv_test_support)
