/*
 * Turns glTF data, text or binary, into a ModelAsset and builds scene objects from it. Load parses
 * with tinygltf, then a GltfReader fills the asset's lists of materials, meshes, nodes, skins and
 * clips, which refer to one another by index, so the read order matters. Positions, normals,
 * rotations, matrices and triangle winding are converted to a space with x mirrored; a change to
 * one of these conversions needs a matching change in the others. Bad data throws GltfError, with
 * the model's name put in front by Load. Instantiate works from the finished lists and leaves the
 * asset unchanged.
 */
#include "engine/render/ModelAsset.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/Debug.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The shader glTF materials are made for; the renderer's stand-in scene shader answers it.
constexpr const char* ModelShaderName = "Standard";
// 2^24 is 16,777,216. A float has 24 significant bits, so 16,777,217 would already round to its
// neighbour and a vertex index could silently change.
constexpr std::size_t MaxAccessorElements = std::size_t{1} << 24;


// Files are refused when loading from memory: a bundled model must carry its own buffers.
// Every name "exists" so that the read is tried and refused with the reason.
bool AnyFileExists(const std::string&, void*) {
    return true;
}
// Hands the path back unexpanded, so the message of NoFileRead names it as tinygltf passed it.
std::string SameFilePath(const std::string& path, void*) {
    return path;
}
// Appends to err, so messages already collected by the parse stay; Load trims the closing newline
// before it throws the text.
bool NoFileRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "refers to the external file '" + path + "' (a bundled model must embed its buffers)\n";
    return false;
}
bool NoFileWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not supported\n";
    return false;
}

// Images are not used: every image "loads" without being decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // False would make tinygltf fail the whole model over an image, while ReadMaterials takes
    // nothing but the base colour factor.
    return true;
}

// Little-endian read, byte by byte, so it needs neither alignment nor a particular host byte
// order: 02 00 00 00 gives 2. The caller makes sure that four bytes are there.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The GLB header and chunk table are checked here so nothing downstream reads past the data.
void CheckGlbFrame(std::span<const std::uint8_t> bytes) {
    // 12 bytes of file header plus 8 of the first chunk's header. With this checked, the fixed
    // reads below stay inside the data.
    if (bytes.size() < 20) throw GltfError("binary glTF shorter than its 20-byte header");
    if (ReadU32(bytes.data() + 4) != 2)
        throw GltfError("binary glTF version " + std::to_string(ReadU32(bytes.data() + 4)) + " (only 2 is read)");
    // Held in 64 bits, like pos and length, so that pos + 8 + length cannot wrap round to a small
    // number and pass the check for a length near 2^32.
    const std::uint64_t total = ReadU32(bytes.data() + 8);
    // Data longer than the header says is accepted; the chunks are then measured against total,
    // not against the size of the data.
    if (total > bytes.size())
        throw GltfError("binary glTF is cut short: its header says " + std::to_string(total) + " bytes, " +
                        std::to_string(bytes.size()) + " are there");
    std::uint64_t pos = 12;
    bool first = true;
    while (pos < total) {
        if (pos + 8 > total) throw GltfError("binary glTF chunk header at byte " + std::to_string(pos) + " is cut short");
        const std::uint64_t length = ReadU32(bytes.data() + pos);
        const std::uint32_t type = ReadU32(bytes.data() + pos + 4);
        if (first && type != 0x4E4F534Au) throw GltfError("binary glTF does not start with a JSON chunk");
        if (pos + 8 + length > total)
            throw GltfError("binary glTF chunk at byte " + std::to_string(pos) + " runs past the end of the data");
        // Chunks start on multiples of 4. A chunk at 12 with length 21 takes 8 + 24 bytes, so the
        // next header is at 44. The check above uses the length without padding, so a last chunk
        // that lacks its padding bytes still passes.
        pos += 8 + ((length + 3) & ~std::uint64_t{3});
        first = false;
    }
    // Still set when total is 12 or less, because the loop then never runs.
    if (first) throw GltfError("binary glTF has no JSON chunk");
}

bool IsGlb(std::span<const std::uint8_t> bytes) {
    // The size test comes first, as memcmp would read four bytes of shorter data. Such data goes
    // to the text branch in Load, where empty data gets its own message.
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

// S M S with S = diag(-1, 1, 1, 1): the same transform seen with x mirrored.
Matrix4x4 MirrorX(Matrix4x4 m) {
    // Element (0, 0) is negated twice and so keeps its value; the rest of row 0 and of column 0
    // changes sign. A translation of x = 5 in m(0, 3) becomes -5, while y in m(1, 3) stays.
    for (int i = 0; i < 4; ++i) {
        m(0, i) = -m(0, i);
        m(i, 0) = -m(i, 0);
    }
    return m;
}

}  // namespace

// Reads a parsed tinygltf model into a ModelAsset, checking every index and byte range it follows.
class GltfReader {
public:
    // Keeps references to both arguments, so the model and the asset must outlive the reader.
    GltfReader(const tinygltf::Model& model, ModelAsset& out) : m_model(model), m_out(out) {}

    // The order is a dependency chain. Nodes check their mesh index against the meshes already
    // made, skins may point a node at another mesh, and animations need the parents and roots
    // found by ReadNodes to build paths.
    void Read() {
        ReadMaterials();
        for (std::size_t i = 0; i < m_model.meshes.size(); ++i) ReadMesh(static_cast<int>(i));
        ReadNodes();
        ReadSkins();
        ReadAnimations();
    }

private:
    using Floats = std::vector<float>;

    // Callers rely on this not returning: code after a failed check takes the checked condition as
    // met. The text says where in the model the trouble is, and Load adds which model.
    [[noreturn]] static void Fail(const std::string& what) { throw GltfError(what); }

    // Bounds-checked lookup for indices that come from the file. A negative index fails too, so an
    // optional reference, where -1 means none, has to be tested before the call. Callers often
    // ignore the result and use just the check.
    template <class T>
    static const T& At(const std::vector<T>& list, int index, const std::string& what) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            Fail(what + " index " + std::to_string(index) + " is outside 0.." + std::to_string(list.size()));
        return list[static_cast<std::size_t>(index)];
    }

    // The accessor's elements as floats (normalised integers scaled to 0..1 or -1..1), `components` per element.
    Floats ReadFloats(int index, int components, const std::string& what, std::size_t* count = nullptr) const {
        const tinygltf::Accessor& a = At(m_model.accessors, index, what + " accessor");
        const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        if (have != components)
            Fail(what + " accessor " + std::to_string(index) + " has " + std::to_string(have) +
                 " components per element, " + std::to_string(components) + " expected");
        // Read as a dense accessor, it would give the base values without the replacements and
        // nobody would notice.
        if (a.sparse.isSparse) Fail(what + " accessor " + std::to_string(index) + " is sparse (not supported)");
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (size <= 0) Fail(what + " accessor " + std::to_string(index) + " has an unknown component type");
        const std::size_t n = a.count;
        // Values travel as floats, exact for integers up to 2^24; larger accessors are not for this engine.
        if (n > MaxAccessorElements)
            Fail(what + " accessor " + std::to_string(index) + " has " + std::to_string(n) + " elements (at most " +
                 std::to_string(MaxAccessorElements) + ")");
        if (count) *count = n;
        Floats out(n * static_cast<std::size_t>(components), 0.0f);
        // Has to come before the view lookup, which would fail on the negative index.
        if (a.bufferView < 0) return out;  // no data: all zeros
        const tinygltf::BufferView& view = At(m_model.bufferViews, a.bufferView, what + " buffer view");
        const tinygltf::Buffer& buffer = At(m_model.buffers, view.buffer, what + " buffer");
        const std::uint64_t element = static_cast<std::uint64_t>(size) * static_cast<std::uint64_t>(components);
        // A stride of 0 means tightly packed. Positions of three floats then step by 12 bytes;
        // interleaved with normals, the view would give 24.
        const std::uint64_t stride = view.byteStride ? view.byteStride : element;
        if (stride < element) Fail(what + " buffer view " + std::to_string(a.bufferView) + " has a stride below its element size");
        // Written as a subtraction because offset + length could overflow. The first half
        // guarantees that the subtraction itself does not go below zero.
        if (view.byteOffset > buffer.data.size() || view.byteLength > buffer.data.size() - view.byteOffset)
            Fail(what + " buffer view " + std::to_string(a.bufferView) + " runs past its buffer (" +
                 std::to_string(buffer.data.size()) + " bytes)");
        // The last element needs its own bytes but no full stride. Three elements of 12 bytes at
        // stride 24 need 2 * 24 + 12 = 60 bytes, not 72. The test on n - 1 against the quotient
        // comes before the product, which therefore cannot overflow.
        if (n > 0 && (a.byteOffset > view.byteLength || n - 1 > view.byteLength / stride ||
                      a.byteOffset + (n - 1) * stride + element > view.byteLength))
            Fail(what + " accessor " + std::to_string(index) + " (" + std::to_string(n) +
                 " elements) runs past its buffer view (" + std::to_string(view.byteLength) + " bytes)");
        const std::uint8_t* base = buffer.data.data() + view.byteOffset + a.byteOffset;
        for (std::size_t i = 0; i < n; ++i) {
            // Steps by stride and not by element size, so interleaved attributes are passed over.
            const std::uint8_t* e = base + i * stride;
            for (int c = 0; c < components; ++c) {
                const std::uint8_t* p = e + c * size;
                float v = 0.0f;
                switch (a.componentType) {
                    case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *p / 255.0f : *p; break;
                    case TINYGLTF_COMPONENT_TYPE_BYTE: {
                        const auto s = static_cast<std::int8_t>(*p);
                        // A signed byte goes down to -128, and -128 / 127 is about -1.008, hence
                        // the clamp to -1. The 16-bit case below does the same for -32768.
                        v = a.normalized ? std::max(s / 127.0f, -1.0f) : s;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        std::uint16_t s;
                        // Copied rather than read through a cast pointer, since p need not be
                        // aligned for the type.
                        std::memcpy(&s, p, 2);
                        v = a.normalized ? s / 65535.0f : s;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_SHORT: {
                        std::int16_t s;
                        std::memcpy(&s, p, 2);
                        v = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                        std::uint32_t s;
                        std::memcpy(&s, p, 4);
                        v = static_cast<float>(s);
                        break;
                    }
                    default: Fail(what + " accessor " + std::to_string(index) + " has an unknown component type");
                }
                // NaN compares false with everything, so it would slip through the range tests on
                // joints and indices further down. Refusing it here covers each caller.
                if (!std::isfinite(v)) Fail(what + " accessor " + std::to_string(index) + " holds a value that is not finite");
                out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
            }
        }
        return out;
    }

    // Makes one material per glTF material in the same order, so a material index from the file is
    // also an index into m_materials.
    void ReadMaterials() {
        for (const tinygltf::Material& m : m_model.materials) {
            auto material = std::make_shared<Material>(std::string(ModelShaderName));
            material->SetName(m.name);
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            // Without a four-part factor the material keeps the main colour it was created with.
            if (f.size() == 4)
                material->SetMainColor({static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                        static_cast<float>(f[3])});
            m_out.m_materials.push_back(std::move(material));
        }
    }

    // Joins the primitives of one glTF mesh into a single Mesh: their vertices go one after
    // another into shared streams, and each primitive that is kept becomes a sub-mesh. One Mesh is
    // added per call, even without primitives, so mesh indices from the file stay valid.
    void ReadMesh(int meshIndex) {
        const tinygltf::Mesh& gm = m_model.meshes[static_cast<std::size_t>(meshIndex)];
        const std::string where = "mesh " + std::to_string(meshIndex) + " ('" + gm.name + "')";
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uv;
        std::vector<Color> colors;
        std::vector<BoneWeight> weights;
        bool hasNormals = false, hasUv = false, hasColors = false, hasWeights = false;
        std::vector<std::vector<int>> subMeshes;
        std::vector<int> materials;
        for (std::size_t pi = 0; pi < gm.primitives.size(); ++pi) {
            const tinygltf::Primitive& p = gm.primitives[pi];
            const std::string at = where + " primitive " + std::to_string(pi);
            // A mode of -1 means the file gave none and is treated as a triangle list. A skipped
            // primitive adds neither a sub-mesh nor a material entry, so those two lists stay in
            // step.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
                p.mode != TINYGLTF_MODE_TRIANGLE_FAN && p.mode != -1) {
                Debug::LogWarning(m_name + ": " + at + " draws points or lines; skipped");
                continue;
            }
            const auto attribute = [&](const char* name) {
                const auto it = p.attributes.find(name);
                return it == p.attributes.end() ? -1 : it->second;
            };
            const int posAccessor = attribute("POSITION");
            if (posAccessor < 0) Fail(at + " has no POSITION");
            std::size_t n = 0;
            const Floats pos = ReadFloats(posAccessor, 3, at + " POSITION", &n);
            // Where this primitive's vertices begin in the joined streams. Its indices are shifted
            // by this amount below.
            const std::size_t first = vertices.size();
            // Mesh holds its indices as int, so the joined vertex count has to fit in one.
            if (first + n > static_cast<std::size_t>(std::numeric_limits<int>::max())) Fail(at + " has too many vertices");
            // The streams are joined by position, so an attribute that is too short or too long
            // would shift the data of the primitives after it.
            const auto sized = [&](const Floats& f, std::size_t perElement, const char* what) {
                if (f.size() != n * perElement)
                    Fail(at + " " + what + " has " + std::to_string(f.size() / perElement) + " elements for " +
                         std::to_string(n) + " positions");
            };
            // Negating x is half of the mirroring; Triangles swaps the winding to match, or faces
            // would turn inside out.
            for (std::size_t i = 0; i < n; ++i) vertices.emplace_back(-pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]);

            normals.resize(first, Vector3::up);
            if (const int a = attribute("NORMAL"); a >= 0) {
                const Floats f = ReadFloats(a, 3, at + " NORMAL");
                sized(f, 3, "NORMAL");
                for (std::size_t i = 0; i < n; ++i) normals.emplace_back(-f[3 * i], f[3 * i + 1], f[3 * i + 2]);
                // One primitive with normals is enough to keep the whole stream. Primitives
                // without them then use the up vectors filled in below.
                hasNormals = true;
            }
            // Pads to the joined vertex count, because Mesh accepts a stream only when it is empty
            // or as long as the vertices. If no primitive has normals, the stream is dropped and
            // the normals are computed at the end. The other streams follow the same pattern with
            // their own filler.
            normals.resize(first + n, Vector3::up);

            uv.resize(first);
            if (const int a = attribute("TEXCOORD_0"); a >= 0) {
                const Floats f = ReadFloats(a, 2, at + " TEXCOORD_0");
                sized(f, 2, "TEXCOORD_0");
                // Turns v upside down: 0.25 in the file becomes 0.75 here.
                for (std::size_t i = 0; i < n; ++i) uv.emplace_back(f[2 * i], 1.0f - f[2 * i + 1]);
                hasUv = true;
            }
            uv.resize(first + n);

            colors.resize(first, Color::white);
            if (const int a = attribute("COLOR_0"); a >= 0) {
                const tinygltf::Accessor& acc = At(m_model.accessors, a, at + " COLOR_0 accessor");
                // Colours come with three or four parts. Any other type asks for four, so that
                // ReadFloats refuses it with a message.
                const int comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc.type)) == 3 ? 3 : 4;
                const Floats f = ReadFloats(a, comps, at + " COLOR_0");
                sized(f, static_cast<std::size_t>(comps), "COLOR_0");
                for (std::size_t i = 0; i < n; ++i) {
                    const float* c = &f[i * static_cast<std::size_t>(comps)];
                    // Three-part colours get an alpha of 1, which is opaque.
                    colors.emplace_back(c[0], c[1], c[2], comps == 4 ? c[3] : 1.0f);
                }
                hasColors = true;
            }
            colors.resize(first + n, Color::white);

            weights.resize(first);
            const int jointsAccessor = attribute("JOINTS_0"), weightsAccessor = attribute("WEIGHTS_0");
            // Joint numbers mean nothing without their weights, nor weights without joints, so the
            // pair is read together or not at all.
            if ((jointsAccessor >= 0) != (weightsAccessor >= 0)) Fail(at + " has JOINTS_0 or WEIGHTS_0 without the other");
            if (jointsAccessor >= 0) {
                const Floats j = ReadFloats(jointsAccessor, 4, at + " JOINTS_0");
                const Floats w = ReadFloats(weightsAccessor, 4, at + " WEIGHTS_0");
                sized(j, 4, "JOINTS_0");
                sized(w, 4, "WEIGHTS_0");
                for (std::size_t i = 0; i < n; ++i) {
                    BoneWeight bw;
                    for (std::size_t k = 0; k < 4; ++k) {
                        if (j[4 * i + k] < 0 || j[4 * i + k] > 65535.0f) Fail(at + " JOINTS_0 holds a bad joint index");
                        bw.boneIndex[k] = static_cast<int>(j[4 * i + k]);
                        bw.weight[k] = w[4 * i + k];
                        // Remembers the highest joint that has a positive weight, for the check
                        // against the skin in ReadSkins. Unused slots with weight 0 do not count,
                        // whatever joint they name. Stays -1 for a mesh without such weights.
                        m_maxJoint[static_cast<std::size_t>(meshIndex)] =
                            std::max(m_maxJoint[static_cast<std::size_t>(meshIndex)], bw.weight[k] > 0 ? bw.boneIndex[k] : -1);
                    }
                    weights.push_back(bw);
                }
                hasWeights = true;
            }
            weights.resize(first + n);

            std::vector<int> indices;
            if (p.indices >= 0) {
                const Floats f = ReadFloats(p.indices, 1, at + " indices");
                indices.reserve(f.size());
                for (float v : f) {
                    // Compared with this primitive's own count before the shift. With first = 4
                    // and n = 3, index 2 becomes 6, while index 3 would reach into the next
                    // primitive's vertices and is refused.
                    if (v >= static_cast<float>(n)) Fail(at + " index " + std::to_string(static_cast<std::uint64_t>(v)) + " is outside its " + std::to_string(n) + " vertices");
                    indices.push_back(static_cast<int>(first) + static_cast<int>(v));
                }
            } else {
                // Without an index list the vertices are used in the order they are stored.
                for (std::size_t i = 0; i < n; ++i) indices.push_back(static_cast<int>(first + i));
            }
            subMeshes.push_back(Triangles(indices, p.mode == -1 ? TINYGLTF_MODE_TRIANGLES : p.mode, at));
            // The comma expression checks the index with At and then yields the index itself. The
            // same form is used for node, skin and joint references below. -1 stands for no
            // material.
            materials.push_back(p.material < 0 ? -1 : (At(m_model.materials, p.material, at + " material"), p.material));
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(gm.name);
        // Vertices go first, since the setters below compare each stream's length with the vertex
        // count.
        mesh->SetVertices(std::move(vertices));
        if (hasNormals) mesh->SetNormals(std::move(normals));
        if (hasUv) mesh->SetUV(std::move(uv));
        if (hasColors) mesh->SetColors(std::move(colors));
        if (hasWeights) mesh->SetBoneWeights(std::move(weights));
        // A new Mesh starts with one sub-mesh, so a mesh whose primitives were all skipped, or
        // that had none, needs this to get down to zero.
        mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
        // False puts off the bounds, which are then computed once for the whole mesh instead of
        // once per sub-mesh.
        for (std::size_t i = 0; i < subMeshes.size(); ++i) mesh->SetTriangles(std::move(subMeshes[i]), static_cast<int>(i), false);
        mesh->RecalculateBounds();
        // Has to follow SetTriangles, as the normals are derived from the triangles.
        if (!hasNormals) mesh->RecalculateNormals();
        m_out.m_meshes.push_back(std::move(mesh));
        m_out.m_subMeshMaterials.push_back(std::move(materials));
    }

    // Triangle lists from any triangle mode, wound the other way round for the mirrored x.
    static std::vector<int> Triangles(const std::vector<int>& idx, int mode, const std::string& at) {
        std::vector<int> out;
        // Swaps the last two corners: 0, 1, 2 is stored as 0, 2, 1.
        const auto add = [&](int a, int b, int c) { out.insert(out.end(), {a, c, b}); };
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            if (idx.size() % 3 != 0) Fail(at + " has " + std::to_string(idx.size()) + " indices, not a multiple of 3");
            for (std::size_t i = 0; i < idx.size(); i += 3) add(idx[i], idx[i + 1], idx[i + 2]);
        } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            // Each index after the second closes a triangle with the two before it, and every
            // other triangle is turned to keep one facing. The strip 0, 1, 2, 3 gives (0, 1, 2)
            // and (2, 1, 3), stored as 0, 2, 1 and 2, 3, 1. Fewer than three indices give nothing.
            for (std::size_t i = 2; i < idx.size(); ++i)
                i % 2 == 0 ? add(idx[i - 2], idx[i - 1], idx[i]) : add(idx[i - 1], idx[i - 2], idx[i]);
        } else {
            // All triangles of a fan share the first index: 0, 1, 2, 3 gives (0, 1, 2) and (0, 2,
            // 3), stored as 0, 2, 1 and 0, 3, 2.
            for (std::size_t i = 2; i < idx.size(); ++i) add(idx[0], idx[i - 1], idx[i]);
        }
        return out;
    }

    // Copies the nodes one for one, so indices keep their meaning, and proves that they form a
    // forest. PathOf and Instantiate walk the tree without a guard of their own and depend on
    // that.
    void ReadNodes() {
        const std::size_t count = m_model.nodes.size();
        std::vector<int> parent(count, -1);
        for (std::size_t i = 0; i < count; ++i) {
            const tinygltf::Node& gn = m_model.nodes[i];
            ModelNode node;
            // Clips address their targets by names joined into a path, so a nameless node needs
            // one too: node 4 becomes "node4".
            node.name = gn.name.empty() ? "node" + std::to_string(i) : gn.name;
            const std::string at = "node " + std::to_string(i) + " ('" + node.name + "')";
            // A full matrix takes precedence; separate translation, rotation and scale are read
            // only without one.
            if (gn.matrix.size() == 16) {
                Matrix4x4 m;
                // The file stores columns one after another: values 12, 13 and 14 land in m(0, 3),
                // m(1, 3) and m(2, 3), the translation.
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) m(r, c) = static_cast<float>(gn.matrix[static_cast<std::size_t>(c * 4 + r)]);
                // Mirrored before it is taken apart, so position, rotation and scale already come
                // out in the engine's space.
                m = MirrorX(m);
                node.position = m.GetPosition();
                node.rotation = m.rotation();
                node.scale = m.lossyScale();
            } else {
                if (gn.translation.size() == 3)
                    node.position = {-static_cast<float>(gn.translation[0]), static_cast<float>(gn.translation[1]),
                                     static_cast<float>(gn.translation[2])};
                // Mirroring x keeps a turn about the x axis and reverses turns about y and z,
                // hence the signs of the second and third part. This matches MirrorX on a matrix.
                if (gn.rotation.size() == 4)
                    node.rotation = Quaternion(static_cast<float>(gn.rotation[0]), -static_cast<float>(gn.rotation[1]),
                                               -static_cast<float>(gn.rotation[2]), static_cast<float>(gn.rotation[3]))
                                        .normalized();
                // Scale needs no sign change: mirroring a diagonal matrix on both sides leaves it
                // as it was.
                if (gn.scale.size() == 3)
                    node.scale = {static_cast<float>(gn.scale[0]), static_cast<float>(gn.scale[1]),
                                  static_cast<float>(gn.scale[2])};
            }
            if (gn.mesh >= 0) node.mesh = (At(m_out.m_meshes, gn.mesh, at + " mesh"), gn.mesh);
            if (gn.skin >= 0) node.skin = (At(m_model.skins, gn.skin, at + " skin"), gn.skin);
            for (int child : gn.children) {
                At(m_model.nodes, child, at + " child");
                // Also catches a node listed twice as a child. A node that names itself is refused
                // here, while longer loops are found after all parents are known.
                if (parent[static_cast<std::size_t>(child)] >= 0 || child == static_cast<int>(i))
                    Fail("node " + std::to_string(child) + " has more than one parent");
                parent[static_cast<std::size_t>(child)] = static_cast<int>(i);
                node.children.push_back(child);
            }
            m_out.m_nodes.push_back(std::move(node));
        }
        // A cycle leaves nodes whose parent chain never ends; the walk would not either.
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t steps = 0;
            // A chain without repeats has fewer steps than there are nodes, so going past count
            // proves a loop.
            for (int p = parent[i]; p >= 0; p = parent[static_cast<std::size_t>(p)])
                if (++steps > count) Fail("node " + std::to_string(i) + " is its own ancestor");
        }
        // Falls back from the default scene to the first one, and without scenes to every node
        // that has no parent.
        const int sceneIndex = m_model.defaultScene >= 0 ? m_model.defaultScene : (m_model.scenes.empty() ? -1 : 0);
        if (sceneIndex >= 0) {
            for (int n : At(m_model.scenes, sceneIndex, "default scene").nodes) {
                At(m_model.nodes, n, "scene node");
                // A node with a parent, or one listed twice, would be built more than once by
                // Instantiate.
                if (parent[static_cast<std::size_t>(n)] >= 0 ||
                    std::find(m_out.m_roots.begin(), m_out.m_roots.end(), n) != m_out.m_roots.end())
                    Fail("scene node " + std::to_string(n) + " is not a root");
                m_out.m_roots.push_back(n);
            }
        } else {
            for (std::size_t i = 0; i < count; ++i)
                if (parent[i] < 0) m_out.m_roots.push_back(static_cast<int>(i));
        }
        // Kept for PathOf, which runs later from ReadAnimations.
        m_parent = std::move(parent);
    }

    void ReadSkins() {
        // A mesh may be worn by several skins; each pair gets its own mesh with that skin's bind poses.
        std::vector<int> skinOfMesh(m_out.m_meshes.size(), -1);
        for (std::size_t si = 0; si < m_model.skins.size(); ++si) {
            const tinygltf::Skin& gs = m_model.skins[si];
            const std::string at = "skin " + std::to_string(si) + " ('" + gs.name + "')";
            ModelSkin skin;
            skin.name = gs.name;
            // The order is kept, because the bone indices stored in the mesh count along this
            // list.
            for (int j : gs.joints) skin.joints.push_back((At(m_model.nodes, j, at + " joint"), j));
            if (gs.skeleton >= 0) skin.skeleton = (At(m_model.nodes, gs.skeleton, at + " skeleton"), gs.skeleton);
            // Joints start with identity, which stays in place when the skin brings no matrices.
            std::vector<Matrix4x4> bindPoses(skin.joints.size(), Matrix4x4::identity);
            if (gs.inverseBindMatrices >= 0) {
                std::size_t n = 0;
                const Floats f = ReadFloats(gs.inverseBindMatrices, 16, at + " inverse bind matrices", &n);
                // More matrices than joints are accepted, and the surplus is not used.
                if (n < skin.joints.size()) Fail(at + " has " + std::to_string(n) + " inverse bind matrices for " + std::to_string(skin.joints.size()) + " joints");
                for (std::size_t j = 0; j < skin.joints.size(); ++j) {
                    Matrix4x4 m;
                    for (int c = 0; c < 4; ++c)
                        for (int r = 0; r < 4; ++r) m(r, c) = f[j * 16 + static_cast<std::size_t>(c * 4 + r)];
                    // Needs the same mirroring as vertices and nodes, or skinned vertices would be
                    // pulled to the wrong side.
                    bindPoses[j] = MirrorX(m);
                }
            }
            m_bindPoses.push_back(std::move(bindPoses));
            m_out.m_skins.push_back(std::move(skin));
        }
        for (std::size_t ni = 0; ni < m_out.m_nodes.size(); ++ni) {
            ModelNode& node = m_out.m_nodes[ni];
            if (node.skin < 0 || node.mesh < 0) continue;
            const auto s = static_cast<std::size_t>(node.skin);
            const auto joints = static_cast<int>(m_out.m_skins[s].joints.size());
            // Joints count from 0, so a highest joint of 4 needs a skin with at least 5.
            if (m_maxJoint[static_cast<std::size_t>(node.mesh)] >= joints)
                Fail("mesh " + std::to_string(node.mesh) + " names joint " + std::to_string(m_maxJoint[static_cast<std::size_t>(node.mesh)]) +
                     " of skin " + std::to_string(node.skin) + ", which has " + std::to_string(joints));
            // A reference into skinOfMesh, so it must not be used after the push_back below, which
            // may move the vector's storage.
            int& owner = skinOfMesh[static_cast<std::size_t>(node.mesh)];
            // With two meshes, a node using mesh 0 with skin 0 keeps mesh 0, and a later node
            // using mesh 0 with skin 1 gets a copy as mesh 2. Copies go at the end, so existing
            // indices stay valid.
            if (owner >= 0 && owner != node.skin) {
                auto copy = std::make_shared<Mesh>(*m_out.m_meshes[static_cast<std::size_t>(node.mesh)]);
                copy->SetBindPoses(m_bindPoses[s]);
                // Four lists grow together here: meshes, their materials, their highest joints and
                // their skins. Each is indexed by mesh, so leaving one out would misalign the
                // rest.
                m_out.m_subMeshMaterials.push_back(m_out.m_subMeshMaterials[static_cast<std::size_t>(node.mesh)]);
                m_out.m_meshes.push_back(std::move(copy));
                m_maxJoint.push_back(m_maxJoint[static_cast<std::size_t>(node.mesh)]);
                skinOfMesh.push_back(node.skin);
                node.mesh = static_cast<int>(m_out.m_meshes.size()) - 1;
            } else {
                owner = node.skin;
                m_out.m_meshes[static_cast<std::size_t>(node.mesh)]->SetBindPoses(m_bindPoses[s]);
            }
        }
    }

    // The path of a node below the model's root object; empty optional when it is not in the tree.
    bool PathOf(int node, std::string& path) const {
        std::vector<int> chain;
        // Runs from the node up to its topmost ancestor. It ends because ReadNodes refused loops,
        // and node has to be a valid index, since chain.back() needs at least one entry.
        for (int n = node; n >= 0; n = m_parent[static_cast<std::size_t>(n)]) chain.push_back(n);
        // A node under a root that the scene does not list is never built by Instantiate. The
        // result is then false and path is left untouched.
        if (std::find(m_out.m_roots.begin(), m_out.m_roots.end(), chain.back()) == m_out.m_roots.end()) return false;
        path.clear();
        // The chain goes upwards, so it is read backwards: hand, arm, body gives "body/arm/hand".
        // These are the names Instantiate gives to the objects.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (!path.empty()) path += '/';
            path += m_out.m_nodes[static_cast<std::size_t>(*it)].name;
        }
        return true;
    }

    // Makes one clip per animation, even if all its channels are skipped, so clips keep the order
    // of the file.
    void ReadAnimations() {
        for (std::size_t ai = 0; ai < m_model.animations.size(); ++ai) {
            const tinygltf::Animation& ga = m_model.animations[ai];
            auto clip = std::make_shared<AnimationClip>();
            clip->SetName(ga.name.empty() ? "animation" + std::to_string(ai) : ga.name);
            const std::string where = "animation " + std::to_string(ai) + " ('" + clip->GetName() + "')";
            for (std::size_t ci = 0; ci < ga.channels.size(); ++ci) {
                const tinygltf::AnimationChannel& ch = ga.channels[ci];
                const std::string at = where + " channel " + std::to_string(ci);
                const tinygltf::AnimationSampler& sampler = At(ga.samplers, ch.sampler, at + " sampler");
                if (ch.target_path == "weights") continue;  // morph targets are not supported
                AnimatedProperty property;
                int components = 3;
                if (ch.target_path == "translation") property = AnimatedProperty::LocalPosition;
                else if (ch.target_path == "rotation") property = AnimatedProperty::LocalRotation, components = 4;
                else if (ch.target_path == "scale") property = AnimatedProperty::LocalScale;
                else Fail(at + " animates the unknown path '" + ch.target_path + "'");
                // PathOf uses the node as an index without checking it, so the check belongs
                // before the call.
                At(m_model.nodes, ch.target_node, at + " target node");
                std::string path;
                if (!PathOf(ch.target_node, path)) continue;  // outside the scene: nothing to pose

                ClipCurve curve;
                const std::string interpolation = sampler.interpolation.empty() ? "LINEAR" : sampler.interpolation;
                if (interpolation == "LINEAR") curve.interpolation = CurveInterpolation::Linear;
                else if (interpolation == "STEP") curve.interpolation = CurveInterpolation::Step;
                else if (interpolation == "CUBICSPLINE") curve.interpolation = CurveInterpolation::CubicSpline;
                else Fail(at + " has the unknown interpolation '" + interpolation + "'");
                // Several channels may share one sampler; each reads its own copy of the times.
                curve.times = ReadFloats(sampler.input, 1, at + " input");
                const Floats out = ReadFloats(sampler.output, components, at + " output");
                const std::size_t keys = curve.times.size();
                // A cubic spline stores three entries per key: the tangent coming in, the value,
                // and the tangent going out.
                const std::size_t perKey = curve.interpolation == CurveInterpolation::CubicSpline ? 3 : 1;
                // Two cubic keys of a rotation need 2 * 3 * 4 = 24 floats. The lambda below
                // indexes without a check and relies on this.
                if (out.size() != keys * perKey * static_cast<std::size_t>(components))
                    Fail(at + " has " + std::to_string(out.size() / static_cast<std::size_t>(components)) + " output values for " + std::to_string(keys) + " keys");
                // Applies the sign changes of ReadNodes to animated values, so that a clip and the
                // node's resting pose agree. Tangents go through it as well, since a sign change
                // applies to a slope just as it does to a value.
                const auto value = [&](std::size_t i) {
                    const float* v = &out[i * static_cast<std::size_t>(components)];
                    if (property == AnimatedProperty::LocalRotation) return Vector4(v[0], -v[1], -v[2], v[3]);
                    if (property == AnimatedProperty::LocalPosition) return Vector4(-v[0], v[1], v[2], 0.0f);
                    return Vector4(v[0], v[1], v[2], 0.0f);
                };
                for (std::size_t k = 0; k < keys; ++k) {
                    if (perKey == 3) {
                        curve.inTangents.push_back(value(3 * k));
                        curve.values.push_back(value(3 * k + 1));
                        curve.outTangents.push_back(value(3 * k + 2));
                    } else {
                        curve.values.push_back(value(k));
                    }
                }
                try {
                    // AddCurve may refuse the curve; its reason is passed on together with the
                    // channel that caused it.
                    clip->AddCurve(path, property, std::move(curve));
                } catch (const std::invalid_argument& e) {
                    Fail(at + ": " + e.what());
                }
            }
            m_out.m_clips.push_back(std::move(clip));
        }
    }

public:
    // Used in warnings. Load sets it after construction and before Read.
    std::string m_name;

private:
    const tinygltf::Model& m_model;
    ModelAsset& m_out;
    std::vector<int> m_parent;
    std::vector<std::vector<Matrix4x4>> m_bindPoses;
    // Highest weighted joint per mesh, or -1. The initial value reads m_model, so this member has
    // to stay declared after it: members are initialised in the order of declaration.
    std::vector<int> m_maxJoint = std::vector<int>(m_model.meshes.size(), -1);
};

namespace {

// Shared by both public loaders. A null baseDir means that the model comes from memory and may not
// open other files; otherwise its external files are looked up in that directory.
std::shared_ptr<ModelAsset> Load(std::span<const std::uint8_t> bytes, const std::string& name,
                                 const std::string* baseDir) {
    try {
        tinygltf::TinyGLTF loader;
        loader.SetImageLoader(&SkipImage, nullptr);
        if (!baseDir) loader.SetFsCallbacks({&AnyFileExists, &SameFilePath, &NoFileRead, &NoFileWrite, nullptr});
        tinygltf::Model model;
        std::string err, warn;
        bool ok = false;
        // tinygltf takes the size as an unsigned int, and a larger one would be cut down without
        // notice by the cast below.
        if (bytes.size() > std::numeric_limits<unsigned int>::max()) throw GltfError("too large");
        const auto size = static_cast<unsigned int>(bytes.size());
        const std::string dir = baseDir ? *baseDir : std::string();
        if (IsGlb(bytes)) {
            // Runs before tinygltf sees the data, so a damaged frame is reported with its byte
            // position.
            CheckGlbFrame(bytes);
            ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), size, dir);
        } else {
            if (bytes.empty()) throw GltfError("empty data");
            ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()), size, dir);
        }
        if (!ok) {
            while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
            throw GltfError(err.empty() ? "not a glTF file" : err);
        }
        auto asset = std::make_shared<ModelAsset>();
        asset->SetName(name);
        GltfReader reader(model, *asset);
        // Set before Read, which may already log warnings with it.
        reader.m_name = name;
        reader.Read();
        return asset;
    } catch (const GltfError& e) {
        throw GltfError("glTF '" + name + "': " + e.what());
    } catch (const std::exception& e) {
        // Also turns exceptions from Mesh setters, allocation or the parser into GltfError, so
        // callers have one type to catch for these.
        throw GltfError("glTF '" + name + "': " + e.what());
    }
}

}  // namespace

std::shared_ptr<ModelAsset> ModelAsset::LoadFromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GltfError("glTF '" + path.string() + "': cannot be read");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // External buffers named by the model are looked up next to it.
    const std::string dir = path.parent_path().string();
    auto asset = Load(bytes, path.string(), &dir);
    // Loading uses the full path, so that messages show which file failed. The finished asset is
    // then named after the file alone: "models/robot.glb" becomes "robot".
    asset->SetName(path.stem().string());
    return asset;
}

std::shared_ptr<ModelAsset> ModelAsset::LoadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) {
    return Load(bytes, name, nullptr);
}

// The first match wins, and the result is null without one. A copy made for a second skin has the
// same name but sits at the end, so the mesh as first read is the one found. The asset keeps
// ownership.
Mesh* ModelAsset::FindMesh(std::string_view name) const {
    for (const auto& m : m_meshes)
        if (m->GetName() == name) return m.get();
    return nullptr;
}

// Names need not be unique; the first clip in file order is returned, or null.
AnimationClip* ModelAsset::FindClip(std::string_view name) const {
    for (const auto& c : m_clips)
        if (c->GetName() == name) return c.get();
    return nullptr;
}

// Works in two passes: the first creates the objects and their poses, the second adds renderers. A
// skin may name joints anywhere in the tree, so all objects have to exist before bones can be
// looked up.
SceneObject* ModelAsset::Instantiate(Transform* parent) const {
    // Indexed like m_nodes. An entry stays null for a node that cannot be reached from the roots.
    std::vector<SceneObject*> made(m_nodes.size(), nullptr);
    CreationBatch batch;
    SceneObject* root = SceneObject::Create(GetName());
    if (parent) root->GetTransform()->SetParent(parent, false);
    // Parents before children: walk down from the roots.
    std::vector<std::pair<int, Transform*>> todo;
    // The list is used as a stack, so entries are pushed in reverse: roots 0 and 3 go in as 3, 0
    // and come out as 0, 3. Children are handled the same way below, which keeps siblings in file
    // order.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it) todo.emplace_back(*it, root->GetTransform());
    while (!todo.empty()) {
        // Taken by copy, as pop_back destroys the entry on the next line.
        const auto [index, under] = todo.back();
        todo.pop_back();
        const ModelNode& node = m_nodes[static_cast<std::size_t>(index)];
        SceneObject* obj = SceneObject::Create(node.name);
        Transform* t = obj->GetTransform();
        t->SetParent(under, false);
        t->SetLocalPosition(node.position);
        t->SetLocalRotation(node.rotation);
        t->SetLocalScale(node.scale);
        made[static_cast<std::size_t>(index)] = obj;
        for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) todo.emplace_back(*c, t);
    }
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const ModelNode& node = m_nodes[i];
        SceneObject* obj = made[i];
        // Skips nodes outside the scene and nodes that have nothing to draw.
        if (!obj || node.mesh < 0) continue;
        Mesh* mesh = m_meshes[static_cast<std::size_t>(node.mesh)].get();
        std::vector<Ref<Material>> slots;
        // One slot per sub-mesh, in the same order. A sub-mesh without a material gets a null
        // slot, so the later ones do not move up.
        for (int m : m_subMeshMaterials[static_cast<std::size_t>(node.mesh)])
            slots.emplace_back(m < 0 ? nullptr : m_materials[static_cast<std::size_t>(m)].get());
        if (node.skin >= 0) {
            auto* skinned = obj->AddComponent<SkinnedMeshRenderer>();
            const ModelSkin& skin = m_skins[static_cast<std::size_t>(node.skin)];
            std::vector<Ref<Transform>> bones;
            for (int j : skin.joints) {
                SceneObject* b = made[static_cast<std::size_t>(j)];
                // A joint outside the scene leaves a null entry instead of being dropped, because
                // the bone indices in the mesh count on the position in this list.
                bones.emplace_back(b ? b->GetTransform() : nullptr);
            }
            skinned->SetSharedMesh(mesh);
            skinned->SetBones(std::move(bones));
            // The skin's skeleton node is preferred, then its first joint. Without either, or if
            // that node was not built, no root bone is set.
            const int rootJoint = skin.skeleton >= 0 ? skin.skeleton : (skin.joints.empty() ? -1 : skin.joints.front());
            if (rootJoint >= 0 && made[static_cast<std::size_t>(rootJoint)])
                skinned->SetRootBone(made[static_cast<std::size_t>(rootJoint)]->GetTransform());
            skinned->SetSharedMaterials(std::move(slots));
        } else {
            // The renderer is given the asset's own mesh, not a copy, so instances of one model
            // share it.
            obj->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            obj->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(slots));
        }
    }
    // The batch spans the whole build, from before the root is created until the last renderer has
    // its materials.
    batch.Finish();
    return root;
}

}  // namespace engine
