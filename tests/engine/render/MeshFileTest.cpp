/*
 * Checks the binary mesh format in three steps: a mesh must survive encoding and decoding, a
 * damaged file must be refused with a message that says what is wrong, and Resources must load
 * such a file as it loads the JSON form. The mesh from twoTriangles serves in all three. Damage
 * cases write at fixed offsets into an encoded file, so those offsets and the expected messages
 * have to change together with the format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "engine/render/RenderComponents.h"
#include "support/AssetFolder.h"

using namespace engine;

namespace {

// Two triangles in two sub-meshes, with every attribute.
MeshFileData twoTriangles() {
    // The arrays are flat: four vertices take 12 floats for positions, 12 for normals, 8 for uv
    // and 16 for colours.
    MeshFileData m;
    m.vertices = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0.125f};
    m.normals = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0.6f, -0.8f};
    m.uv = {0, 0, 0, 1, 1, 0, 1, 1};
    m.colors = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0.5f, 0.5f, 0.5f, 1};
    // The second triangle shares vertices 1 and 2 with the first. Its last index, 3, fills the
    // final four bytes of the encoded file, where the damage case for a bad index writes a 4.
    m.subMeshes = {{0, 1, 2}, {2, 1, 3}};
    return m;
}

// Offsets of the header fields in a file.
constexpr size_t kVersionAt = 8, kFlagsAt = 12, kVertexCountAt = 16, kFirstIndexCountAt = 24;

// Overwrites four bytes in place, in the machine's own byte order. The caller must keep at + 4
// within the file, as nothing here checks it; memcpy allows for any alignment.
void putU32(std::string& file, size_t at, std::uint32_t value) { std::memcpy(file.data() + at, &value, 4); }

TEST(MeshFileTest, AMeshComesBackAsItWasWritten) {
    MeshFileData bare;
    bare.vertices = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    bare.subMeshes = {{0, 1, 2}};
    // Covers all attributes, none of the optional ones, and no data at all. Attributes that were
    // absent must come back empty and not filled with defaults.
    for (const MeshFileData& mesh : {twoTriangles(), bare, MeshFileData{}}) {
        std::string error;
        auto back = decodeMeshFile(encodeMeshFile(mesh), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, mesh);
    }
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* expected; // a part of the message
};

// Makes GoogleTest show the case's name in place of raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class MeshFileDamageTest : public testing::TestWithParam<Damage> {};

TEST_P(MeshFileDamageTest, IsRefusedSayingWhatIsWrong) {
    std::string file = encodeMeshFile(twoTriangles());
    GetParam().apply(file);
    std::string error;
    EXPECT_FALSE(decodeMeshFile(file, error));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Has to be a named object, since memcpy needs its address, and at namespace scope, since the
// lambda below captures nothing.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The offsets follow from the layout: two index counts of 4 bytes after offset 24 put the vertices
// at 32. Keeping 20 bytes more leaves 5 of their 12 floats. Positions take 12 * 4 = 48 bytes, so
// the normals begin at 80, where the NaN is written. The flag case leaves the three low bits set
// and adds a fourth. The version message has its numbers written out and must be edited when
// kMeshFileVersion changes.
INSTANTIATE_TEST_SUITE_P(
    Damages, MeshFileDamageTest,
    testing::Values(
        Damage{"Empty", [](std::string& f) { f.clear(); }, "not a mesh file"},
        Damage{"JsonText", [](std::string& f) { f = R"({"vertices": []})"; }, "not a mesh file"},
        Damage{"CutInTheHeader", [](std::string& f) { f.resize(kVertexCountAt + 2); }, "ends inside its header"},
        Damage{"LaterVersion", [](std::string& f) { putU32(f, kVersionAt, kMeshFileVersion + 1); },
               "mesh file version 2; this game reads version 1"},
        Damage{"UnknownFlag", [](std::string& f) { putU32(f, kFlagsAt, 8 | 7); }, "unknown flags"},
        Damage{"CutInTheVertices", [](std::string& f) { f.resize(kFirstIndexCountAt + 8 + 20); },
               "ends inside its vertices"},
        Damage{"HugeVertexCount", [](std::string& f) { putU32(f, kVertexCountAt, 0xFFFFFFFFu); },
               "ends inside its vertices"},
        Damage{"CutInTheIndices", [](std::string& f) { f.resize(f.size() - 2); },
               "ends inside the indices of sub-mesh 1"},
        Damage{"IndexPastTheVertices", [](std::string& f) { putU32(f, f.size() - 4, 4); },
               "index 2 of sub-mesh 1 is 4, past the 4 vertices"},
        Damage{"IndicesNotInThrees", [](std::string& f) { putU32(f, kFirstIndexCountAt, 2); },
               "sub-mesh 0 has 2 indices; expected three per triangle"},
        Damage{"NotANumber",
               [](std::string& f) { std::memcpy(f.data() + kFirstIndexCountAt + 8 + 12 * 4, &kNaN, 4); },
               "normals hold a value that is not a finite number"},
        Damage{"BytesAfterTheMesh", [](std::string& f) { f += "xx"; }, "2 bytes follow the mesh"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

class MeshFileResourceTest : public testing::Test {
protected:
    // Runs before each test, so registering the same components again in one process has to be
    // harmless.
    void SetUp() override { registerRenderComponents(ComponentRegistry::instance()); }
    AssetFolder assets;
};

TEST_F(MeshFileResourceTest, LoadsAsTheSameMeshAsItsJsonForm) {
    assets.write("Meshes/Binary.mesh", encodeMeshFile(twoTriangles()));
    assets.write("Meshes/Text.json", R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0], [1, 1, 0.125]],
        "normals": [[0, 0, -1], [0, 0, -1], [0, 0, -1], [0, 0.6, -0.8]],
        "uv": [[0, 0], [0, 1], [1, 0], [1, 1]],
        "colors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1], [0.5, 0.5, 0.5, 1]],
        "subMeshes": [[0, 1, 2], [2, 1, 3]]})");
    auto binary = Resources::load<Mesh>("Meshes/Binary");
    auto text = Resources::load<Mesh>("Meshes/Text");
    // Stops here if either load failed, as the lines below dereference both.
    ASSERT_TRUE(binary && text);
    // The message is evaluated only on failure, when the list has an entry, so front() is not
    // called on an empty one.
    EXPECT_TRUE(assets.errors.empty()) << assets.errors.front();
    EXPECT_EQ(binary->name, "Binary");
    EXPECT_EQ(binary->vertices(), text->vertices());
    // Exact equality: 0.6 and -0.8 read from text must round to the same floats as the literals in
    // twoTriangles.
    EXPECT_EQ(binary->normals(), text->normals());
    EXPECT_EQ(binary->uv(), text->uv());
    EXPECT_EQ(binary->colors(), text->colors());
    ASSERT_EQ(binary->subMeshCount(), 2);
    EXPECT_EQ(binary->triangles(0), text->triangles(0));
    EXPECT_EQ(binary->triangles(1), text->triangles(1));
}

TEST_F(MeshFileResourceTest, ADamagedFileLoadsAsNothingAndIsReportedByName) {
    std::string file = encodeMeshFile(twoTriangles());
    // Half the file still reaches past the 32 bytes before the vertices, so it is the mesh data
    // that breaks off. The message is matched only up to "ends inside", which leaves the section
    // open.
    file.resize(file.size() / 2);
    assets.write("Meshes/Cut.mesh", file);
    EXPECT_EQ(Resources::load<Mesh>("Meshes/Cut"), nullptr);
    ASSERT_EQ(assets.errors.size(), 1u);
    EXPECT_NE(assets.errors[0].find("Cut.mesh: the file ends inside"), std::string::npos) << assets.errors[0];
}

} // namespace
