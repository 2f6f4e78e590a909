# Tests of the report grid and the printed reports: the page layouts on a recording canvas
# (test_production_reports), the grid over real report files and the printing to a real PDF
# (test_production_report_widgets). Included by this folder's CMakeLists.txt.
zv_add_test(NAME test_production_reports PREFIX "production."
  SOURCES PrintedReportsTest.cpp
  LIBS zv_lan_production_model)

zv_add_test(NAME test_production_report_widgets PREFIX "production." QT
  SOURCES ReportGridTest.cpp ReportPrintingTest.cpp ReportTypeTest.cpp
  LIBS zv_lan_production zv_test_support)
