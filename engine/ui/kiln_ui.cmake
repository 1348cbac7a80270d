# UI widgets: the widget base, layouts with their managers and parameters, the layout component and
# helpers, the nine-slice sprite, image views, buttons, check boxes and radio buttons with their groups,
# loading bars, sliders, tab controls, and the rich text's elements, options, markup and line breaking.
velmora_library(kiln_ui
  SOURCES
    Button.cpp
    CheckBox.cpp
    ImageView.cpp
    Layout.cpp
    LayoutComponent.cpp
    LayoutManager.cpp
    LayoutParameter.cpp
    LoadingBar.cpp
    RadioButton.cpp
    RichElement.cpp
    Scale9Sprite.cpp
    Slider.cpp
    TabControl.cpp
    Widget.cpp
    RichText.cpp
    RichTextDefaults.cpp
    RichTextLinks.cpp
    RichTextMarkup.cpp
    RichTextWrap.cpp
  DEPS kiln_text kiln_2d kiln_renderer kiln_image kiln_platform kiln_events kiln_runtime kiln_core fmt::fmt
    tsl::robin_map
  UPWARD_DEPS kiln_director)
