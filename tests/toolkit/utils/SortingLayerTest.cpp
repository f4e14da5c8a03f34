/*
 * Checks that the component passes its layer name and order to the mesh on the same object, both
 * when the scene loads and after an edit, and that it logs an error when there is no mesh. Each
 * test loads the same fixture scene into the runtime's scene, then looks at the named root objects
 * or at the captured log.
 */
#include "toolkit/utils/SortingLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/SkinnedMesh.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshView.h"

namespace toolkit_tests {
namespace {

using engine::LogLevel;
using Varn::LumoToolkit::SortingLayer;

struct Sorting {
  std::string layer;
  int order;
};

// What the mesh on `object` draws with.
Sorting MeshSorting(const engine::SceneObject& object) {
  // A MeshView is taken first; an object without one must carry a SkinnedMesh, as that pointer is
  // read unchecked.
  if (auto* view = object.Get<engine::MeshView>())
    return {view->SortingLayerName(), view->SortingOrder()};
  auto* skinned = object.Get<engine::SkinnedMesh>();
  return {skinned->SortingLayerName(), skinned->SortingOrder()};
}

class SortingLayerTest : public ::testing::Test {
 protected:
  engine::SceneObject& Find(const char* name) {
    engine::SceneObject* object = runtime.GetScene().FindRoot(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }

  // Declared before the runtime, so it is capturing while the runtime is built and is destroyed
  // after it.
  engine::LogCapture log{true};
  engine::Runtime runtime;
  engine::AssetDatabase db{PUFFBALL_TEST_FIXTURES "/toolkit/sorting"};
};

TEST_F(SortingLayerTest, SetsTheLayerAndOrderOfItsMeshWhenCreatedAndWhenEdited) {
  db.LoadScene("scenes/Sorting.scene.json", runtime.GetScene());
  struct Case {
    const char* object;
    Sorting loaded;
    Sorting edited;
  };
  // Both values change in each case, as from Foreground 3 to Background -1, so a stale layer or
  // order fails.
  for (const Case& c : std::vector<Case>{{"Decal", {"Foreground", 3}, {"Background", -1}},
                                         {"Puff", {"Effects", -2}, {"Default", 7}}}) {
    SCOPED_TRACE(c.object);
    engine::SceneObject& object = Find(c.object);
    EXPECT_EQ(MeshSorting(object).layer, c.loaded.layer);
    EXPECT_EQ(MeshSorting(object).order, c.loaded.order);
    auto* sorting = object.Get<SortingLayer>();
    sorting->SortingLayerName = c.edited.layer;
    sorting->SortingOrder = c.edited.order;
    sorting->OnEdited();
    EXPECT_EQ(MeshSorting(object).layer, c.edited.layer);
    EXPECT_EQ(MeshSorting(object).order, c.edited.order);
  }
}

TEST_F(SortingLayerTest, WithoutAMeshItReportsTheObject) {
  db.LoadScene("scenes/Sorting.scene.json", runtime.GetScene());
  EXPECT_TRUE(
      log.Has(LogLevel::Error, "SortingLayer on 'Bare': no MeshView or SkinnedMesh to set"));
  // A total of one also shows that the objects which do have a mesh load without an error.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

}  // namespace
}  // namespace toolkit_tests
