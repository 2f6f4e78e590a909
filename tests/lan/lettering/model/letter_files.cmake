# Letter files: the name a typed character places, the stored folder texts, and the lookup that
# falls back to a name of another letter case, in real folders.
zv_add_test(NAME test_letter_files PREFIX "letter_files."
  SOURCES LetterFilesTest.cpp
  LIBS zv_lan_lettering_model zv_test_support)
