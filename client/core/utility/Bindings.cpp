/*
 * Exposes the utility classes to Lua by pairing each script name with a C++ function, field or
 * lambda. RegisterUtilityLua runs the five Bind functions on one LuaEnv; three of them open a
 * Class under the same name, velko.GameUtility, so its functions are spread over those three. A
 * member pointer is bound where the C++ signature suits scripts as it stands. A lambda stands in
 * where nil needs a meaning, an overload must be picked, an out parameter must become a result, or
 * a builder call must return its receiver. The lambdas capture nothing, so state stays in the
 * bound classes and objects.
 */
#include "client/core/utility/Bindings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/core/Bindings.h"
#include "client/core/LuaValues.h"
#include "client/core/utility/BetterStringBuilder.h"
#include "client/core/utility/CustomDataStructHelper.h"
#include "client/core/utility/GameUtility.h"
#include "client/core/utility/ObjectExplosion.h"
#include "client/core/utility/PlatformConfig.h"
#include "client/core/utility/Setting.h"
#include "client/core/utility/StringHelper.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Format.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector4.h"
#include "engine/lua/Class.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Bindings.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/web/Download.h"
#include "engine/web/WebRequest.h"

namespace velko {

namespace {

using CustomDataStruct::BetterStringBuilder;
using CustomDataStruct::BetterStringBuilderBufferType;
using engine::LuaRef;
using engine::lua::Args;
using engine::lua::Class;
using engine::lua::Defaults;
using ByteView = std::span<const std::uint8_t>;
using Bytes = std::vector<std::uint8_t>;

// Where the Safe helpers and the listings take a path, nil means the same as "".
std::string PathOf(std::optional<std::string> path) {
    // The optional is taken by value, so its string belongs to this call and can be moved out;
    // callers move theirs in, and a long path is not copied on the way.
    return path ? std::move(*path) : std::string();
}

using Names = std::optional<std::vector<std::string>>;

// Tells a missing list from an empty one: nil throws, while {} passes through as a list of no
// names. The returned reference points into the caller's optional, so it must not outlive that
// argument.
const std::vector<std::string>& NamesOf(const Names& names) {
    // Checked before the dereference below, because reading an empty optional is undefined
    // behaviour. Throwing here also keeps a nil list from reaching the four GetChild functions.
    if (!names) throw std::invalid_argument("GetChild: names is null");
    return *names;
}

// ---- settings, build switches, codec ------------------------------------------------------------------------------

void BindSettings(engine::LuaEnv& env) {
    // Held in a named variable, unlike the temporaries used for the other classes, because two
    // loops and then a chain all add to the same Class.
    Class<Setting> c(env, "velko.Setting");
    // Holds pointers to Setting's static strings, not copies of their text. The table itself is
    // gone when this function returns, but the statics it points to live for the whole program, so
    // passing the pointers on is fine. A new text setting needs just one more row.
    const std::pair<const char*, std::string*> texts[] = {
        {"packageID", &Setting::packageID},
        {"platformName", &Setting::platformName},
        {"serverlistAdd", &Setting::serverlistAdd},
        {"loginAdd", &Setting::loginAdd},
        {"dandingadd", &Setting::dandingadd},
        {"addhuidiao", &Setting::addhuidiao},
        {"idfareport", &Setting::idfareport},
        {"resbanben", &Setting::resbanben},
        {"updaterole", &Setting::updaterole},
        {"framedataadd", &Setting::framedataadd},
        {"startup_backup", &Setting::startup_backup},
        {"noticebanben", &Setting::noticebanben},
        {"dinoticezhi", &Setting::dinoticezhi},
        {"wujiangPingjiaUrl", &Setting::wujiangPingjiaUrl},
        {"webresbanben", &Setting::webresbanben},
        {"resadd", &Setting::resadd},
        {"appadd", &Setting::appadd},
        {"deviceadd", &Setting::deviceadd},
        {"backuppa", &Setting::backuppa},
        {"backuppb", &Setting::backuppb},
        {"backuppc", &Setting::backuppc},
        {"backuppd", &Setting::backuppd},
        {"chatReportAdd", &Setting::chatReportAdd},
        {"compressName", &Setting::compressName},
    };
    // The row is const, yet field still points to a writable std::string, so StaticProperty
    // receives a plain std::string* for each name.
    for (const auto& [name, field] : texts) c.StaticProperty(name, field);
    // A second table is needed because the pointers have another type. isWhiteList cannot be a row
    // here: it is read with load(), so it is no plain bool and has no bool* to offer.
    const std::pair<const char*, bool*> flags[] = {
        {"forbidden", &Setting::forbidden}, {"isheshen", &Setting::isheshen},
        {"iscut", &Setting::iscut},         {"isbigbanben", &Setting::isbigbanben},
        {"needhot", &Setting::needhot},     {"backuppe", &Setting::backuppe},
        {"isdefacc", &Setting::isdefacc},   {"IsAssetbundleEncrypted", &Setting::IsAssetbundleEncrypted},
    };
    for (const auto& [name, field] : flags) c.StaticProperty(name, field);
    // The getter and setter go through load() and assignment on isWhiteList itself, so scripts use
    // the same access as C++ code does and no bare reference to the flag is handed out.
    c.StaticProperty(
         "isWhiteList", [] { return Setting::isWhiteList.load(); }, [](bool on) { Setting::isWhiteList = on; })
        .StaticProperty("StartupUrl1", &Setting::StartupUrl1)
        .StaticProperty("StartupUrl2", &Setting::StartupUrl2)
        .StaticProperty("StartupUrl3", &Setting::StartupUrl3)
        .StaticProperty("startupSplitStartPos", &Setting::startupSplitStartPos)
        .StaticProperty("ABNameMapSplitStartPos", &Setting::ABNameMapSplitStartPos)
        // The signing key comes from the settings file: scripts may read it, never replace it.
        .StaticReadOnly("API_KEY", [] { return Setting::API_KEY(); })
        .Static("GetStartUpAdd1", &Setting::GetStartUpAdd1)
        .Static("GetStartUpAdd2", &Setting::GetStartUpAdd2)
        .Static("GetStartUpAdd3", &Setting::GetStartUpAdd3);

    // The script names repeat the C++ spelling, STATEGY1 and STATEGY2 included. Scripts look the
    // values up by these strings, so renaming one here breaks those scripts without any compile
    // error.
    engine::lua::Enum<AB_COMPRESS_TYPE>(env, "velko.AB_COMPRESS_TYPE",
                                        {{"NONE", AB_COMPRESS_TYPE::NONE},
                                         {"XOR", AB_COMPRESS_TYPE::XOR},
                                         {"STATEGY1", AB_COMPRESS_TYPE::STATEGY1},
                                         {"STATEGY2", AB_COMPRESS_TYPE::STATEGY2}});
    // Every answer is the same for any platform name, nil included.
    Class<PlatformConfig>(env, "velko.PlatformConfig")
        .Const("REGION_CHINA", PlatformConfig::REGION_CHINA)
        .Const("REGION_SOUTHEASTASIA", PlatformConfig::REGION_SOUTHEASTASIA)
        .Const("REGION_CHINA2", PlatformConfig::REGION_CHINA2)
        .Static(
            "GetABCompressType",
            [](std::optional<std::string_view> name) { return PlatformConfig::GetABCompressType(name.value_or("")); })
        .Static("IsVietnamVersion", &PlatformConfig::IsVietnamVersion)
        .Static("IsZdIOSVersion", &PlatformConfig::IsZdIOSVersion)
        .Static("IsVietnamIOSVersion", &PlatformConfig::IsVietnamIOSVersion)
        .Static("IsEncrptyLua",
                [](std::optional<std::string_view> name) { return PlatformConfig::IsEncrptyLua(name.value_or("")); });

    // Registered without the velko prefix, so scripts reach it as StringHelper. The name
    // DecodeString is bound twice, and the two forms differ in their first argument: a list of
    // strings or a single string.
    Class<StringHelper>(env, "StringHelper")
        .Static("EncodeStringToArray",
                [](std::string_view input, int splitCount, int startPos) {
                    // splitCount and startPos have no Defaults here, so the binding supplies no
                    // value of its own for either; the decoding call takes the same pair of
                    // parameters.
                    return StringHelper::EncodeStringToArray(input, splitCount, startPos);
                })
        .Static("EncodeString", &StringHelper::EncodeString)
        .Static("DecodeString",
                [](const std::vector<std::string>& inputArray, int splitCount, int startPos) {
                    // The list form. A bare &StringHelper::DecodeString could not say which of the
                    // two C++ forms is meant, so the lambda's parameter types make the choice.
                    return StringHelper::DecodeString(inputArray, splitCount, startPos);
                })
        .Static("DecodeString", [](std::string_view input, int splitCount, int startPos) {
            // The single-string form, for text that was not cut into a list; splitCount and
            // startPos are passed on in the same order as above.
            return StringHelper::DecodeString(input, splitCount, startPos);
        });
}

// ---- pooled containers and builders -------------------------------------------------------------------------------

// The builder itself, so that calls chain (sb:Append("a"):Append(1)).
LuaRef Self(lua_State* L) {
    // Slot 1 holds the receiver of a colon call, so this must run while the arguments are still in
    // their places on the stack. Handing back the script's own value, not the C++ reference that
    // Append returns, means the chain goes on with the very same Lua object.
    return LuaRef::FromStack(L, 1);
}

// Binds the cache helper, the buffer type enum and the string builder. The builder methods that
// change text share one pattern: do the work on b, then return Self(L). If the work throws, Self
// is not reached and the script gets no builder back.
void BindContainers(engine::LuaEnv& env) {
    using CustomDataStruct::Helper;
    // Cleanup is reachable from scripts as well as from the scene-loaded handler. It empties the
    // builders' shared list together with the other caches that Helper::Cleanup covers.
    Class<Helper>(env, "CustomDataStruct.Helper")
        .Static("Startup", &Helper::Startup)
        .Static("Cleanup", &Helper::Cleanup)
        .Static("HandleTypeFullName", &Helper::HandleTypeFullName);

    using B = BetterStringBuilderBufferType;
    // The script names map to the C++ values 0 to 3. The factory below checks against None and
    // Both as the two ends, so a new value must stay between them or that check must change too.
    engine::lua::Enum<B>(
        env, "CustomDataStruct.BetterStringBuilderBufferType",
        {{"None", B::None}, {"GlobalOnly", B::GlobalOnly}, {"LocalOnly", B::LocalOnly}, {"Both", B::Both}});
    using SB = BetterStringBuilder;
    // The builder is held by shared_ptr from its factory. Length and the positions taken by Insert
    // and Remove count bytes, so "é" in UTF-8 has length 2, not 1.
    Class<SB>(env, "CustomDataStruct.BetterStringBuilder")
        .Factory(
            [](B type, std::size_t capacity) {
                // A script can pass a number that no enumerator has, so the type goes through
                // EnumInRange with the bounds None and Both before the constructor sees it.
                // make_shared passes both arguments each time, so the constructor's own defaults
                // never apply here; the Defaults below repeat them (None, 16) and must be kept in
                // step.
                return std::make_shared<SB>(engine::scene::EnumInRange(type, B::None, B::Both, "bufferType"), capacity);
            },
            Defaults(B::None, std::size_t{16}))
        .Method("Length", &SB::Length)
        .Method("ToString", &SB::ToString)
        .ToString([](const SB& b) { return b.ToString(); })
        .Method("Append",
                [](SB& b, std::string_view text, lua_State* L) {
                    // A string_view argument picks the plain text overload, so the bytes go in as
                    // they are, without number or boolean formatting.
                    b.Append(text);
                    return Self(L);
                })
        .Method("Append",
                [](SB& b, bool v, lua_State* L) {
                    // With v typed as bool, C++ prefers the arithmetic template to Append(char),
                    // since the template matches without a conversion. That is why true is added
                    // as "True" and not as the character with code 1.
                    b.Append(v);
                    return Self(L);
                })
        .Method("Append",
                [](SB& b, std::int64_t v, lua_State* L) {
                    // Integers have their own form so that large ones keep every digit:
                    // 9007199254740993 fits std::int64_t exactly but would turn into
                    // 9007199254740992 if it went through double.
                    b.Append(v);
                    return Self(L);
                })
        .Method("Append",
                [](SB& b, double v, lua_State* L) {
                    // A double with a whole value prints without a fraction, so 5.0 adds "5", the
                    // same text the integer 5 gives.
                    b.Append(v);
                    return Self(L);
                })
        .Method(
            "AppendLine",
            [](SB& b, std::string_view text, lua_State* L) {
                // When the script leaves text out, the Defaults below supply an empty view, so
                // sb:AppendLine() is a valid call.
                b.AppendLine(text);
                return Self(L);
            },
            Defaults(std::string_view()))
        .Method("AppendFormat",
                [](SB& b, std::string_view format, Args args, lua_State* L) {
                    // The builder's AppendFormat template needs the argument types at compile
                    // time, but a script's arguments are known only at run time. They are
                    // therefore turned into a list of values first and formatted by FormatArgs.
                    // The list is a named local so that it lives through that call.
                    const auto values = FormatValues(args);
                    // The view refers to the temporary made by FormatArgs, which lives until the
                    // end of this statement. Storing the view in a variable for later use would
                    // leave it dangling.
                    b.Append(std::string_view(engine::FormatArgs(format, values)));
                    return Self(L);
                })
        .Method("Insert",
                [](SB& b, int index, std::string_view text, lua_State* L) {
                    // index is passed on unchanged, with no shift for Lua's habit of counting from
                    // 1. It counts bytes, so an index inside a multi-byte character splits that
                    // character.
                    b.Insert(index, text);
                    return Self(L);
                })
        .Method("Replace",
                [](SB& b, std::string_view oldValue, std::string_view newValue, lua_State* L) {
                    // An empty newValue deletes the matches: replacing "-" with "" turns "a-b-c"
                    // into "abc". An empty oldValue is refused by an exception instead.
                    b.Replace(oldValue, newValue);
                    return Self(L);
                })
        .Method("Remove",
                [](SB& b, int start, int length, lua_State* L) {
                    // The second number is a byte count, not an end position as in Lua's
                    // string.sub, and a range that leaves the text throws std::out_of_range.
                    b.Remove(start, length);
                    return Self(L);
                })
        .Method("ToUpper",
                [](SB& b, lua_State* L) {
                    // Changes the builder's text in place, whereas Lua's string.upper returns a
                    // new string and leaves its argument alone.
                    b.ToUpper();
                    return Self(L);
                })
        .Method("ToLower",
                [](SB& b, lua_State* L) {
                    // In place as well, and limited to ASCII letters: "É" keeps its bytes while
                    // "E" becomes "e".
                    b.ToLower();
                    return Self(L);
                })
        .Method("Clear",
                [](SB& b, lua_State* L) {
                    // The emptied builder is returned, so a script can refill it in one chain, as
                    // in sb:Clear():Append("x").
                    b.Clear();
                    return Self(L);
                })
        .Method("Equals", &SB::Equals)
        .Method("CompareTo", &SB::CompareTo)
        .Method("SaveToBuffer", &SB::SaveToBuffer)
        .Method("TryGetFromBuffer",
                [](const SB& b) -> std::optional<std::string> {
                    // Holding the shared_ptr in a local keeps the string alive until it is copied
                    // into the result, even if Cleanup empties the shared list in the meantime.
                    const SB::Cached cached = b.TryGetFromBuffer();
                    // A miss becomes an empty optional and not "", because "" is also a possible
                    // hit: an empty builder may match a kept empty string.
                    if (!cached) return std::nullopt;
                    return *cached;
                })
        .Static("Cleanup", &SB::Cleanup);
}

// ---- GameUtility --------------------------------------------------------------------------------------------------

void BindGameUtility(engine::LuaEnv& env) {
    using G = GameUtility;
    using Path = std::optional<std::string>;
    using Lines = std::optional<std::vector<std::string>>;
    // Opens velko.GameUtility with its constructor, which the two later binders of the same name
    // do not register. Path is an optional string; functions that take it turn nil into "" through
    // PathOf.
    Class<G>(env, "velko.GameUtility")
        .Ctor()
        // Paths: nil is a caller error.
        .Static("FormatToEnginePath", &G::FormatToEnginePath)
        .Static("FormatToSysFilePath", &G::FormatToSysFilePath)
        .Static("FullPathToAssetPath", &G::FullPathToAssetPath)
        .Static("GetFileExtension", &G::GetFileExtension)
        // Listing and the Safe helpers: nil paths answer as "" does.
        .Static(
            "GetSpecifyFilesInFolder",
            [](Path path, Lines extensions, bool exclude) {
                // A nil or omitted list is passed as std::nullopt, while {} reaches the call below
                // as an empty span, so the two stay distinct for GetSpecifyFilesInFolder.
                if (!extensions) return G::GetSpecifyFilesInFolder(PathOf(std::move(path)), std::nullopt, exclude);
                // The span only borrows the strings in extensions, which is this lambda's own
                // parameter and so outlives the call.
                return G::GetSpecifyFilesInFolder(PathOf(std::move(path)), std::span<const std::string>(*extensions),
                                                  exclude);
            },
            Defaults(Lines(), false))
        .Static("GetSpecifyFilesInFolder",
                [](Path path, const std::string& pattern) {
                    // The second form takes one pattern string instead of a list. Its pattern has
                    // no default, so a call with the path alone fits the first form and not this
                    // one.
                    return G::GetSpecifyFilesInFolder(PathOf(std::move(path)), pattern);
                })
        .Static("GetAllFilesInFolder", [](Path path) { return G::GetAllFilesInFolder(PathOf(std::move(path))); })
        .Static("GetAllDirsInFolder", &G::GetAllDirsInFolder)
        .Static("CheckFileAndCreateDirWhenNeeded",
                [](Path path) { G::CheckFileAndCreateDirWhenNeeded(PathOf(std::move(path))); })
        .Static("CheckDirAndCreateWhenNeeded",
                [](Path path) { G::CheckDirAndCreateWhenNeeded(PathOf(std::move(path))); })
        .Static("SafeWriteAllBytes",
                [](Path path, ByteView bytes) { return G::SafeWriteAllBytes(PathOf(std::move(path)), bytes); })
        .Static("SafeWriteAllLines",
                [](Path path, const std::vector<std::string>& lines) {
                    // Just the path may be nil. The list has no optional form, unlike the text of
                    // SafeWriteAllText below.
                    return G::SafeWriteAllLines(PathOf(std::move(path)), lines);
                })
        // A nil text writes an empty file.
        .Static("SafeWriteAllText",
                [](Path path, std::optional<std::string_view> text) {
                    return G::SafeWriteAllText(PathOf(std::move(path)), text.value_or(""));
                })
        .Static("SafeWriteAllBytesForDecode",
                [](Path path, ByteView bytes) { return G::SafeWriteAllBytesForDecode(PathOf(std::move(path)), bytes); })
        .Static("SafeWriteWWWBytes",
                [](Path path, const LuaDownload* www) {
                    // The script holds a LuaDownload wrapper, so the download inside is unwrapped
                    // with Get(). The null test must come first: nil arrives as a null pointer,
                    // and it is passed on as null, not dereferenced. The other functions that take
                    // a www follow the same pattern.
                    return G::SafeWriteWWWBytes(PathOf(std::move(path)), www ? &www->Get() : nullptr);
                })
        .Static("SafeWriteWWWText",
                [](Path path, const LuaDownload* www) {
                    return G::SafeWriteWWWText(PathOf(std::move(path)), www ? &www->Get() : nullptr);
                })
        .Static("LoadABFromMemory",
                [](const LuaDownload* www) { return G::LoadABFromMemory(www ? &www->Get() : nullptr); })
        .Static("LoadABFromMemoryAsync",
                [](const LuaDownload* www) { return G::LoadABFromMemoryAsync(www ? &www->Get() : nullptr); })
        .Static("SafeReadAllBytes", [](Path path) { return G::SafeReadAllBytes(PathOf(std::move(path))); })
        .Static("SafeReadAllLines", [](Path path) { return G::SafeReadAllLines(PathOf(std::move(path))); })
        .Static("SafeReadAllText", [](Path path) { return G::SafeReadAllText(PathOf(std::move(path))); })
        .Static("DeleteDirectory", &G::DeleteDirectory)
        .Static("SafeClearDir", [](Path path) { return G::SafeClearDir(PathOf(std::move(path))); })
        .Static("SafeDeleteDir", [](Path path) { return G::SafeDeleteDir(PathOf(std::move(path))); })
        .Static("SafeDeleteFile", [](Path path) { return G::SafeDeleteFile(PathOf(std::move(path))); })
        .Static("SafeRenameFile",
                [](Path from, Path to) { return G::SafeRenameFile(PathOf(std::move(from)), PathOf(std::move(to))); })
        .Static("SafeCopyFile",
                [](Path from, Path to) { return G::SafeCopyFile(PathOf(std::move(from)), PathOf(std::move(to))); })
        // Bundle bytes: nil passes through DecodeAB; DecodeStategy1 needs bytes.
        .Static("DecodeAB",
                [](std::optional<Bytes> bytes) -> std::optional<Bytes> {
                    // Returning early keeps the dereference below from touching an empty optional.
                    if (!bytes) return std::nullopt;
                    // The vector belongs to this call, so it can be moved into DecodeAB without
                    // another copy.
                    return G::DecodeAB(std::move(*bytes));
                })
        .Static("DecodeStategy1", &G::DecodeStategy1)
        // Hashing, time, platform.
        .Static("GetMD5", &G::GetMD5)
        .Static("GetBytesMD5", &G::GetBytesMD5)
        .Static("GetFileMD5", [](Path file) { return G::GetFileMD5(PathOf(std::move(file))); })
        .Static("NowTimestamp", &G::NowTimestamp)
        .Static("GetNewStartupVersion", &G::GetNewStartupVersion)
        .Static("IsEditor", &G::IsEditor)
        .Static("RegisterIOSNotification",
                [](double addDays, const std::string& hour, const std::string& min, Path title, Path msg) {
                    // PathOf serves here for plain text: a nil title or msg becomes "". hour and
                    // min are strings without a nil form.
                    G::RegisterIOSNotification(addDays, hour, min, PathOf(std::move(title)), PathOf(std::move(msg)));
                })
        .Static("ClearNotification", &G::ClearNotification)
        .Static(
            "NewWebRequest",
            [](const std::string& url, int timeOut, bool bypassHttps) {
                // The result is held as a shared_ptr to the engine::WebRequest base, so the script
                // shares ownership of the request. NewWebRequest(url) alone runs with timeOut 60
                // and bypassHttps true, from the Defaults below.
                return std::shared_ptr<engine::WebRequest>(G::NewWebRequest(url, timeOut, bypassHttps));
            },
            Defaults(60, true));
}

// ---- GameUtility's scene, render, animator and string helpers ----------------------------------------------------

void BindSceneHelpers(engine::LuaEnv& env) {
    // Done before the functions below are bound, so the type is registered by the time a script
    // can call them.
    ObjectExplosion::RegisterType();
    using G = GameUtility;
    using engine::Camera;
    using engine::RectTransform;
    using engine::Transform;
    using engine::Vector2;
    // Adds to velko.GameUtility under the name BindGameUtility already used. The GetChild
    // functions share NamesOf, so a nil list of names throws the same error from each of them.
    engine::lua::Class<G>(env, "velko.GameUtility")
        .Static("SetLightMap", &G::SetLightMap)
        .Static("SetSkyBox", &G::SetSkyBox)
        .Static("OpenFog", &G::OpenFog)
        .Static("SetFog",
                [](int mode, float density, float begin, float end, engine::Color c) {
                    // Scripts pass one color value, which is split here into the four components
                    // that SetFog takes.
                    G::SetFog(mode, density, begin, end, c.r, c.g, c.b, c.a);
                })
        .Static("SetPosition", &G::SetPosition)
        .Static("SetLocalPosition", &G::SetLocalPosition)
        .Static("SetLocalScale", &G::SetLocalScale)
        .Static("SetForward", &G::SetForward)
        .Static("RotateByEuler", &G::RotateByEuler)
        .Static("LookAt", &G::LookAt)
        .Static("SetLocalFromRotation", &G::SetLocalFromRotation)
        .Static("RotateAroundY", &G::RotateAroundY)
        .Static("ActiveTransform", &G::ActiveTransform)
        .Static("RecursiveSetLayer", &G::RecursiveSetLayer)
        .Static("SetLayer", &G::SetLayer)
        .Static("DestroyChild", &G::DestroyChild)
        .Static("SetSceneGOActive",
                [](std::optional<std::string> parentPath, std::optional<std::string> path, bool value) {
                    // Does nothing if either path is nil, without an error. This differs from
                    // PathOf: nil is not turned into "", while a "" given by the script still goes
                    // through.
                    if (parentPath && path) G::SetSceneGOActive(*parentPath, *path, value);
                })
        .Static("GetChildTransforms",
                [](Transform* parent, const Names& names) { return G::GetChildTransforms(parent, NamesOf(names)); })
        .Static("GetChildRectTrans",
                [](Transform* parent, const Names& names) { return G::GetChildRectTrans(parent, NamesOf(names)); })
        .Static("GetChildTexts",
                [](Transform* parent, const Names& names) { return G::GetChildTexts(parent, NamesOf(names)); })
        .Static("GetChildImages",
                [](Transform* parent, const Names& names) { return G::GetChildImages(parent, NamesOf(names)); })
        .Static("OpenMainCameraDepthTexture", &G::OpenMainCameraDepthTexture)
        .Static("SetShadowHeight", &G::SetShadowHeight)
        .Static("ClipGameObjectWithBounds", &G::ClipGameObjectWithBounds)
        .Static("SetParticleSystemSpeed", &G::SetParticleSystemSpeed)
        .Static("PlayEffectGo", &G::PlayEffectGo)
        .Static("SetWeaponTrailLayer", &G::SetWeaponTrailLayer)
        .Static("UseWeaponTrail", &G::UseWeaponTrail)
        .Static("SetLightAttr", &G::SetLightAttr)
        .Static("SetLineRendererPositionByIndex", &G::SetLineRendererPositionByIndex)
        .Static("SetUISortingOrder", &G::SetUISortingOrder)
        .Static("SetUIGray", &G::SetUIGray)
        .Static("SetRaycastTarget", &G::SetRaycastTarget)
        .Static("IsRaycastTargetEnabled", &G::IsRaycastTargetEnabled)
        .Static("SetAnchoredPosition", &G::SetAnchoredPosition)
        .Static("GetWorldCorners", &G::GetWorldCorners)
        .Static("GetRectTransWorldCorners", &G::GetRectTransWorldCorners)
        .Static("KeepCenterAlign", &G::KeepCenterAlign)
        // The out point comes back after the answer: ok, recPos = TransformWorld2RectPos(...). A trailing
        // placeholder for it is accepted and ignored.
        .Static("TransformWorld2RectPos",
                [](const Camera* mainCam, const Camera* uiCam, const Transform* tr, const RectTransform* rectTr,
                   float offSetY, std::optional<Vector2>) {
                    Vector2 recPos;
                    const bool ok = G::TransformWorld2RectPos(mainCam, uiCam, tr, rectTr, offSetY, recPos);
                    // recPos is returned whether or not ok is true, so a script should test the
                    // first result before it uses the second.
                    return std::pair{ok, recPos};
                })
        .Static("PosWorld2RectPos",
                [](const Camera* mainCam, const Camera* uiCam, float wX, float wY, float wZ,
                   const RectTransform* rectTr, float offSetY, std::optional<Vector2>) {
                    Vector2 recPos;
                    // Works like TransformWorld2RectPos but takes the world point as three
                    // numbers, so a script needs no Transform at that place.
                    const bool ok = G::PosWorld2RectPos(mainCam, uiCam, wX, wY, wZ, rectTr, offSetY, recPos);
                    return std::pair{ok, recPos};
                })
        .Static("CreateSpriteFromTexture", &G::CreateSpriteFromTexture)
        .Static(
            "ForceCrossFade",
            [](engine::Animator* animator, const std::string& name, float duration, int layer, float normalizedTime) {
                // Only layer and normalizedTime have defaults: a call with animator, name and
                // duration uses layer 0 and kNoTime.
                G::ForceCrossFade(animator, name, duration, layer, normalizedTime);
            },
            engine::lua::Defaults(0, engine::Animator::kNoTime))
        .Static("GetClipLength",
                [](engine::Animator* animator, std::optional<std::string> clip) {
                    // A nil clip is looked up as "", so it raises no error at this point.
                    return G::GetClipLength(animator, clip.value_or(""));
                })
        .Static("ObjectExploded", &G::ObjectExploded, engine::lua::Defaults(true))
        .Static("GetStringLength",
                [](std::optional<std::string> str) { return G::GetStringLength(str.value_or("")); })
        // A nil name is a caller error ("string expected").
        .Static("GetNameLength", [](const std::string& temp) { return G::GetNameLength(temp); })
        .Static(
            "RegulateTest",
            [](std::optional<std::string> str, const std::string& pattern, bool ingoreCase) {
                // nil is refused here instead of being read as "", since a pattern such as "^$"
                // matches empty text and would report a match for a missing string.
                if (!str) throw std::invalid_argument("RegulateTest: str is null");
                // Without a third argument the test runs with ingoreCase true; a script that needs
                // an exact match must pass false.
                return G::RegulateTest(*str, pattern, ingoreCase);
            },
            engine::lua::Defaults(true));
}

// ---- GameUtility's picking and indicator meshes ----------------------------------------------------------------

void BindPicking(engine::LuaEnv& env) {
    using G = GameUtility;
    using engine::Transform;
    // The last of the three binders that add to velko.GameUtility.
    engine::lua::Class<G>(env, "velko.GameUtility")
        .Static("ScreenPos2TerrainPos", &G::ScreenPos2TerrainPos)
        .Static("TouchWujiangIndex", &G::TouchWujiangIndex)
        .Static("CheckGuiRaycastObjects", &G::CheckGuiRaycastObjects)
        .Static("CreateMeshGo",
                [](const std::string& name, const std::vector<engine::Vector3>& vertices,
                   const std::vector<engine::Vector2>& uvs, engine::Material* material, int layer) {
                    // vertices and uvs are read from the script's tables and last for this call,
                    // so nothing may keep a reference to them afterwards.
                    return G::CreateMeshGo(name, vertices, uvs, material, layer);
                })
        .Static("CreateLine", &G::CreateLine)
        .Static("CreateRect", &G::CreateRect)
        .Static("CreateCircle", &G::CreateCircle)
        .Static("CreateHalfCircle", &G::CreateHalfCircle)
        .Static("CreateSector", &G::CreateSector)
        .Static("CreateRange", &G::CreateRange)
        // {root, quad}, as a list.
        .Static("CreateRingSector", [](Transform* parent, engine::Material* mat, int layer) {
            // Copied into a vector so that Lua receives a list: result[1] is the root and
            // result[2] the quad. The pointers do not own the objects.
            const auto made = G::CreateRingSector(parent, mat, layer);
            return std::vector<Transform*>(made.begin(), made.end());
        });
}

}  // namespace

// The single entry point of these bindings. BindGameUtility runs ahead of the other two binders of
// velko.GameUtility, so the class is first opened by the one that registers its constructor.
void RegisterUtilityLua(engine::LuaEnv& env) {
    BindSettings(env);
    BindContainers(env);
    BindGameUtility(env);
    BindSceneHelpers(env);
    BindPicking(env);
}

}  // namespace velko
