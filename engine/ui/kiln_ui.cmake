# UI widgets: the widget base, layouts with their managers and parameters, the layout component and
# helpers, the nine-slice sprite, image views, buttons, check boxes and radio buttons with their groups,
# loading bars, sliders, tab controls, scroll, list and page views with the scroll motion and bars, the
# text widgets, the text fields, the native edit box, video and web view wrappers, and the rich text's
# elements, options, markup and line breaking.
velmora_library(kiln_ui
  SOURCES
    Button.cpp
    CheckBox.cpp
    EmbeddedImages.cpp
    ImageView.cpp
    LabelFitting.cpp
    Layout.cpp
    LayoutComponent.cpp
    LayoutManager.cpp
    LayoutParameter.cpp
    ListView.cpp
    LoadingBar.cpp
    PageView.cpp
    RadioButton.cpp
    RichElement.cpp
    Scale9Sprite.cpp
    ScrollMotion.cpp
    ScrollView.cpp
    ScrollViewBar.cpp
    Slider.cpp
    TabControl.cpp
    Text.cpp
    TextAtlas.cpp
    TextBMFont.cpp
    TextField.cpp
    TextFieldEx.cpp
    UIEditBoxImplIOS.cpp
    UIVideoViewWrapperIos.cpp
    UIWebViewWrapper.cpp
    Widget.cpp
    RichText.cpp
    RichTextDefaults.cpp
    RichTextLinks.cpp
    RichTextMarkup.cpp
    RichTextWrap.cpp
  DEPS kiln_text kiln_view kiln_2d kiln_renderer kiln_image kiln_platform kiln_events kiln_runtime kiln_core
    platform_uikit platform_avkit platform_webkit fmt::fmt tsl::robin_map
  UPWARD_DEPS kiln_director)
