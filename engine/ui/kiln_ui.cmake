# UI widgets: the least of the widget base; the rich text's elements, options, markup and line breaking.
velmora_library(kiln_ui
  SOURCES
    RichElement.cpp
    Widget.cpp
    RichText.cpp
    RichTextDefaults.cpp
    RichTextLinks.cpp
    RichTextMarkup.cpp
    RichTextWrap.cpp
  DEPS kiln_text kiln_2d kiln_platform kiln_runtime kiln_core fmt::fmt)
