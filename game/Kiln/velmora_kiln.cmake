# The game's UI toolkit on the engine-bound framework: value binders and animated values.
velmora_library(velmora_kiln
  SOURCES
    ValueBinder.cpp AnimatedValue.h
    # Lists and their sources, scroll views and their touches, pages and sections, sprite atlases, the node
    # pool, stack layers, markers, the text field and two-colour text.
    AggregateListItemsSource.cpp
    Creation.h
    IListItemsSource.h
    List.cpp
    Marker.cpp
    NodeCache.cpp
    PageView.cpp
    ScrollComponent.cpp
    ScrollEvents.cpp
    ScrollTouchDispatcher.cpp
    SectionsSwitcher.cpp
    SpriteAtlases.cpp
    StackLayer.cpp
    TextField.cpp
    TwoColorText.cpp
  DEPS qeth_kiln qeth_kilnstudio qeth_utils qeth_text velmora_text kiln_2d kiln_ui kiln_director)
