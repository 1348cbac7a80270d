#pragma once

// Model files written by the tests: a plain description of a model and writers of its ".k3b" bytes and
// ".k3t" text in any version layout, so that both encodings of every layout can be read and compared.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Mat4.h"

namespace kiln::testing
{

struct TestModel
{
    struct Attribute
    {
        std::uint32_t size = 3;
        std::string type = "GL_FLOAT";
        std::string name;        // "VERTEX_ATTRIB_POSITION" ...
        std::uint32_t usage = 0; // the single-mesh layout's code (0 position, 2 coordinates, 3 normal, ...)
    };
    struct Part
    {
        std::string id;
        std::vector<std::uint16_t> indices;
        float box[6] = {};
    };
    struct Mesh
    {
        std::vector<Attribute> attributes;
        std::vector<float> vertices;
        std::vector<Part> parts;
    };
    struct Texture
    {
        std::string id;
        std::string file;
        std::string type = "DIFFUSE";
        std::string wrapU = "CLAMP";
        std::string wrapV = "CLAMP";
    };
    struct Material
    {
        std::string id;
        std::vector<Texture> textures;
    };
    struct Bone
    {
        std::string name;
        Mat4 pose;
    };
    struct NodePart
    {
        std::string meshPartId;
        std::string materialId;
        std::vector<Bone> bones;
    };
    struct Node
    {
        std::string id;
        bool skeleton = false;
        Mat4 transform;
        std::vector<NodePart> parts;
        std::vector<Node> children;
    };
    struct Link
    {
        std::string id;
        std::string parent;
        Mat4 transform;
    };
    struct Skin
    {
        std::vector<Bone> bones; // name and inverse bind pose
        std::string root;
        Mat4 rootTransform;
        std::vector<Link> links;
    };
    struct Key
    {
        float time = 0.0f;
        bool hasRotation = false, hasScale = false, hasTranslation = false;
        float rotation[4] = {0, 0, 0, 1};
        float scale[3] = {1, 1, 1};
        float translation[3] = {};
    };
    struct Track
    {
        std::string bone;
        std::vector<Key> keys;
    };
    struct Animation
    {
        std::string id;
        float length = 0.0f;
        std::vector<Track> tracks;
    };

    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    std::vector<Node> nodes;
    bool hasSkin = false;
    Skin skin;
    std::vector<Animation> animations;
};

// The ".k3b" bytes of the model in the layout of version major.minor.
std::vector<std::uint8_t> writeK3b(const TestModel& model, std::uint8_t major, std::uint8_t minor);
// The ".k3t" text of the model in the layout of the version ("1.2" writes the version as an array).
std::string writeK3t(const TestModel& model, const std::string& version);

// Position, normal, coordinates, blend weights and blend indices: 16 floats a vertex.
std::vector<TestModel::Attribute> skinnedAttributes();

// A skinned strip of two quads: bone "root" holds the lower quad, bone "arm" (a child of "root") the
// upper; clips "wave" (the arm moves along x) and "idle". Positions, normals, coordinates, blend weights
// and indices.
TestModel skinnedModel();
// One textured quad ("quad.png"), placed by its node's transform.
TestModel staticTexturedModel();
// Two top nodes over two meshes of three parts, two materials with textures in a subfolder.
TestModel multiPartModel();

} // namespace kiln::testing
