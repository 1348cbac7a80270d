# UI widgets; so far the rich text's elements, options and markup.
velmora_library(kiln_ui
  SOURCES
    RichElement.cpp
    RichTextDefaults.cpp
    RichTextLinks.cpp
    RichTextMarkup.cpp
    RichTextWrap.cpp
  DEPS kiln_text kiln_2d kiln_platform kiln_runtime kiln_core fmt::fmt)
