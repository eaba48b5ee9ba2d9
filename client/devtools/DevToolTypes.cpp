/*
 * Gathers the registration of the developer test components in one function, which hands over to
 * each class's own RegisterType. The work hangs on a function-local static, so repeated calls do
 * nothing more.
 */
#include "client/devtools/DevToolTypes.h"

#include "client/devtools/ABLoadTest.h"
#include "client/devtools/AssetTest.h"
#include "client/devtools/FPS.h"
#include "client/devtools/GenerateDepthTexture2Test.h"
#include "client/devtools/GetDepthCameraPositionTest.h"
#include "client/devtools/GetFirePositionTest.h"
#include "client/devtools/GetRendersTest.h"
#include "client/devtools/LayerCullTest.h"
#include "client/devtools/LuaTest.h"
#include "client/devtools/ManifestTest.h"
#include "client/devtools/ModelTest.h"
#include "client/devtools/MoveMe.h"
#include "client/devtools/RotateMe.h"
#include "client/devtools/TransTest.h"
#include "client/devtools/WWWTest.h"

namespace qirn {

void RegisterDevToolTypes() {
    // The lambda runs when control first passes here, and the language makes concurrent first
    // calls wait for it. Should a registration throw, the static stays uninitialized and the next
    // call starts again from the first type.
    static const bool registered = [] {
        velko::ABLoadTest::RegisterType();
        velko::AssetTest::RegisterType();
        velko::GenerateDepthTexture2Test::RegisterType();
        velko::GetDepthCameraPositionTest::RegisterType();
        velko::LayerCullTest::RegisterType();
        velko::LuaTest::RegisterType();
        velko::ManifestTest::RegisterType();
        velko::ModelTest::RegisterType();
        velko::TransTest::RegisterType();
        velko::WWWTest::RegisterType();
        GetFirePositionTest::RegisterType();
        GetRendersTest::RegisterType();
        RotateMe::RegisterType();
        FPS::RegisterType();
        MoveMe::RegisterType();
        return true;
    }();
    (void)registered;
}

}  // namespace qirn
