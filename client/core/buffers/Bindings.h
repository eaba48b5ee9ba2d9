#pragma once
// The Lua face of the byte buffers: CustomDataStruct.StreamBuffer, .StreamBufferPool and what they hand out
// (.MemoryStream, .SeekOrigin, .BinaryReader, .BinaryWriter, whose methods include the BinaryWriterExtentions
// writes), velko.BinaryWriterExtentions and velko.DataUtils. Byte arrays cross as Lua strings; a destination array
// that the native call fills in place (CopyBytes, CopyTo) comes back as a new string. Called by RegisterCoreLua.
// Needs no Lua header.

namespace engine {
class LuaEnv;
}  // namespace engine

namespace velko {

void RegisterBuffersLua(engine::LuaEnv& env);

}  // namespace velko
