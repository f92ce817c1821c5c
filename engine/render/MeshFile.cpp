/*
 * Turns mesh data into the bytes of a mesh file and back. Encoding appends the header, counts,
 * attributes and indices in a fixed order without checking the data. Decoding walks the same order
 * with a Cursor whose reads fail rather than run past the end, and checks each part before the
 * next relies on it. The two functions must change together, along with kMeshFileVersion when the
 * layout changes.
 */
#include "engine/render/MeshFile.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Numbers are copied as raw memory in both directions, so a big-endian build would swap their
// bytes; it fails to compile instead.
static_assert(std::endian::native == std::endian::little, "mesh files are read in place as little-endian");

constexpr std::string_view kMagic{"RWMESH\r\n", 8};

// One bit per optional attribute, so they combine: normals and colours without uvs give 1 + 4 = 5.
constexpr std::uint32_t kNormals = 1, kUv = 2, kColors = 4, kAllFlags = kNormals | kUv | kColors;

// Copies the value's own bytes, so T has to be a plain fixed-size type; the header fields are cast
// to u32 before they come here.
template <class T> void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T> void putAll(std::string& out, const std::vector<T>& values) {
    if (!values.empty()) out.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// Reads the file front to back; every read checks what is left first.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    // A failed read moves nothing and leaves value as it was.
    bool u32(std::uint32_t& value) {
        if (left() < sizeof value) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    // count values of T; false when the file holds fewer.
    template <class T> bool values(std::uint64_t count, std::vector<T>& out) {
        // Dividing what is left avoids the overflow that count * sizeof(T) could have, and the
        // check comes before resize, so a damaged count cannot ask for more memory than the file's
        // own size warrants. With 10 bytes left, two floats fit and three are refused.
        if (count > left() / sizeof(T)) return false;
        out.resize(static_cast<std::size_t>(count));
        if (!out.empty()) std::memcpy(out.data(), bytes_.data() + at_, out.size() * sizeof(T));
        at_ += out.size() * sizeof(T);
        return true;
    }
    bool skipMagic() {
        // substr shortens itself to what is there, so input shorter than the mark simply compares
        // unequal.
        if (bytes_.substr(0, kMagic.size()) != kMagic) return false;
        at_ = kMagic.size();
        return true;
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

bool allFinite(const std::vector<float>& values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

std::string encodeMeshFile(const MeshFileData& mesh) {
    // An empty list clears its bit and later adds no bytes, so the decoder knows to expect nothing
    // there.
    const std::uint32_t flags = (mesh.normals.empty() ? 0 : kNormals) | (mesh.uv.empty() ? 0 : kUv) |
                                (mesh.colors.empty() ? 0 : kColors);
    std::string out(kMagic);
    put(out, kMeshFileVersion);
    put(out, flags);
    put(out, static_cast<std::uint32_t>(mesh.vertexCount()));
    put(out, static_cast<std::uint32_t>(mesh.subMeshes.size()));
    // All index counts come before any indices, which lets the decoder size its lists up front.
    for (const auto& indices : mesh.subMeshes) put(out, static_cast<std::uint32_t>(indices.size()));
    putAll(out, mesh.vertices);
    putAll(out, mesh.normals);
    putAll(out, mesh.uv);
    putAll(out, mesh.colors);
    for (const auto& indices : mesh.subMeshes) putAll(out, indices);
    return out;
}

std::optional<MeshFileData> decodeMeshFile(std::string_view bytes, std::string& error) {
    Cursor in(bytes);
    if (!in.skipMagic()) {
        error = "not a mesh file (it does not start with the mesh file's mark)";
        return std::nullopt;
    }
    std::uint32_t version = 0, flags = 0, vertexCount = 0, subMeshCount = 0;
    if (!in.u32(version) || !in.u32(flags) || !in.u32(vertexCount) || !in.u32(subMeshCount)) {
        error = "the file ends inside its header";
        return std::nullopt;
    }
    // Checked before the flags and counts are used, since another version may give them a
    // different meaning.
    if (version != kMeshFileVersion) {
        error = "mesh file version " + std::to_string(version) + "; this game reads version " +
                std::to_string(kMeshFileVersion);
        return std::nullopt;
    }
    // An unknown bit could announce data this reader would mistake for the next part, so it is
    // refused rather than ignored.
    if ((flags & ~kAllFlags) != 0) {
        error = "unknown flags " + std::to_string(flags) + " in the header";
        return std::nullopt;
    }
    std::vector<std::uint32_t> indexCounts;
    if (!in.values(subMeshCount, indexCounts)) {
        error = "the file ends inside its list of " + std::to_string(subMeshCount) + " sub-meshes";
        return std::nullopt;
    }
    MeshFileData mesh;
    // Widened to 64 bits because a u32 count times 4 floats times 4 bytes can pass the 32-bit
    // range.
    const std::uint64_t n = vertexCount;
    // Reads one attribute list. Flag 0 marks a list that has to be present, as for the vertices;
    // an optional list whose bit is clear counts as success and stays empty. The calls below must
    // keep the file's order, and the first failure stops the chain.
    auto attribute = [&](const char* what, std::uint32_t flag, std::uint64_t perVertex, std::vector<float>& out) {
        if (flag != 0 && (flags & flag) == 0) return true;
        if (in.values(n * perVertex, out) && allFinite(out)) return true;
        error = in.left() < n * perVertex * sizeof(float)
                    ? std::string("the file ends inside its ") + what
                    : std::string("its ") + what + " hold a value that is not a finite number";
        return false;
    };
    if (!attribute("vertices", 0, 3, mesh.vertices) || !attribute("normals", kNormals, 3, mesh.normals) ||
        !attribute("uvs", kUv, 2, mesh.uv) || !attribute("colours", kColors, 4, mesh.colors))
        return std::nullopt;
    mesh.subMeshes.resize(indexCounts.size());
    for (std::size_t s = 0; s < indexCounts.size(); ++s) {
        auto& indices = mesh.subMeshes[s];
        // Three indices make a triangle, so 7 is refused before any of them are read.
        if (indexCounts[s] % 3 != 0) {
            error = "sub-mesh " + std::to_string(s) + " has " + std::to_string(indexCounts[s]) +
                    " indices; expected three per triangle";
            return std::nullopt;
        }
        if (!in.values(indexCounts[s], indices)) {
            error = "the file ends inside the indices of sub-mesh " + std::to_string(s);
            return std::nullopt;
        }
        // Later code can index the vertices directly because of this check. With no vertices, any
        // index at all is refused.
        for (std::size_t i = 0; i < indices.size(); ++i)
            if (indices[i] >= vertexCount) {
                error = "index " + std::to_string(i) + " of sub-mesh " + std::to_string(s) + " is " +
                        std::to_string(indices[i]) + ", past the " + std::to_string(vertexCount) + " vertices";
                return std::nullopt;
            }
    }
    // Leftover bytes mean the counts do not describe the whole file, so the mesh is refused even
    // though every part was read.
    if (in.left() != 0) {
        error = std::to_string(in.left()) + " bytes follow the mesh";
        return std::nullopt;
    }
    return mesh;
}

} // namespace engine
