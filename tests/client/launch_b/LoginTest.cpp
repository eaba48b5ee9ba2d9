#include <sodium.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "client/core/utility/Setting.h"
#include "client/launch/UILogin.h"
#include "engine/runtime/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/client/launch_b/ScreensFixture.h"

namespace {

constexpr const char* kForm = "LuanchLayer/UILogin";
const std::string kF = std::string(kForm) + "/";
constexpr const char* kCheapCost = R"("review.pwhashOpsLimit": 1, "review.pwhashMemLimit": 8192)";

class Host : public engine::Behaviour {};

std::string Hash(const std::string& password) {
    EXPECT_GE(sodium_init(), 0);
    char out[crypto_pwhash_STRBYTES];
    EXPECT_EQ(crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                                crypto_pwhash_MEMLIMIT_MIN),
              0);
    return out;
}

bool Verifies(const std::string& entry, const std::string& password) {
    return entry.starts_with("$argon2id$") &&
           crypto_pwhash_str_verify(entry.c_str(), password.data(), password.size()) == 0;
}

class LoginTest : public launchb::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        UseSettings(std::string(R"({"review.defaultAccount": "pirlemo", "review.defaultPassword": "807291", )") +
                    kCheapCost + "}");
        m_prefs = std::make_unique<engine::Preferences>(m_dir / "preferences.json");
    }
    std::unique_ptr<UILogin> Open() {
        auto login = std::make_unique<UILogin>(At(kForm), *m_prefs);
        login->Show();
        return login;
    }
    bool Press(const std::string& path) { return Get<engine::Button>(kF + path)->Press(); }
    engine::InputField* Field(const std::string& path) { return Get<engine::InputField>(kF + path); }
    void Type(const std::string& path, const std::string& text) {
        Field(path)->SetText("");
        Field(path)->TypeText(text);
    }
    std::string Notice() { return Shown(kF + "tipsText") ? Get<engine::Text>(kF + "tipsText")->GetText() : ""; }
    // Opens the login panel and logs in with the typed account and password.
    void LogIn(const std::string& account, const std::string& password) {
        ASSERT_TRUE(Press("ContentRoot/LoginBtn"));
        Type("LoginRoot/AccountRoot/AccountInput", account);
        Type("LoginRoot/PwdRoot/pwdInput", password);
        ASSERT_TRUE(Press("LoginRoot/LoginBtn"));
    }
    std::optional<std::string> Entry(const std::string& account) const { return m_prefs->Find(account); }

    testsupport::TempDir m_dir;
    std::unique_ptr<engine::Preferences> m_prefs;
};

TEST_F(LoginTest, PasswordCheck) {
    const std::string hashedX = Hash("x");
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string account, password;
        bool accepted;
        const char* notice;
    };
    const Case cases[] = {
        {"default account, no entry", std::nullopt, "pirlemo", "807291", true, ""},
        {"default account, stored hash, default password", hashedX, "pirlemo", "807291", false, "密码错误，请重新输入"},
        {"default account, stored hash, its password", hashedX, "pirlemo", "x", true, ""},
        {"unknown account, default password", std::nullopt, "bob", "807291", false, "密码错误，请重新输入"},
        {"empty entry", std::string(), "bob", "807291", false, "密码错误，请重新输入"},
        {"stored hash, its password", hashedX, "bob", "x", true, ""},
        {"stored hash, wrong password", hashedX, "bob", "y", false, "密码错误，请重新输入"},
        {"malformed hash text typed back", std::string("$argon2id$garbage"), "bob", "$argon2id$garbage", false,
         "密码错误，请重新输入"},
        {"legacy clear text, other password", std::string("pw"), "bob", "pX", false, "密码错误，请重新输入"},
        {"legacy clear text, prefix", std::string("pw"), "bob", "p", false, "密码错误，请重新输入"},
        {"empty password", std::nullopt, "pirlemo", "", false, "帐号密码不能为空"},
        {"empty account", std::nullopt, "", "807291", false, "帐号密码不能为空"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_prefs->DeleteAll();
        if (c.stored) m_prefs->SetString(c.account.empty() ? "x" : c.account, *c.stored);
        velko::Setting::isdefacc = false;
        At(kF + "tipsText")->SetActive(false);  // the form object is shared by the cases
        auto login = Open();
        LogIn(c.account, c.password);
        EXPECT_EQ(login->IsLogin(), c.accepted);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(velko::Setting::isdefacc, c.accepted && c.account == "pirlemo");
        if (!c.accepted && c.stored) {
            EXPECT_EQ(Entry(c.account), c.stored);  // a refusal writes nothing
        }
    }
}

TEST_F(LoginTest, LegacyClearTextEntryIsRewrittenHashed) {
    m_prefs->SetString("bob", "pw");
    m_prefs->Save();
    auto login = Open();
    LogIn("bob", "pw");
    EXPECT_TRUE(login->IsLogin());
    const std::string entry = Entry("bob").value_or("");
    EXPECT_TRUE(Verifies(entry, "pw"));
    // Durable: a fresh store reads the hashed entry back.
    EXPECT_EQ(engine::Preferences(m_dir / "preferences.json").Find("bob"), entry);
}

TEST_F(LoginTest, QuickRegistrationLogsInWithoutTyping) {
    auto login = Open();
    auto* host = engine::SceneObject::Create("host")->AddComponent<Host>();
    engine::Routine wait = host->StartRoutine(login->WaitForLogin());
    for (int i = 0; i < 30; ++i) m_player.Step(0.02);  // the opening tween
    EXPECT_FLOAT_EQ(At(kForm)->GetTransform()->GetLocalScale().x, 1.0f);
    EXPECT_FALSE(Blocker()->IsActiveSelf());

    ASSERT_TRUE(Press("ContentRoot/FastRegisterBtn"));
    EXPECT_TRUE(Shown(kF + "LoginRoot"));
    const std::string name = Field("LoginRoot/AccountRoot/AccountInput")->GetText();
    ASSERT_EQ(name.size(), 9u);
    EXPECT_EQ(Field("LoginRoot/PwdRoot/pwdInput")->GetText(), "807291");
    EXPECT_TRUE(Verifies(Entry(name).value_or(""), "807291"));

    ASSERT_TRUE(Press("LoginRoot/LoginBtn"));
    EXPECT_TRUE(login->IsLogin());
    EXPECT_FALSE(velko::Setting::isdefacc);
    m_player.Step(0.02);
    EXPECT_TRUE(wait.IsDone());
    for (int i = 0; i < 20; ++i) m_player.Step(0.02);  // the closing tween
    EXPECT_FALSE(At(kForm)->IsActiveSelf());
}

TEST_F(LoginTest, RegistrationFormPrefillsChecksAndStores) {
    auto login = Open();
    ASSERT_TRUE(Press("ContentRoot/RegisterBtn"));
    EXPECT_TRUE(Shown(kF + "rigisterRoot"));
    EXPECT_EQ(Field("rigisterRoot/AccountRoot/regAccountInput")->GetText().size(), 9u);
    EXPECT_EQ(Field("rigisterRoot/pwdRootOne/regPwdInput")->GetText(), "807291");
    EXPECT_EQ(Field("rigisterRoot/pwdRootTwo/regPwdInputTwo")->GetText(), "807291");

    m_prefs->SetString("alice", Hash("old"));
    Type("rigisterRoot/AccountRoot/regAccountInput", "alice");
    Type("rigisterRoot/pwdRootOne/regPwdInput", "secret1");
    Type("rigisterRoot/pwdRootTwo/regPwdInputTwo", "secret2");
    Press("rigisterRoot/registerConfirmBtn");
    EXPECT_EQ(Notice(), "两次密码不一致，请重新输入");
    EXPECT_TRUE(Verifies(*Entry("alice"), "old"));

    Type("rigisterRoot/pwdRootTwo/regPwdInputTwo", "secret1");
    Press("rigisterRoot/registerConfirmBtn");
    EXPECT_FALSE(Shown(kF + "rigisterRoot"));
    EXPECT_TRUE(Shown(kF + "LoginRoot"));
    EXPECT_EQ(Field("LoginRoot/AccountRoot/AccountInput")->GetText(), "alice");
    EXPECT_TRUE(Verifies(*Entry("alice"), "secret1"));  // an existing account gets the new password

    // The same password gives another account a different entry (its own salt).
    Press("LoginRoot/RegisterBtn");
    Type("rigisterRoot/AccountRoot/regAccountInput", "carol");
    Type("rigisterRoot/pwdRootOne/regPwdInput", "secret1");
    Type("rigisterRoot/pwdRootTwo/regPwdInputTwo", "secret1");
    Press("rigisterRoot/registerConfirmBtn");
    EXPECT_NE(*Entry("carol"), *Entry("alice"));
}

TEST_F(LoginTest, PasswordChange) {
    auto login = Open();
    ASSERT_TRUE(Press("ContentRoot/LoginBtn"));
    ASSERT_TRUE(Press("LoginRoot/modifyPwdBtn"));
    EXPECT_TRUE(Shown(kF + "modifyRoot"));
    const struct {
        const char* account;
        const char* oldPassword;
        const char* newPassword;
        const char* notice;
    } refused[] = {
        {"pirlemo", "", "new", "帐号密码不能为空"},
        {"pirlemo", "wrong", "new", "原密码错误，请重新输入"},
        {"pirlemo", "807291", "807291", "两次密码相同，请重新输入"},
        {"nobody", "807291", "new", "原密码错误，请重新输入"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.notice);
        Type("modifyRoot/AccountRoot/regAccountInput", c.account);
        Type("modifyRoot/pwdRootOne/regPwdInput", c.oldPassword);
        Type("modifyRoot/pwdRootTwo/regPwdInputTwo", c.newPassword);
        Press("modifyRoot/registerConfirmBtn");
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_FALSE(Entry(c.account).has_value());
    }
    Type("modifyRoot/AccountRoot/regAccountInput", "pirlemo");
    Type("modifyRoot/pwdRootOne/regPwdInput", "807291");
    Type("modifyRoot/pwdRootTwo/regPwdInputTwo", "n3w");
    Press("modifyRoot/registerConfirmBtn");
    EXPECT_EQ(Notice(), "密码修改成功！");
    EXPECT_FALSE(Shown(kF + "modifyRoot"));
    EXPECT_EQ(Field("LoginRoot/AccountRoot/AccountInput")->GetText(), "pirlemo");
    EXPECT_EQ(Field("LoginRoot/PwdRoot/pwdInput")->GetText(), "n3w");

    // From now on the default account takes only the stored password.
    Type("LoginRoot/PwdRoot/pwdInput", "807291");
    Press("LoginRoot/LoginBtn");
    EXPECT_FALSE(login->IsLogin());
    Type("LoginRoot/PwdRoot/pwdInput", "n3w");
    Press("LoginRoot/LoginBtn");
    EXPECT_TRUE(login->IsLogin());
    EXPECT_TRUE(velko::Setting::isdefacc);
}

TEST_F(LoginTest, HashingFailureStoresNothing) {
    // Above libsodium's largest memory limit: every hash fails at once.
    UseSettings(R"({"review.defaultAccount": "pirlemo", "review.defaultPassword": "807291",
                    "review.pwhashOpsLimit": 1, "review.pwhashMemLimit": 8796093022208})");
    m_prefs->SetString("bob", "pw");
    auto login = Open();
    ASSERT_TRUE(Press("ContentRoot/RegisterBtn"));
    Type("rigisterRoot/AccountRoot/regAccountInput", "dave");
    Type("rigisterRoot/pwdRootOne/regPwdInput", "hunter22");
    Type("rigisterRoot/pwdRootTwo/regPwdInputTwo", "hunter22");
    Press("rigisterRoot/registerConfirmBtn");
    EXPECT_FALSE(Entry("dave").has_value());
    EXPECT_TRUE(Shown(kF + "rigisterRoot"));
    EXPECT_EQ(Notice(), "");

    Press("ContentRoot/FastRegisterBtn");
    EXPECT_EQ(Field("LoginRoot/AccountRoot/AccountInput")->GetText(), "");

    // A matching legacy entry still logs in; it stays as it was.
    LogIn("bob", "pw");
    EXPECT_TRUE(login->IsLogin());
    EXPECT_EQ(Entry("bob"), "pw");
    EXPECT_EQ(m_prefs->GetString("dave"), "");
    EXPECT_EQ(ErrorLines("password hashing failed"), 3);
    for (const std::string& line : velko::Logger::QueuedLines()) {
        EXPECT_EQ(line.find("hunter22"), std::string::npos);
        EXPECT_EQ(line.find("807291"), std::string::npos);
    }
}

TEST_F(LoginTest, NoDefaultAccountWithoutSettings) {
    UseSettings(std::string("{") + kCheapCost + "}");
    auto login = Open();
    LogIn("pirlemo", "807291");
    EXPECT_FALSE(login->IsLogin());
}

TEST_F(LoginTest, NoticeLineHidesAfterTwoSeconds) {
    auto login = Open();
    login->ShowTips("帐号密码不能为空");
    for (int i = 0; i < 3; ++i) {
        m_player.Step(0.5);
        login->Update();
    }
    EXPECT_TRUE(Shown(kF + "tipsText"));
    m_player.Step(0.5);
    login->Update();
    EXPECT_FALSE(Shown(kF + "tipsText"));
}

TEST_F(LoginTest, PanelSwitchesAndNames) {
    auto login = Open();
    Press("ContentRoot/LoginBtn");
    EXPECT_TRUE(Shown(kF + "LoginRoot"));
    Press("LoginRoot/closeBtn");
    EXPECT_FALSE(Shown(kF + "LoginRoot"));
    login->OnClick("modifyPwdBtn");
    EXPECT_TRUE(Shown(kF + "modifyRoot"));
    Press("modifyRoot/closeBtn");
    EXPECT_FALSE(Shown(kF + "modifyRoot"));
    login->OnClick("registerBtn");
    Press("rigisterRoot/closeBtn");
    EXPECT_FALSE(Shown(kF + "rigisterRoot"));
    login->OnClick("unknown");

    for (int i = 0; i < 20; ++i) {
        const std::string name = login->RandName(9);
        ASSERT_EQ(name.size(), 9u);
        for (const char ch : name) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(ch))) << name;
    }
}

TEST_F(LoginTest, FormOutlivesTheController) {
    auto login = Open();
    login->Close();
    login.reset();  // completes the close
    EXPECT_FALSE(At(kForm)->IsActiveSelf());
    At(kForm)->SetActive(true);
    EXPECT_TRUE(Press("ContentRoot/FastRegisterBtn"));
    EXPECT_FALSE(Shown(kF + "LoginRoot"));  // no listener left
}

}  // namespace
