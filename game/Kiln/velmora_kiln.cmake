# The game's UI toolkit on the engine-bound framework.
velmora_library(velmora_kiln
  SOURCES
    Creation.h
    # Value binders and animated values.
    ValueBinder.cpp AnimatedValue.h
    # Layout components: constraints, automatic layout, label, shader, selection and item components; the
    # canvas and the mask.
    Constraints.cpp AutoLayout.cpp LabelComponents.cpp ShaderComponents.cpp ButtonsGroupComponent.cpp
    ItemComponents.cpp Canvas.cpp MaskComponent.cpp ISectionButtons.h
    # Lists and their sources, scroll views and their touches, pages and sections, sprite atlases, the node
    # pool, stack layers, markers, the text field and two-colour text.
    AggregateListItemsSource.cpp
    PlaceholderListItemsSource.cpp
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
  DEPS qeth_kiln qeth_kilnstudio qeth_utils qeth_text velmora_text kiln_2d kiln_ui kiln_director ICU::uc)
