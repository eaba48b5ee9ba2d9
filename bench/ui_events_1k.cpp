// 1,000 mouse moves and 100 clicks over an overlay canvas of 2,000 graphics (a 50 x 40 grid of cells, each with a
// handler taking enter, exit, down, up and click): through the event system (its ray cast over the canvas's
// raycaster, the hovered chain, the press and click rules), against a plain loop over the same graphics'
// rectangles, topmost first, with the engine's own rectangle test, calling the same handlers for the same hits.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/Ratio.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UITypes.h"

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;
constexpr float kCellWidth = 1920.0f / kColumns;
constexpr float kCellHeight = 1080.0f / kRows;
constexpr int kMoves = 1000;
constexpr int kClicks = 100;

class Counter : public engine::Behaviour,
                public engine::IPointerEnterHandler,
                public engine::IPointerExitHandler,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IPointerClickHandler {
public:
    std::int64_t calls = 0;
    void OnPointerEnter(engine::PointerEventData&) override { ++calls; }
    void OnPointerExit(engine::PointerEventData&) override { ++calls; }
    void OnPointerDown(engine::PointerEventData&) override { ++calls; }
    void OnPointerUp(engine::PointerEventData&) override { ++calls; }
    void OnPointerClick(engine::PointerEventData&) override { calls += 2; }
};

// The canvas, its graphics in drawing order with their handlers, and the pointer script.
struct Scene {
    engine::LogCapture quiet;
    std::unique_ptr<engine::Player> player;
    engine::EventSystem* system = nullptr;
    std::vector<engine::Image*> graphics;
    std::vector<Counter*> handlers;
    std::vector<engine::PointerState> script;  // one pointer per step, in order

    Scene() {
        engine::RegisterUITypes();
        engine::Screen::SetResolution(1920, 1080);
        player = std::make_unique<engine::Player>();
        engine::SceneObject* canvas = engine::SceneObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        system = engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        for (int i = 0; i < kColumns * kRows; ++i) {
            engine::SceneObject* cell = engine::SceneObject::CreateUI("Cell");
            cell->GetTransform()->SetParent(canvas->GetTransform(), false);
            auto* image = cell->AddComponent<engine::Image>();
            const float x = (static_cast<float>(i % kColumns) + 0.5f) * kCellWidth - 960.0f;
            const float y = (static_cast<float>(i / kColumns) + 0.5f) * kCellHeight - 540.0f;
            image->GetRectTransform()->SetSizeDelta({kCellWidth - 2.0f, kCellHeight - 2.0f});
            image->GetRectTransform()->SetAnchoredPosition({x, y});
            graphics.push_back(image);
            handlers.push_back(cell->AddComponent<Counter>());
        }
        engine::Canvas::ForceUpdateCanvases();

        // A mouse wandering over the grid (gaps between cells included), with a click every tenth move.
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int m = 0; m < kMoves; ++m) {
            const engine::Vector2 at{next() * 1920.0f, next() * 1080.0f};
            script.push_back({engine::Input::MouseLeft, at, {}, false, false, false, false});
            if (m % (kMoves / kClicks) == 0) {
                script.push_back({engine::Input::MouseLeft, at, {}, true, false, true, false});
                script.push_back({engine::Input::MouseLeft, at, {}, false, true, false, false});
            }
        }
    }

    std::int64_t Calls() const {
        std::int64_t n = 0;
        for (const Counter* c : handlers) n += c->calls;
        return n;
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_EventSystem(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        for (const engine::PointerState& p : s.script) s.system->Process({&p, 1});
    }
    benchmark::DoNotOptimize(s.Calls());
}

// What a hand-written dispatch over the same graphics does: the topmost graphic whose rectangle holds the point,
// exit and enter when it changes, down on press, up and click on a release over the pressed one.
void BM_PlainLoop(benchmark::State& state) {
    Scene& s = TheScene();
    engine::PointerEventData e;
    Counter* hovered = nullptr;
    Counter* pressed = nullptr;
    for (auto _ : state) {
        for (const engine::PointerState& p : s.script) {
            e.position = p.position;
            Counter* hit = nullptr;
            for (std::size_t i = s.graphics.size(); i-- > 0;) {
                const engine::Image* g = s.graphics[i];
                if (g->raycastTarget && g->IsActiveAndEnabled() &&
                    engine::RectTransformUtility::RectangleContainsScreenPoint(*g->GetRectTransform(), p.position, nullptr)) {
                    hit = s.handlers[i];
                    break;
                }
            }
            if (hit != hovered) {
                if (hovered) hovered->OnPointerExit(e);
                if (hit) hit->OnPointerEnter(e);
                hovered = hit;
            }
            if (p.pressedThisFrame && hit) {
                hit->OnPointerDown(e);
                pressed = hit;
            }
            if (p.releasedThisFrame && pressed) {
                pressed->OnPointerUp(e);
                if (pressed == hit) pressed->OnPointerClick(e);
                pressed = nullptr;
            }
        }
    }
    benchmark::DoNotOptimize(s.Calls());
}

BENCHMARK(BM_EventSystem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, {{"ui_events_1k", "BM_EventSystem", "BM_PlainLoop"}});
}
