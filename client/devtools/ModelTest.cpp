/*
 * Finds the model's transform and animator once at start, then lets two flags, flipped by the GUI
 * buttons, drive the turning in Update. Without a model both references stay empty, and Update and
 * the animation buttons do nothing.
 */
#include "client/devtools/ModelTest.h"

#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/DebugGui.h"

namespace velko {

void ModelTest::RegisterType() {
    engine::ComponentRegistry::Register<ModelTest>("velko.ModelTest")
        .TemplateOnly()
        .Field("modelID", &ModelTest::modelID)
        .Field("modelGo", &ModelTest::modelGo);
}

void ModelTest::OnCreate() {
    engine::DebugGui::AddDrawer(*this, [this] { OnGUI(); });
}

void ModelTest::OnStart() {
    engine::SceneObject* model = modelGo.Get();
    if (!model) return;  // no character set in the scene
    modelTrans = model->GetTransform();
    modelTrans->SetLocalPosition({0.0f, 0.0f, -8.0f});
    modelTrans->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    animator = model->GetComponent<engine::Animator>();
}

void ModelTest::Update() {
    engine::Transform* t = modelTrans.Get();
    if (!t) return;
    // Scaling by frame time makes the speed independent of the frame rate: a frame of 0.05 s turns
    // 200 * 0.05 = 10 degrees.
    const float step = TurnSpeed * engine::Time::GetDeltaTime();
    if (leftRotate) t->Rotate(engine::Vector3::up, step, engine::Space::Self);
    if (rightRotate) t->Rotate(engine::Vector3::up, -step, engine::Space::Self);
}

void ModelTest::OnGUI() {
    using engine::DebugGui;
    const auto size = {DebugGui::Width(150), DebugGui::Height(60)};
    DebugGui::BeginVertical();
    DebugGui::Space(60);
    if (DebugGui::Button("左旋转", size)) {
        // A second press stops the turn. Clearing the other flag matters because with both set the
        // two rotations in Update would cancel out.
        leftRotate = !leftRotate;
        rightRotate = false;
    }
    DebugGui::Space(60);
    if (DebugGui::Button("右旋转", size)) {
        rightRotate = !rightRotate;
        leftRotate = false;
    }
    for (const char* state : {"show_idle", "skill1", "prepare"}) {
        DebugGui::Space(60);
        if (DebugGui::Button(state, size)) {
            if (engine::Animator* a = animator.Get()) a->Play(state, -1, 0.0f);
        }
    }
    DebugGui::EndVertical();
}

}  // namespace velko
