#pragma once
// The client's static helpers, one section per topic; each topic has its own source file
// (GameUtility<Topic>.cpp). Every public member here is reachable from Lua by the same name unless its comment
// says "native only".
//
// Null versus empty: where Lua may pass nil for a path, the binding hands over "" (both get the same answer);
// answers that can be null are std::optional. Byte arrays are std::vector<std::uint8_t> (std::span for input).

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/utility/PlatformConfig.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {
class Animator;
class Camera;
struct PointerEventData;
struct RaycastResult;
class Download;
class Graphic;
class Image;
class LineRenderer;
class Material;
class RectTransform;
class SceneObject;
class Sprite;
class Text;
class Texture2D;
class Transform;
struct Vector2;
struct Vector4;
class AssetBundle;
class AssetBundleCreateRequest;
class WebRequest;
}  // namespace engine

namespace velko {

class GameUtility {
public:
    // Lua can construct one; it carries no state.
    GameUtility() = default;

    // ---------------------------------------------------------------- files and folders (GameUtilityFiles.cpp)

    // Path helpers: no file-system access.
    static std::string FormatToEnginePath(std::string_view path);
    static std::string FormatToSysFilePath(std::string_view path);
    // "Assets" + the path without the data path, or null when the path lies outside the data path.
    static std::optional<std::string> FullPathToAssetPath(std::string_view full_path);
    // The extension with its dot, lower case; "" when the last name has none ("a." has none, ".bashrc" is one).
    static std::string GetFileExtension(std::string_view path);

    // Listing, all levels deep, full paths in the file system's order; directory links are not followed.
    // Null for an empty path; a missing folder throws. extensions: exact, case-sensitive match against
    // GetFileExtension; null keeps every file.
    static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(
        const std::string& path, std::optional<std::span<const std::string>> extensions = std::nullopt,
        bool exclude = false);
    // File names matched against a search pattern of '*' and '?' (case-sensitive; "*.*" matches every name).
    static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(const std::string& path,
                                                                           const std::string& pattern);
    static std::optional<std::vector<std::string>> GetAllFilesInFolder(const std::string& path);
    // Every sub-folder, all levels deep. Throws for an empty or missing path.
    static std::vector<std::string> GetAllDirsInFolder(const std::string& path);

    // Folder creation, with every missing level; nothing for an empty path; a failure throws.
    static void CheckFileAndCreateDirWhenNeeded(const std::string& filePath);
    static void CheckDirAndCreateWhenNeeded(const std::string& folderPath);

    // Safe writes: create the file's folder, then replace the file atomically (temporary file in the same
    // folder, flushed, renamed into place). A failure is reported once and answered false; nothing partial stays.
    static bool SafeWriteAllBytes(const std::string& outFile, std::span<const std::uint8_t> outBytes);
    // One line feed after every line.
    static bool SafeWriteAllLines(const std::string& outFile, std::span<const std::string> outLines);
    // UTF-8 without a byte-order mark.
    static bool SafeWriteAllText(const std::string& outFile, std::string_view text);
    // "" on success (and for an empty path), the error text on failure.
    static std::string SafeWriteAllBytesForDecode(const std::string& outFile, std::span<const std::uint8_t> outBytes);

    // The bytes or text of a finished download through SafeWriteAllBytes / SafeWriteAllText (GameUtilityWeb.cpp).
    // A null download answers false for the bytes, and is a caller error (std::invalid_argument) for the text.
    static bool SafeWriteWWWBytes(const std::string& outFile, const engine::Download* download);
    static bool SafeWriteWWWText(const std::string& outFile, const engine::Download* download);
    // A bundle from the bytes of a finished one-shot download: null for a null download, the engine's null result
    // (with its error line) for bytes that are no bundle.
    static engine::AssetBundle* LoadABFromMemory(const engine::Download* download);
    static std::shared_ptr<engine::AssetBundleCreateRequest> LoadABFromMemoryAsync(const engine::Download* download);

    // Safe reads: null for an empty path or a missing file (no report), null with one report on failure.
    static std::optional<std::vector<std::uint8_t>> SafeReadAllBytes(const std::string& inFile);
    // Split at CR LF, LF or CR; a final line end adds no empty line.
    static std::optional<std::vector<std::string>> SafeReadAllLines(const std::string& inFile);
    // UTF-8 (a byte-order mark is honoured, UTF-16 ones decoded); null, not "", for a missing file.
    static std::optional<std::string> SafeReadAllText(const std::string& inFile);

    // Unguarded depth-first delete; symbolic links are removed, never followed. Errors throw.
    static void DeleteDirectory(const std::string& dirPath);
    // Empties the folder (creating it when missing).
    static bool SafeClearDir(const std::string& folderPath);
    static bool SafeDeleteDir(const std::string& folderPath);
    static bool SafeDeleteFile(const std::string& filePath);
    // Moves without replacing: an existing target fails. A missing source answers true and moves nothing.
    static bool SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName);
    // Replaces any existing target (atomically) after creating the target's folder.
    static bool SafeCopyFile(const std::string& fromFile, const std::string& toFile);

    // ---------------------------------------------------------------- bundle byte decoding (GameUtilityDecode.cpp)

    // Decodes by the build's bundle encoding type; for NONE and XOR the buffer passed in comes back untouched
    // (moved through, never copied, when the caller moves it in). Null when decoding fails.
    static std::optional<std::vector<std::uint8_t>> DecodeAB(std::vector<std::uint8_t> abBytes);
    // The same with the encoding type given (native only: the build's type is fixed).
    static std::optional<std::vector<std::uint8_t>> DecodeAB(std::vector<std::uint8_t> abBytes,
                                                             AB_COMPRESS_TYPE type);
    // The decoded payload of a strategy-1 file; null for a wrong version or a header that does not fit the data
    // (an engine-console error line each).
    static std::optional<std::vector<std::uint8_t>> DecodeStategy1(std::span<const std::uint8_t> abBytes);

    // ---------------------------------------------------------------- hashing, time, platform (GameUtilityHash.cpp)

    // MD5 as 32 lower-case hex digits. GetMD5 hashes one byte per character: ASCII as is, anything else "?".
    static std::string GetMD5(std::string_view msg);
    static std::string GetBytesMD5(std::span<const std::uint8_t> inputBytes);
    // "" for an empty path, a missing file or a folder; the file is opened read-only; a read error throws.
    static std::string GetFileMD5(const std::string& file);

    // Whole seconds since 1970-01-01 UTC on the engine's Unix clock, truncated toward zero; 64-bit.
    static std::int64_t NowTimestamp();
    static int GetNewStartupVersion() { return 1; }

    // Native only.
    static std::string GetPlatformName() { return "Android"; }
    // Always false in the headless player.
    static bool IsEditor();

    // Local notifications do nothing on this platform. RegisterIOSNotification still checks its fire time:
    // hour 0-23 and minute 0-59, one or two digits each, else std::invalid_argument.
    static void RegisterIOSNotification(double addDays, const std::string& hour, const std::string& min,
                                        const std::string& title, const std::string& msg);
    // Native only.
    static void CreateLoaclNotifiaction(std::chrono::system_clock::time_point fireDate, const std::string& title,
                                        const std::string& msg, bool isRepeatDay);
    static void ClearNotification() {}

    // ---------------------------------------------------------------- web requests (GameUtilityWeb.cpp)

    // An unsent GET without upload or download handler and with the time-out in seconds; with bypassHttps a
    // BypassCertificate judges the server certificate (which is validated in every case).
    static std::unique_ptr<engine::WebRequest> NewWebRequest(const std::string& url, int timeOut = 60,
                                                             bool bypassHttps = true);
    // ---------------------------------------------------------------- scene and render helpers
    // (GameUtilitySceneHelpers.cpp). A null target (missing or destroyed) does nothing unless the comment says
    // otherwise; "caller error" members throw std::invalid_argument.

    static void SetLightMap(engine::Texture2D* lm);
    static void SetSkyBox(engine::Material* mat);
    static void OpenFog(bool isOpen);
    // density <= 0 switches fog off and leaves the rest as it was. mode is the engine's FogMode value.
    static void SetFog(int mode, float density, float begin, float end, float r, float g, float b, float a);

    static void SetPosition(engine::Transform* tr, float x, float y, float z);
    static void SetLocalPosition(engine::Transform* tr, float x, float y, float z);
    static void SetLocalScale(engine::Transform* tr, float x, float y, float z);
    // A zero vector changes nothing.
    static void SetForward(engine::Transform* tr, float x, float y, float z);
    static void RotateByEuler(engine::Transform* tr, float x, float y, float z);
    // The object's own position changes nothing (no direction to face).
    static void LookAt(engine::Transform* tr, float x, float y, float z);
    static void SetLocalFromRotation(engine::Transform* tr, engine::Vector3 fromDir, engine::Vector3 toDir);
    static engine::Vector3 RotateAroundY(engine::Vector3 forward, float angle);
    static void ActiveTransform(engine::Transform* tr, bool isActive);
    // Layers outside 0-31 throw std::out_of_range before anything changes.
    static void RecursiveSetLayer(engine::SceneObject* obj, int layer);
    static void SetLayer(engine::SceneObject* go, int layer);
    // Each direct child goes inactive now and is destroyed at the end of the frame.
    static void DestroyChild(engine::SceneObject* go);
    static void SetSceneGOActive(const std::string& parentPath, const std::string& path, bool value);

    // One slot per name, in order; a missing child logs "Cannot find <name>" and leaves its slot null.
    // A null parent is a caller error.
    static std::vector<engine::Transform*> GetChildTransforms(engine::Transform* parent,
                                                              std::span<const std::string> names);
    static std::vector<engine::RectTransform*> GetChildRectTrans(engine::Transform* parent,
                                                                 std::span<const std::string> names);

    static std::vector<engine::Text*> GetChildTexts(engine::Transform* parent, std::span<const std::string> names);
    static std::vector<engine::Image*> GetChildImages(engine::Transform* parent, std::span<const std::string> names);

    // ---------------------------------------------------------------- effect helpers (GameUtilityEffects.cpp)
    // Same null rule as the scene helpers. "Active only" walks skip inactive objects; "inactive included" do not.

    // The main camera's depth-texture mode: depth, or none; nothing without a main camera.
    static void OpenMainCameraDepthTexture(bool isOpen);
    // "_ShadowHeight" = y + offsetY on each renderer's own first material (active only) that has it.
    static void SetShadowHeight(engine::SceneObject* go, float y, float offsetY);
    // "_ClipRegions" = clipRegion on every own material slot that has it (inactive included).
    static void ClipGameObjectWithBounds(engine::Transform* trans, const engine::Vector4& clipRegion);
    // Every particle system (active only); a negative or non-finite speed throws std::invalid_argument.
    static void SetParticleSystemSpeed(engine::SceneObject* go, float speed);
    // Activates the object, then plays every particle system below it (inactive included) with its children.
    static void PlayEffectGo(engine::SceneObject* effectGO);
    // The weapon trails are the trail renderers (active only): their objects' layer (0-31, else
    // std::out_of_range), and on/off (switching on starts a trail afresh).
    static void SetWeaponTrailLayer(engine::SceneObject* go, int layer);
    static void UseWeaponTrail(engine::SceneObject* go, bool isUse);
    // Local rotation from Euler degrees, then colour (r, g, b, 1) and intensity of the light on the same object;
    // a transform without a light is a caller error (after the rotation).
    static void SetLightAttr(engine::Transform* tr, float rotateX, float rotateY, float rotateZ, float r, float g,
                             float b, float intensity);
    // Points 0 and 1; a line of fewer than two points throws std::out_of_range and keeps its points.
    static void SetLineRendererPositionByIndex(engine::LineRenderer* lr, float x1, float y1, float z1, float x2,
                                               float y2, float z2);

    // ---------------------------------------------------------------- UI helpers (GameUtilityUI.cpp)

    // isUI: the object's canvas and graphic raycaster (each added when missing), sorting overridden to order;
    // otherwise the sorting order of every renderer (active only). A null object is a caller error.
    static void SetUISortingOrder(engine::SceneObject* go, bool isUI, int order);
    // Images with a sprite (active only) go black when grey, white otherwise. A null object is a caller error.
    static void SetUIGray(engine::SceneObject* go, bool isGray);
    static void SetRaycastTarget(engine::Graphic* g, bool enabled);
    static bool IsRaycastTargetEnabled(const engine::Graphic* g);
    static void SetAnchoredPosition(engine::RectTransform* rt, float x, float y, float z);
    // World corners: bottom-left, top-left, top-right, bottom-right. Null for a null rectangle.
    static std::optional<std::vector<engine::Vector3>> GetWorldCorners(const engine::RectTransform* rectTransform);
    // The same, four zero vectors for a null rectangle.
    static std::vector<engine::Vector3> GetRectTransWorldCorners(const engine::RectTransform* rectTrans);
    // Shifts srcTrans's anchored x so that its bounds' centre lines up with centerTrans's, measured in the space
    // of centerTrans's parent. Nothing when either is null or centerTrans has no parent; a srcTrans that is no UI
    // rectangle is a caller error. srcTrans keeps its parent and its place among its siblings.
    static void KeepCenterAlign(engine::Transform* srcTrans, engine::Transform* centerTrans);
    // tr's world position raised by offSetY, through mainCam to the screen, then into rectTr's local space as
    // uiCam sees it. False with recPos (0, 0) when a camera, tr or rectTr is null or the point misses the plane.
    static bool TransformWorld2RectPos(const engine::Camera* mainCam, const engine::Camera* uiCam,
                                       const engine::Transform* tr, const engine::RectTransform* rectTr,
                                       float offSetY, engine::Vector2& recPos);
    static bool PosWorld2RectPos(const engine::Camera* mainCam, const engine::Camera* uiCam, float wX, float wY,
                                 float wZ, const engine::RectTransform* rectTr, float offSetY,
                                 engine::Vector2& recPos);
    // The whole texture, pivot in the centre, 100 texels per unit, owned by the runtime asset store; null for a
    // null texture.
    static engine::Sprite* CreateSpriteFromTexture(engine::Texture2D* t);

    // Caller error for a null animator.
    static void ForceCrossFade(engine::Animator* animator, const std::string& name, float transitionDuration,
                               int layer = 0, float normalizedTime = -std::numeric_limits<float>::infinity());
    // 0 when nothing matches; the first clip in list order whose name contains clip.
    static float GetClipLength(engine::Animator* animator, std::string_view clip);

    // Adds an ObjectExplosion to go with these settings (the pieces are destroyed when cleared) and explodes it.
    // Nothing for a null object (GameUtilityExplosion.cpp).
    static void ObjectExploded(engine::SceneObject* go, engine::Vector3 pos, float radius, float power, float upward,
                               float clearTime, bool useGravity = true);

    // ---------------------------------------------------------------- picking (GameUtilityPicking.cpp)

    // The hit point on the named layer's colliders under the screen point, seen from the main camera, or
    // (-1000, -1000, -1000) when nothing is hit (also for a layer name no layer bears). No main camera:
    // std::logic_error.
    static engine::Vector3 ScreenPos2TerrainPos(engine::Vector2 screenPos, const std::string& terrainLayer);
    // The index a finished tap (exactly one touch, ended or cancelled; without touch input, the left mouse button
    // released this frame) landed on: the name of the collider's object hit on layer (layer & 31) through the
    // camera, read as a decimal int32 ("  -3 ", "+7"). 0 for no camera or event, no such tap, no hit, a name that is
    // no number, or a tap that also lands on UI (CheckGuiRaycastObjects).
    static int TouchWujiangIndex(int layer, engine::Camera* fortressMainCamera, engine::PointerEventData* eventData);
    // Whether a UI raycaster of the current event system hits the finished tap's point (the event's position and
    // press position are set to it first); false without an event or an event system. Goes through
    // raycastResultList, which is empty again when it returns.
    static bool CheckGuiRaycastObjects(engine::PointerEventData* eventData);
    // Native only: the shared result list (empty between calls).
    static const std::vector<engine::RaycastResult>& RaycastResultList();

    // ---------------------------------------------------------------- indicator meshes (GameUtilityIndicators.cpp)

    // One quad object `name` at the world origin, not parented: a mesh of the vertices and uvs with the triangles
    // 0, 1, 2, 2, 3, 0, a mesh filter, a mesh renderer with the material (none for null), on the layer.
    // Fewer than 4 vertices, a uv count that differs, or a layer outside 0-31: std::invalid_argument, nothing made.
    static engine::SceneObject* CreateMeshGo(const std::string& name, std::span<const engine::Vector3> vertices,
                                             std::span<const engine::Vector2> uvs, engine::Material* material,
                                             int layer);
    // Indicators: a root named after the shape under parent (keeping its world rotation and scale, at local
    // position zero; a null parent leaves it at the top level) holding the shape's quads, built the same way; only
    // the quads get the layer (0-31, else std::invalid_argument before anything is made). Each returns the root.
    static engine::Transform* CreateLine(engine::Transform* parent, engine::Material* mat, int layer);
    static engine::Transform* CreateRect(engine::Transform* parent, engine::Material* mat, int layer);
    static engine::Transform* CreateCircle(engine::Transform* parent, engine::Material* mat, int layer);
    static engine::Transform* CreateHalfCircle(engine::Transform* parent, engine::Material* mat, int layer);
    static engine::Transform* CreateSector(engine::Transform* parent, engine::Material* mat, int layer);
    static engine::Transform* CreateRange(engine::Transform* parent, engine::Material* mat, int layer);
    // {root, its quad}.
    static std::array<engine::Transform*, 2> CreateRingSector(engine::Transform* parent, engine::Material* mat,
                                                              int layer);

    // ---------------------------------------------------------------- string measures (GameUtilityStrings.cpp)

    // UTF-16 code units of a UTF-8 text.
    static int GetStringLength(std::string_view str);
    // ASCII counts 1, any other character of the basic plane 2, one outside it 4.
    static int GetNameLength(std::string_view temp);
    // PCRE2 search anywhere in str; an invalid pattern or a hit match limit throws std::invalid_argument with
    // PCRE2's error text.
    static bool RegulateTest(std::string_view str, std::string_view pattern, bool ingoreCase = true);

private:
    // Created by the class initialiser; CheckGuiRaycastObjects's buffer.
    static std::vector<engine::RaycastResult> raycastResultList;
};

}  // namespace velko
