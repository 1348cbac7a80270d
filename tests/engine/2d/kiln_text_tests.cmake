velmora_tests(kiln_text_tests
  SOURCES
    FontFreeTypeTests.cpp
    FontAtlasTests.cpp
    BitmapFontTests.cpp
    LabelLayoutTests.cpp
    TextFieldInputTests.cpp
    LabelTests.cpp
    TextFieldTTFTests.cpp
  DEPS kiln_text kiln_director PNG::PNG)
