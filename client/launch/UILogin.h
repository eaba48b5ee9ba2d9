#pragma once
// The review-mode local account form "UILogin": log in, quick registration with a generated name, registration
// and password change, with short notices. Accounts live only in the player-preference store, one entry per
// account name holding an Argon2id password-hash text (a per-account random salt inside it). The default
// account and password come from the settings (review.defaultAccount, review.defaultPassword) and are never
// logged; the hashing cost from review.pwhashOpsLimit / review.pwhashMemLimit.
//
// A plain object: its button listeners are removed and its tweens killed by the destructor, and the close tween's
// completion holds only a Ref to the form. Main thread only.
//
//   UILogin login(form);
//   login.Show();
//   co_await login.WaitForLogin();
//   login.Update();                                   // once per frame (the notice line's timer)
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/launch/BlockRaycastLayer.h"
#include "engine/base/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Button;
class InputField;
class Preferences;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

class UILogin {
public:
    static constexpr std::string_view CHARS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // Uses the shared player-preference store.
    explicit UILogin(engine::SceneObject* gameObject);
    // Uses the given store (which must outlive the form).
    UILogin(engine::SceneObject* gameObject, engine::Preferences& preferences);
    ~UILogin();
    UILogin(const UILogin&) = delete;
    UILogin& operator=(const UILogin&) = delete;

    void Show();
    // Ends on the first frame on which the player has logged in (at once when already logged in).
    engine::Routine WaitForLogin() const;
    void Close();
    void ShowTips(const std::string& tips);
    // The per-frame step: hides the notice line 2 s after the last notice.
    void Update();
    std::string RandName(int n);
    void SetBlockGOActive(bool value);
    void OnClick(const std::string& btnName);

    void OnClickLoginBtn();
    void OnClickRegisterConfirmBtn();
    void OnClickModifyPwdConfirmBtn();

    bool IsLogin() const { return *m_isLogin; }

private:
    void FindParts();
    void Bind(const engine::Ref<engine::Button>& button, std::function<void()> action);
    // The password check of log-in and password change; a matching clear-text entry is rewritten hashed.
    bool CheckPassword(const std::string& account, const std::string& password);
    // Writes a new salted hash of the password for the account; false (nothing written) when hashing fails.
    bool StorePassword(const std::string& account, const std::string& password);

    engine::Ref<engine::SceneObject> m_gameObject;
    engine::Ref<engine::Transform> m_transform;
    engine::Preferences* m_preferences;

    engine::Ref<engine::SceneObject> m_loginRoot;
    engine::Ref<engine::Button> m_accountLoginBtn;
    engine::Ref<engine::Button> m_fastLoginBtn;
    engine::Ref<engine::Button> m_accountRegisteBtn;
    engine::Ref<engine::InputField> m_accountInput;
    engine::Ref<engine::InputField> m_pwdInput;
    engine::Ref<engine::Button> m_loginBtn;
    engine::Ref<engine::Button> m_registerBtn;
    engine::Ref<engine::Button> m_loginRootCloseBtn;
    engine::Ref<engine::Button> m_modifyPwdBtn;
    engine::Ref<engine::SceneObject> m_rigisterRoot;
    engine::Ref<engine::InputField> m_regAccountInput;
    engine::Ref<engine::InputField> m_regPwdInput1;
    engine::Ref<engine::InputField> m_regPwdInput2;
    engine::Ref<engine::Button> m_registerConfirmBtn;
    engine::Ref<engine::Button> m_regCloseBtn;
    engine::Ref<engine::SceneObject> m_modifyPwdRoot;
    engine::Ref<engine::InputField> m_modAccountInput;
    engine::Ref<engine::InputField> m_modPwdInput1;
    engine::Ref<engine::InputField> m_modPwdInput2;
    engine::Ref<engine::Button> m_modConfirmBtn;
    engine::Ref<engine::Button> m_modCloseBtn;
    engine::Ref<engine::Text> m_tipsText;

    float m_tipsTime = 0.0f;
    // Shared with WaitForLogin's routine, which may outlive the form.
    std::shared_ptr<bool> m_isLogin = std::make_shared<bool>(false);
    BlockRaycastLayer m_blockRaycastLayer;
    std::mt19937 r{std::random_device{}()};
    std::string sb;

    std::vector<std::pair<engine::Ref<engine::Button>, engine::UIEvent<>::ListenerId>> m_listeners;
};
