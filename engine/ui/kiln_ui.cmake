# UI widgets: the widget base, layouts with their managers and parameters, the layout component and
# helpers, the nine-slice sprite, and the rich text's elements, options, markup and line breaking.
velmora_library(kiln_ui
  SOURCES
    Layout.cpp
    LayoutComponent.cpp
    LayoutManager.cpp
    LayoutParameter.cpp
    RichElement.cpp
    Scale9Sprite.cpp
    Widget.cpp
    RichText.cpp
    RichTextDefaults.cpp
    RichTextLinks.cpp
    RichTextMarkup.cpp
    RichTextWrap.cpp
  DEPS kiln_text kiln_2d kiln_platform kiln_runtime kiln_core fmt::fmt)
