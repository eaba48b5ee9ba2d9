/*
 * Computes the same world point and direction in three ways each frame: by the transform, by the
 * matrix methods and by hand from the matrix rows.
 */
#include "client/devtools/TransTest.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace velko {

void TransTest::RegisterType() {
    engine::ComponentRegistry::Register<TransTest>("velko.TransTest")
        .TemplateOnly()
        .Field("localpos", &TransTest::localpos)
        .Field("localDir", &TransTest::localDir);
}

void TransTest::Update() {
    const engine::Transform* t = GetTransform();
    worldpos = t->TransformPoint(localpos);
    l2wM44 = t->GetLocalToWorldMatrix();
    worldpos2 = l2wM44.MultiplyPoint(localpos);
    row0 = l2wM44.GetRow(0);
    row1 = l2wM44.GetRow(1);
    row2 = l2wM44.GetRow(2);
    row3 = l2wM44.GetRow(3);
    const engine::Vector4 rows[3] = {row0, row1, row2};
    // With w = 1 the translation in each row's last element counts; the direction's w = 0 drops
    // it. For a row (1, 0, 0, 5), x = 2 gives 7 as a point and 2 as a direction.
    const engine::Vector4 point{localpos.x, localpos.y, localpos.z, 1.0f};
    const engine::Vector4 dir{localDir.x, localDir.y, localDir.z, 0.0f};
    for (int i = 0; i < 3; ++i) {
        calcWorldpos[i] = engine::Vector4::Dot(rows[i], point);
        calcWorldDir[i] = engine::Vector4::Dot(rows[i], dir);
    }
    worldDir = t->TransformDirection(localDir);
    worldDir2 = l2wM44.MultiplyVector(localDir);
    localRotate = t->GetLocalEulerAngles();
    worldRotate = t->GetEulerAngles();
}

}  // namespace velko
