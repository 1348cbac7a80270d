#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/2d/Node.h"
#include "engine/2d/PolygonInfo.h"
#include "engine/2d/TMXXMLParser.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

class FastTMXLayer;
class Texture2D;

// One animated tile position of a layer: it shows its animation's frames in turn.
class TMXTileAnimTask : public Ref
{
public:
    // Autoreleased. The layer and the animation are borrowed (the layer owns the task through its
    // manager; the animation belongs to the layer's tileset).
    [[nodiscard]] static TMXTileAnimTask* create(FastTMXLayer* layer, TMXTileAnimInfo* animation,
                                                 const Vec2& tilePosition, std::uint32_t flags);

    // Advances by dt seconds, showing every frame whose duration has passed.
    void advance(float dt);
    const std::string& getKey() const { return _key; }
    int getCurrentFrame() const { return _currentFrame; }
    const Vec2& getTilePosition() const { return _tilePosition; }

private:
    std::uint32_t _flags = 0;
    int _currentFrame = 0;
    std::string _key;
    FastTMXLayer* _layer = nullptr;
    Vec2 _tilePosition;
    TMXTileAnimInfo* _animation = nullptr;
    int _frameCount = 0;
    float _frameElapsed = 0.0f;
};

// The tasks of one layer; `startAll` makes them play with the layer's per-frame update. The layer starts
// them when it enters the stage and stops them when it leaves.
class TMXTileAnimManager : public Ref
{
public:
    explicit TMXTileAnimManager(FastTMXLayer* layer);

    void startAll();
    void stopAll();
    bool isStarted() const { return _started; }
    const Vector<TMXTileAnimTask*>& getTasks() const { return _tasks; }
    void advance(float dt);

private:
    bool _started = false;
    Vector<TMXTileAnimTask*> _tasks;
    FastTMXLayer* _layer;
};

// A tile layer drawn with few draw calls: every non-empty tile is one quad of a vertex buffer built once;
// each view change writes the indices of the visible tiles, grouped by vertex Z, one draw per group.
// Layers with more tiles than 16-bit indices reach use 32-bit indices.
class FastTMXLayer : public Node
{
public:
    struct TileQuad
    {
        TexturedVertex vertices[4]; // (left, bottom), (left, top), (right, bottom), (right, top)
    };
    struct AnimatedTile
    {
        float x = 0.0f;
        float y = 0.0f;
        std::uint32_t flags = 0;
    };

    // Takes the layer record's tile array over. Autoreleased, or null.
    [[nodiscard]] static FastTMXLayer* create(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo,
                                              TMXMapInfo* mapInfo);
    [[nodiscard]] bool initWithTilesetInfo(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo,
                                           TMXMapInfo* mapInfo);
    void setupTiles();

    ~FastTMXLayer() override;
    std::string getDescription() const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;
    void setOpacity(std::uint8_t opacity) override;
    void update(float dt) override;
    // Animated tiles play while the layer is on stage.
    void onEnter() override;
    void onExit() override;

    // The gid at a cell (0 outside the layer) and its replacement (the quad is rewritten at the next draw).
    std::uint32_t getTileGIDAt(int column, int row) const;
    void setTileGIDAt(int column, int row, std::uint32_t gid);

    // Rebuilds every quad when they are dirty (done by draw).
    void updateTotalQuads();
    // Writes the indices of the tiles inside the rectangle (node space) and counts them per vertex Z.
    void updateTiles(const Rect& culledRect);
    // The rectangle culling keeps, in node space, for the camera and the draw transform.
    Rect visibleRect(const Mat4& transform) const;

    const std::string& getLayerName() const { return _layerName; }
    const Size& getLayerSize() const { return _layerSize; }
    const Size& getMapTileSize() const { return _mapTileSize; }
    TMXTilesetInfo* getTileSet() const { return _tileSet.get(); }
    Texture2D* getTexture() const { return _texture.get(); }
    const ValueMap& getProperties() const { return _properties; }
    const Mat4& getTileToNodeTransform() const { return _tileToNodeTransform; }
    const std::vector<TileQuad>& getTotalQuads() const { return _totalQuads; }
    const std::vector<int>& getTileToQuadIndex() const { return _tileToQuadIndex; }
    // The visible quads of each vertex Z after the last cull, and where each Z's indices start.
    const tsl::robin_map<int, int>& getVisibleCounts() const { return _indicesVertexZNumber; }
    const std::map<int, int>& getVertexZOffsets() const { return _indicesVertexZOffsets; }
    // Quad numbers (index / 4) of the visible tiles in index order, for the slots [start, start + count).
    std::vector<int> visibleQuads(int start, int count) const;
    bool usesWideIndices() const { return _wideIndices; }
    TMXTileAnimManager* getTileAnimManager() const { return _tileAnimManager.get(); }
    const tsl::robin_map<std::uint32_t, std::vector<AnimatedTile>>& getAnimTileCoord() const
    {
        return _animTileCoord;
    }
    int getVertexZValue() const { return _vertexZvalue; }
    bool isAutomaticVertexZ() const { return _useAutomaticVertexZ; }
    int drawCommandCount() const { return _drawCommands; }
    // The draw command of a vertex Z, or null before that group was first drawn.
    const CustomCommand* getRenderCommand(int vertexZ) const;

protected:
    FastTMXLayer() = default;

    int vertexZForTile(int column, int row) const;
    void setupVertexZ();
    void writeQuad(int cell, int quad);
    void updateRenderCommands();

    struct ZCommand
    {
        CustomCommand command;
        RefPtr<backend::ProgramState> programState;
        backend::UniformLocation mvpLocation;
    };

    std::string _layerName;
    Size _layerSize;
    Size _mapTileSize;
    MallocPtr<std::uint32_t> _tiles;
    RefPtr<TMXTilesetInfo> _tileSet;
    int _layerOrientation = TMXMapInfo::OrientationOrtho;
    int _staggerAxis = TMXMapInfo::StaggerAxisY;
    int _staggerIndex = TMXMapInfo::StaggerIndexEven;
    ValueMap _properties;
    tsl::robin_map<std::uint32_t, std::vector<AnimatedTile>> _animTileCoord;
    RefPtr<TMXTileAnimManager> _tileAnimManager;
    RefPtr<Texture2D> _texture;
    std::map<int, Node*> _spriteContainer;
    int _vertexZvalue = 0;
    bool _useAutomaticVertexZ = false;
    Mat4 _tileToNodeTransform;
    bool _quadsDirty = true;
    bool _quadsUploadDirty = true;
    Vec2 _lastCameraPosition{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    float _lastCameraZoom = 1.0f;
    std::vector<int> _tileToQuadIndex;
    std::vector<TileQuad> _totalQuads;
    std::vector<std::uint16_t> _indices;
    std::vector<std::uint32_t> _wideIndexList;
    bool _wideIndices = false;
    std::map<int, int> _indicesVertexZOffsets;
    tsl::robin_map<int, int> _indicesVertexZNumber;
    bool _cullingDirty = true;
    float _alphaFuncValue = 0.0f;
    int _drawCommands = 0;
    // One command per vertex Z, created on first need and kept; all share the first one's buffers.
    std::map<int, std::unique_ptr<ZCommand>> _renderCommands;
    RefPtr<backend::Buffer> _vertexBuffer;
    RefPtr<backend::Buffer> _indexBuffer;
};

} // namespace kiln
