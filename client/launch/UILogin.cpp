/*
 * Runs the local account form as button handlers over text fields and three panels. The
 * constructor looks up the parts and binds the buttons; a click then reads or fills fields, opens
 * or closes a panel, or shows a notice. Log-in and password change verify through CheckPassword,
 * and whatever is written to the store goes through StorePassword. A successful log-in sets one
 * shared flag that WaitForLogin's routine polls. Show clears that flag, so it has to run before
 * the wait when a form is used again.
 */
#include "client/launch/UILogin.h"

#include <sodium.h>

#include <cstring>

#include "client/core/logging/Logger.h"
#include "client/core/utility/Setting.h"
#include "engine/runtime/Preferences.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kTipsSeconds = 2.0f;
constexpr int kNameLength = 9;
// The prefix alone decides how a stored entry is read: with it the entry is taken as a hash text,
// without it as clear text. It matches the start of what crypto_pwhash_str writes, so the two must
// change together.
constexpr std::string_view kHashPrefix = "$argon2id$";

const char* const kEmpty = "帐号密码不能为空";
const char* const kWrongPassword = "密码错误，请重新输入";
const char* const kWrongOldPassword = "原密码错误，请重新输入";
const char* const kSamePassword = "两次密码相同，请重新输入";
const char* const kChanged = "密码修改成功！";
const char* const kMismatch = "两次密码不一致，请重新输入";

std::string DefaultAccount() { return engine::Settings::Current().GetString("review.defaultAccount"); }
std::string DefaultPassword() { return engine::Settings::Current().GetString("review.defaultPassword"); }

// Unequal lengths reject at once; equal ones compare in constant time.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Two empty strings are equal; returning here keeps the data pointers of empty views, which
    // may be null, out of sodium_memcmp.
    if (a.empty()) return true;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

// sodium_init gives 0 on first success, 1 when already initialised and -1 on failure, hence the
// test for >= 0. The static keeps the first result, so a failure is not retried while the process
// runs.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

enum class Match { No, Hashed, ClearText };

Match MatchEntry(const std::string& stored, const std::string& password) {
    if (stored.starts_with(kHashPrefix)) {
        // A malformed hash text rejects; it is never compared as clear text.
        if (stored.size() >= crypto_pwhash_STRBYTES || stored.find('\0') != std::string::npos) return Match::No;
        if (!SodiumReady()) return Match::No;
        // Salt and cost are read from the stored text itself, so entries hashed under earlier cost
        // settings still verify after the settings change.
        return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0 ? Match::Hashed
                                                                                               : Match::No;
    }
    // An entry written in clear by an earlier client.
    return ConstantTimeEquals(stored, password) ? Match::ClearText : Match::No;
}

// A part that is not found, or lacks the component, is logged and becomes an empty Ref; the form
// goes on without it because the code that uses it tests Get() first.
template <class T>
engine::Ref<T> Part(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    T* c = t ? t->GetSceneObject()->GetComponent<T>() : nullptr;
    if (!c) velko::Logger::LogError("UILogin: missing part {0} of the login form", path);
    return engine::Ref<T>(c);
}

engine::Ref<engine::SceneObject> Panel(engine::Transform* root, const char* path) {
    engine::Transform* t = root->Find(path);
    if (!t) velko::Logger::LogError("UILogin: missing part {0} of the login form", path);
    return engine::Ref<engine::SceneObject>(t ? t->GetSceneObject() : nullptr);
}

void SetActive(const engine::Ref<engine::SceneObject>& o, bool value) {
    if (engine::SceneObject* p = o.Get()) p->SetActive(value);
}

std::string TextOf(const engine::Ref<engine::InputField>& f) {
    engine::InputField* p = f.Get();
    return p ? p->GetText() : std::string();
}

void SetTextOf(const engine::Ref<engine::InputField>& f, std::string_view text) {
    if (engine::InputField* p = f.Get()) p->SetText(text);
}

// The flag comes in by value so that the coroutine frame owns a share of it; a reference parameter
// could dangle once the routine is suspended.
engine::Routine WaitForFlag(std::shared_ptr<bool> flag) {
    if (*flag) co_return;
    // A named waiter: g++ 12 mishandles a capturing lambda temporary inside co_await.
    engine::WaitUntil loggedIn{[flag] { return *flag; }};
    co_await loggedIn;
}

}  // namespace

UILogin::UILogin(engine::SceneObject* gameObject) : UILogin(gameObject, engine::Preferences::Shared()) {}

UILogin::UILogin(engine::SceneObject* gameObject, engine::Preferences& preferences)
    : m_gameObject(gameObject), m_preferences(&preferences) {
    if (!gameObject) {
        velko::Logger::LogError("UILogin: no login form");
        return;
    }
    m_transform = gameObject->GetTransform();
    // FindParts uses m_transform without a test, so it may run only after the null check above;
    // the bindings below need the Refs it fills.
    FindParts();
    Bind(m_loginBtn, [this] { OnClickLoginBtn(); });
    Bind(m_registerConfirmBtn, [this] { OnClickRegisterConfirmBtn(); });
    Bind(m_modConfirmBtn, [this] { OnClickModifyPwdConfirmBtn(); });
    // These buttons share OnClick and are told apart only by the string, which must equal one
    // compared there; an unknown name does nothing.
    const std::pair<engine::Ref<engine::Button>*, const char*> named[] = {
        {&m_registerBtn, "registerBtn"},       {&m_modifyPwdBtn, "modifyPwdBtn"},
        {&m_regCloseBtn, "regCloseBtn"},       {&m_modCloseBtn, "modCloseBtn"},
        {&m_accountRegisteBtn, "accountRegiste"}, {&m_accountLoginBtn, "accountLogin"},
        {&m_fastLoginBtn, "fastLogin"},        {&m_loginRootCloseBtn, "loginRootCloseBtn"},
    };
    for (const auto& [button, name] : named) {
        std::string btnName = name;
        Bind(*button, [this, btnName] { OnClick(btnName); });
    }
}

UILogin::~UILogin() {
    // Listeners and the scale tweens capture this object; the form outlives it.
    for (auto& [button, id] : m_listeners) {
        if (engine::Button* b = button.Get()) b->onClick.RemoveListener(id);
    }
    // Completed, not just killed: a pending close still hides the form (its completion holds only a Ref).
    if (engine::Transform* t = m_transform.Get()) engine::Tweens::Kill(t, true);
}

void UILogin::FindParts() {
    engine::Transform* root = m_transform.Get();
    m_loginRoot = Panel(root, "LoginRoot");
    m_accountLoginBtn = Part<engine::Button>(root, "ContentRoot/LoginBtn");
    m_fastLoginBtn = Part<engine::Button>(root, "ContentRoot/FastRegisterBtn");
    m_accountRegisteBtn = Part<engine::Button>(root, "ContentRoot/RegisterBtn");
    m_accountInput = Part<engine::InputField>(root, "LoginRoot/AccountRoot/AccountInput");
    m_pwdInput = Part<engine::InputField>(root, "LoginRoot/PwdRoot/pwdInput");
    m_loginBtn = Part<engine::Button>(root, "LoginRoot/LoginBtn");
    m_registerBtn = Part<engine::Button>(root, "LoginRoot/RegisterBtn");
    m_loginRootCloseBtn = Part<engine::Button>(root, "LoginRoot/closeBtn");
    m_modifyPwdBtn = Part<engine::Button>(root, "LoginRoot/modifyPwdBtn");
    m_rigisterRoot = Panel(root, "rigisterRoot");
    m_regAccountInput = Part<engine::InputField>(root, "rigisterRoot/AccountRoot/regAccountInput");
    m_regPwdInput1 = Part<engine::InputField>(root, "rigisterRoot/pwdRootOne/regPwdInput");
    m_regPwdInput2 = Part<engine::InputField>(root, "rigisterRoot/pwdRootTwo/regPwdInputTwo");
    m_registerConfirmBtn = Part<engine::Button>(root, "rigisterRoot/registerConfirmBtn");
    m_regCloseBtn = Part<engine::Button>(root, "rigisterRoot/closeBtn");
    m_modifyPwdRoot = Panel(root, "modifyRoot");
    m_modAccountInput = Part<engine::InputField>(root, "modifyRoot/AccountRoot/regAccountInput");
    // The change panel reuses the registration panel's object names under its own root: here the
    // first password field holds the old password, the second the new one.
    m_modPwdInput1 = Part<engine::InputField>(root, "modifyRoot/pwdRootOne/regPwdInput");
    m_modPwdInput2 = Part<engine::InputField>(root, "modifyRoot/pwdRootTwo/regPwdInputTwo");
    m_modConfirmBtn = Part<engine::Button>(root, "modifyRoot/registerConfirmBtn");
    m_modCloseBtn = Part<engine::Button>(root, "modifyRoot/closeBtn");
    m_tipsText = Part<engine::Text>(root, "tipsText");
}

// The id from AddListener is kept with its button so that the destructor can remove just the
// form's own listeners. An empty Ref binds nothing.
void UILogin::Bind(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (engine::Button* b = button.Get()) m_listeners.emplace_back(button, b->onClick.AddListener(std::move(action)));
}

void UILogin::Show() {
    if (engine::SceneObject* go = m_gameObject.Get()) {
        go->SetActive(true);
        engine::Transform* t = go->GetTransform();
        t->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        engine::DOScale(t, 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    }
    *m_isLogin = false;
    SetBlockGOActive(false);
}

engine::Routine UILogin::WaitForLogin() const { return WaitForFlag(m_isLogin); }

// Only starts the 0.3 s shrink and returns, so callers carry on while the form is still visible.
// Deactivation waits for the completion, since hiding at once would cut the animation off.
void UILogin::Close() {
    engine::SceneObject* go = m_gameObject.Get();
    if (!go) return;
    engine::Ref<engine::SceneObject> form(go);
    engine::DOScale(go->GetTransform(), 0.01f, 0.3f).SetEase(engine::Ease::InBack).OnComplete([form] {
        if (engine::SceneObject* f = form.Get()) f->SetActive(false);
    });
}

void UILogin::ShowTips(const std::string& tips) {
    if (engine::Text* t = m_tipsText.Get()) {
        t->SetText(tips);
        t->GetSceneObject()->SetActive(true);
    }
    // Each notice restarts the full time: a second one shown after 1.5 s stays up until 3.5 s.
    m_tipsTime = kTipsSeconds;
}

// Hides the line once, on the call that takes the timer to zero or below. With frames of 0.5 s,
// 2.0 falls to 1.5, 1.0, 0.5 and 0, so the fourth call hides it and later ones return at the first
// test.
void UILogin::Update() {
    if (m_tipsTime <= 0.0f) return;
    m_tipsTime -= engine::Time::GetDeltaTime();
    if (m_tipsTime <= 0.0f) {
        if (engine::Text* t = m_tipsText.Get()) t->GetSceneObject()->SetActive(false);
    }
}

std::string UILogin::RandName(int n) {
    // Both bounds are inclusive, so the 52 letters of CHARS give picks from 0 to 51; without the
    // -1 a pick of 52 would read past the end. An n of zero or less yields an empty name.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(CHARS.size()) - 1);
    sb.clear();
    for (int i = 0; i < n; ++i) sb.push_back(CHARS[static_cast<std::size_t>(pick(r))]);
    return sb;
}

void UILogin::SetBlockGOActive(bool value) { m_blockRaycastLayer.SetActive(value); }

void UILogin::OnClick(const std::string& btnName) {
    if (btnName == "regCloseBtn") {
        SetActive(m_rigisterRoot, false);
    } else if (btnName == "loginRootCloseBtn") {
        SetActive(m_loginRoot, false);
    } else if (btnName == "modifyPwdBtn") {
        SetActive(m_modifyPwdRoot, true);
    } else if (btnName == "modCloseBtn") {
        SetActive(m_modifyPwdRoot, false);
    } else if (btnName == "accountLogin") {
        SetActive(m_loginRoot, true);
    } else if (btnName == "fastLogin") {
        SetActive(m_loginRoot, true);
        // Stores a generated nine-letter account with the configured default password and fills in
        // the log-in fields; the player still has to press the log-in button.
        const std::string name = RandName(kNameLength);
        SetActive(m_modifyPwdRoot, false);
        const std::string password = DefaultPassword();
        // The fields are filled only for an account that could be stored.
        if (!StorePassword(name, password)) return;
        SetTextOf(m_accountInput, name);
        SetTextOf(m_pwdInput, password);
    } else if (btnName == "registerBtn" || btnName == "accountRegiste") {
        SetActive(m_rigisterRoot, true);
        // These values are only suggestions: nothing is stored until the confirm handler runs, and
        // it reads the fields again, so edits count.
        const std::string password = DefaultPassword();
        SetTextOf(m_regAccountInput, RandName(kNameLength));
        SetTextOf(m_regPwdInput1, password);
        SetTextOf(m_regPwdInput2, password);
    }
}

void UILogin::OnClickLoginBtn() {
    const std::string account = TextOf(m_accountInput);
    const std::string password = TextOf(m_pwdInput);
    if (account.empty() || password.empty()) {
        ShowTips(kEmpty);
        return;
    }
    if (!CheckPassword(account, password)) {
        ShowTips(kWrongPassword);
        return;
    }
    // Close returns before the form is hidden, so the flag below is raised during the shrink and a
    // waiting routine may resume while the form is still on screen.
    Close();
    *m_isLogin = true;
    const std::string defaultAccount = DefaultAccount();
    velko::Setting::isdefacc = !defaultAccount.empty() && ConstantTimeEquals(account, defaultAccount);
    SetBlockGOActive(false);
}

void UILogin::OnClickModifyPwdConfirmBtn() {
    const std::string account = TextOf(m_modAccountInput);
    const std::string oldPassword = TextOf(m_modPwdInput1);
    const std::string newPassword = TextOf(m_modPwdInput2);
    if (account.empty() || oldPassword.empty() || newPassword.empty()) {
        ShowTips(kEmpty);
        return;
    }
    // The old password is checked before the two are compared, which decides the notice: with
    // "abc" stored, entering "xyz" twice reports a wrong old password, while "abc" twice reports
    // that both are the same.
    if (!CheckPassword(account, oldPassword)) {
        ShowTips(kWrongOldPassword);
        return;
    }
    if (newPassword == oldPassword) {
        ShowTips(kSamePassword);
        return;
    }
    if (!StorePassword(account, newPassword)) return;
    SetActive(m_modifyPwdRoot, false);
    SetTextOf(m_accountInput, account);
    SetTextOf(m_pwdInput, newPassword);
    ShowTips(kChanged);
}

void UILogin::OnClickRegisterConfirmBtn() {
    const std::string account = TextOf(m_regAccountInput);
    const std::string password1 = TextOf(m_regPwdInput1);
    const std::string password2 = TextOf(m_regPwdInput2);
    if (account.empty() || password1.empty() || password2.empty()) {
        ShowTips(kEmpty);
        return;
    }
    if (password1 != password2) {
        ShowTips(kMismatch);
        return;
    }
    // The panels switch only after the account is stored, so a failed write leaves the
    // registration panel open with its values intact.
    if (!StorePassword(account, password1)) return;
    SetActive(m_rigisterRoot, false);
    SetActive(m_loginRoot, true);
    SetTextOf(m_accountInput, account);
    SetTextOf(m_pwdInput, password1);
}

bool UILogin::CheckPassword(const std::string& account, const std::string& password) {
    const std::optional<std::string> entry = m_preferences->Find(account);
    // An empty entry counts as missing, so it is not compared with the password at all.
    const bool present = entry && !entry->empty();
    const std::string defaultAccount = DefaultAccount();
    // The configured default password counts only while the default account has no entry of its
    // own. Once a password has been stored for it, present is true, this branch is skipped and the
    // stored one decides. An empty configured password refuses the log-in.
    if (!defaultAccount.empty() && ConstantTimeEquals(account, defaultAccount) && !present) {
        const std::string defaultPassword = DefaultPassword();
        return !defaultPassword.empty() && ConstantTimeEquals(password, defaultPassword);
    }
    if (!present) return false;
    const Match match = MatchEntry(*entry, password);
    // Upgrade an old clear-text entry; if hashing fails it stays as it was and still logs in.
    if (match == Match::ClearText) StorePassword(account, password);
    return match != Match::No;
}

// Hashing comes before the write, so a failure there leaves the old entry untouched. It runs
// synchronously inside the click, so raising either cost limit lengthens the pause the player
// sees.
bool UILogin::StorePassword(const std::string& account, const std::string& password) {
    const engine::Settings& settings = engine::Settings::Current();
    const auto ops = static_cast<unsigned long long>(settings.GetInt("review.pwhashOpsLimit"));
    const auto mem = static_cast<std::size_t>(settings.GetInt("review.pwhashMemLimit"));
    char hashed[crypto_pwhash_STRBYTES];
    // crypto_pwhash_str draws a fresh random salt for every call.
    if (!SodiumReady() || crypto_pwhash_str(hashed, password.data(), password.size(), ops, mem) != 0) {
        velko::Logger::LogError("UILogin: password hashing failed; the account was not stored");
        return false;
    }
    try {
        m_preferences->SetString(account, hashed);
    } catch (const std::invalid_argument&) {
        velko::Logger::LogError("UILogin: the account name is not valid text; the account was not stored");
        return false;
    }
    m_preferences->Save();
    return true;
}
