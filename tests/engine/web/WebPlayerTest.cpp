/*
 * Runs a coroutine that awaits a Download and then a WebRequest while a player is stepped frame by
 * frame. The test never calls Pump itself, so the transfers can finish only if the player's own
 * frames pump them. Both bodies and the finishing frame are stored on the component for the test
 * to read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Player.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/web/Download.h"
#include "engine/web/WebCore.h"
#include "engine/web/WebRequest.h"
#include "tests/support/WebFixtures.h"

namespace {

class Fetcher : public engine::Component {
public:
    // The address is taken by value, because the coroutine uses it again after its first
    // suspension, when a caller's temporary would be gone.
    engine::Routine Fetch(std::string url) {
        engine::Download download(url);
        co_await download;
        texts.push_back(download.Text());
        auto request = engine::WebRequest::Get(url);
        request->Send();
        co_await *request;
        texts.push_back(request->GetDownloadHandler()->Text());
        // Set last, so a value of 0 or more tells the stepping loop that both texts are in.
        finishedFrame = engine::Player::Current().GetFrameCount();
    }
    std::vector<std::string> texts;
    std::int64_t finishedFrame = -1;
};

// The first transfer started under a player hooks the pump into its routine phase: stepping frames is enough.
TEST(WebPlayer, RoutinesAwaitTransfersPumpedByThePlayer) {
    webtest::FixtureServer server;
    server.Http().Get("/motd", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("welcome", "text/plain");
    });
    server.Start();

    for (int run = 0; run < 2; ++run) {  // a second player gets its own hook
        engine::Player player;
        auto* fetcher = engine::SceneObject::Create("Fetcher")->AddComponent<Fetcher>();
        fetcher->StartRoutine(fetcher->Fetch(server.Url("/motd")));
        // The frame limit turns a stuck routine into a failed comparison instead of an endless
        // loop.
        for (int frame = 0; frame < 2000 && fetcher->finishedFrame < 0; ++frame) {
            player.Step(0.02);
            // Gives the transfer time between frames without delivering anything; delivery is left
            // to the next Step.
            engine::WebCore::Wait(10);
        }
        EXPECT_EQ(fetcher->texts, (std::vector<std::string>{"welcome", "welcome"})) << "run " << run;
        EXPECT_GE(fetcher->finishedFrame, 1) << "run " << run;
    }
}

}  // namespace
