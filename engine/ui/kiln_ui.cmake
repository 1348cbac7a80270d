# UI widgets: the least of the widget base; the rich text's elements, options, markup and line breaking;
# the scroll motion, the caret text field and the native video and web view wrappers.
velmora_library(kiln_ui
  SOURCES
    RichElement.cpp
    ScrollMotion.cpp
    TextFieldEx.cpp
    UIVideoViewWrapperIos.cpp
    UIWebViewWrapper.cpp
    Widget.cpp
    RichText.cpp
    RichTextDefaults.cpp
    RichTextLinks.cpp
    RichTextMarkup.cpp
    RichTextWrap.cpp
  DEPS kiln_text kiln_view kiln_2d kiln_platform kiln_runtime kiln_core platform_uikit platform_avkit
    platform_webkit fmt::fmt)
