velmora_tests(kiln_text_tests
  SOURCES
    FontFreeTypeTests.cpp
    FontAtlasTests.cpp
    BitmapFontTests.cpp
    LabelLayoutTests.cpp
    TextFieldInputTests.cpp
    LabelTests.cpp
    TextFieldTTFTests.cpp
    LabelPixelTests.cpp
    ShapedTextTests.cpp
    LabelLineBreakTests.cpp
  DEPS kiln_text kiln_director kiln_backend_metal PNG::PNG Freetype::Freetype ICU::uc)
