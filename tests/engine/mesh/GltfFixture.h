/*
 * Gathers vertex, index and key data in one growing byte buffer and describes each piece in a JSON
 * document. Callers add their data first, wire the returned accessor numbers into the document by
 * hand, and then serialise it as text or as a binary container. Serialising works on copies, so
 * one builder can be edited and written several times. The ready-made leg model at the end is
 * built this way, and tests change its document by position to get variants.
 */
#pragma once
// Builds small glTF 2.0 models in memory: a JSON document with one base64 buffer, or the same as a .glb.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gltftest {

// Takes three bytes at a time as one 24-bit number and writes it as four 6-bit digits. Bytes
// missing from the last group count as zero and their digits become '='. The single byte 255 gives
// n = 0xFF0000, so digits 63 and 48 and then two pads: "/w==". Empty input gives an empty string.
inline std::string Base64(const std::vector<std::uint8_t>& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[n & 63] : '=';
    }
    return out;
}

class Builder {
public:
    // Public so that callers can add meshes, nodes and the like, or damage a finished model. The
    // "buffers" entry is missing here because it is written at serialisation, when the final size
    // is known.
    nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};

    // Appends floats as an accessor of the given type ("SCALAR", "VEC3", ...); returns its index.
    int Floats(const std::vector<float>& values, const char* type) {
        // The count is in elements, not floats: 12 floats as "VEC3" are 48 bytes and 4 elements.
        return Add(values.data(), values.size() * 4, 5126, values.size() / Components(type), type);
    }
    int Indices(const std::vector<std::uint16_t>& values) {
        return Add(values.data(), values.size() * 2, 5123, values.size(), "SCALAR");
    }
    int Joints(const std::vector<std::uint8_t>& values) {
        return Add(values.data(), values.size(), 5121, values.size() / 4, "VEC4");
    }

    // The document with the buffer embedded as a data URI.
    std::string Json() const {
        nlohmann::json d = doc;
        // Set on a copy, so the document itself stays free of the buffer and more data can still
        // be added afterwards.
        d["buffers"] = {{{"byteLength", m_bin.size()},
                         {"uri", "data:application/octet-stream;base64," + Base64(m_bin)}}};
        return d.dump();
    }
    // The same as a binary glTF.
    std::vector<std::uint8_t> Glb() const {
        nlohmann::json d = doc;
        // A buffer without a uri refers to the binary chunk of the same file. Its length is the
        // unpadded size, which may be up to three bytes less than the chunk.
        d["buffers"] = {{{"byteLength", m_bin.size()}}};
        // Chunks must end on a 4-byte boundary. The JSON is filled up with spaces, which a parser
        // skips, and the binary part with zeros.
        std::string json = d.dump();
        while (json.size() % 4) json += ' ';
        std::vector<std::uint8_t> bin = m_bin;
        while (bin.size() % 4) bin.push_back(0);
        std::vector<std::uint8_t> out;
        // Writes the low byte first whatever the byte order of the host, as the format demands.
        const auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        out.insert(out.end(), {'g', 'l', 'T', 'F'});
        u32(2);
        // The total counts the 12-byte file header and an 8-byte header per chunk, so it has to be
        // taken after the padding. With 100 bytes of JSON and 20 of data it is 148.
        u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
        u32(static_cast<std::uint32_t>(json.size()));
        u32(0x4E4F534A);
        out.insert(out.end(), json.begin(), json.end());
        u32(static_cast<std::uint32_t>(bin.size()));
        u32(0x004E4942);
        out.insert(out.end(), bin.begin(), bin.end());
        return out;
    }

private:
    // Numbers per element. Any string not listed counts as 16, so a further type needs its own
    // line or its element count comes out wrong.
    static std::size_t Components(const std::string& type) {
        if (type == "SCALAR") return 1;
        if (type == "VEC2") return 2;
        if (type == "VEC3") return 3;
        if (type == "VEC4") return 4;
        return 16;  // MAT4
    }
    // Stores the bytes as a new view with one accessor over it and returns the accessor's index.
    // Each view starts on a multiple of 4: after three 16-bit indices (6 bytes) the next one
    // begins at 8. The view has to be pushed before the accessor, which refers to it as the last
    // view.
    int Add(const void* data, std::size_t bytes, int componentType, std::size_t count, const char* type) {
        while (m_bin.size() % 4) m_bin.push_back(0);
        const std::size_t offset = m_bin.size();
        m_bin.resize(offset + bytes);
        std::memcpy(m_bin.data() + offset, data, bytes);
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                    {"componentType", componentType},
                                    {"count", count},
                                    {"type", type}});
        return static_cast<int>(doc["accessors"].size()) - 1;
    }

    std::vector<std::uint8_t> m_bin;
};

// A two-bone leg: Root > Hip > Knee joints, a skinned "Leg" mesh on node "Body" under Root, a red material, and
// a "Bend" clip rotating the knee (linear) and moving the hip (step).
inline Builder Leg() {
    Builder b;
    // Tests rely on this being accessor 0 with four VEC3 elements, so new data belongs after it.
    const int pos = b.Floats({0, 0, 0, 0, 1, 0, 0, 2, 0, 1, 2, 0}, "VEC3");
    const int uv = b.Floats({0, 0, 0, 0.5f, 0, 1, 1, 1}, "VEC2");
    const int idx = b.Indices({0, 1, 2, 0, 2, 3});
    // Four joint numbers per vertex. They index the skin's joint list and not the nodes: 0 is node
    // 1 (Hip) and 1 is node 2 (Knee). Vertex 1 uses both, at half weight each.
    const int joints = b.Joints({0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    const int weights = b.Floats({1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    // Matrices are stored column by column, so the translation sits in the last four numbers. The
    // second one moves by -1 in y, which undoes the Knee's rest offset of +1.
    const int ibm = b.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  //
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                             "MAT4");
    const int times = b.Floats({0, 1}, "SCALAR");
    // Sine and cosine of 45 degrees, so the x, y, z, w quaternion (0, 0, s, s) is a turn of 90
    // degrees about z.
    const float s = 0.70710678f;
    const int rotations = b.Floats({0, 0, 0, 1, 0, 0, s, s}, "VEC4");
    const int moves = b.Floats({0, 0, 0, 2, 0, 0}, "VEC3");
    b.doc["materials"] = {{{"name", "Skin"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}};
    b.doc["meshes"] = {{{"name", "Leg"},
                        {"primitives",
                         {{{"attributes", {{"POSITION", pos}, {"TEXCOORD_0", uv}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                           {"indices", idx},
                           {"material", 0}}}}}};
    b.doc["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", ibm}, {"skeleton", 1}}};
    // Children and animation targets name nodes by their position in this list, and tests edit
    // entries by the same numbers, so the order must stay.
    b.doc["nodes"] = {{{"name", "Root"}, {"children", {1, 3}}},
                      {{"name", "Hip"}, {"children", {2}}},
                      {{"name", "Knee"}, {"translation", {0, 1, 0}}},
                      {{"name", "Body"}, {"mesh", 0}, {"skin", 0}}};
    b.doc["scenes"] = {{{"nodes", {0}}}};
    b.doc["scene"] = 0;
    b.doc["animations"] = {{{"name", "Bend"},
                            {"samplers",
                             {{{"input", times}, {"output", rotations}, {"interpolation", "LINEAR"}},
                              {{"input", times}, {"output", moves}, {"interpolation", "STEP"}}}},
                            {"channels",
                             {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
                              {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}};
    return b;
}

}  // namespace gltftest
