// Files dropped from another program reach scene objects through the drag record's file list,
// with no source object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kx_drop_scene_test.h"

namespace kx::test {
namespace {

class FileDropSceneTest : public DropSceneTest<TkxVisualObject> {
protected:
  void SetUp() override {
    MakeDropScene(200, 150);
    // The target covers x 50 to 110 and y 40 to 90, so both pointer positions used below fall
    // inside it.
    Target->SetBounds(50, 40, 60, 50);
  }
};

TEST_F(FileDropSceneTest, DroppedFilesReachTheObjectUnderThePointer) {
  std::vector<std::u16string> offered, dropped;
  // Starts as a real object, so the null found at the end proves that the drop handler ran and
  // stored the record's source.
  TObject* droppedSource = Scene;
  TkxPoint at{};
  Target->OnDragOver = [&](TObject*, const TkxDragObject& Data, const TkxPoint&, bool& Accept) {
    offered = Data.Files;
    // The handler accepts only a record that carries files, so accept turning true also shows that
    // the list arrived.
    Accept = !Data.Files.empty();
  };
  Target->OnDragDrop = [&](TObject*, const TkxDragObject& Data, const TkxPoint& P) {
    dropped = Data.Files;
    droppedSource = Data.Source;
    at = P;
  };
  TDroppedFiles files;
  files.Files = FilesFromUriList("file:///tmp/a.png\r\nfile:///tmp/b.png\r\n");
  bool accept = false;
  Scene->DragOver(&files, 60, 50, TDragState::dsDragEnter, accept);
  Scene->DragOver(&files, 61, 52, TDragState::dsDragMove, accept);
  EXPECT_TRUE(accept);
  EXPECT_EQ(offered, files.Files);
  Scene->DragDrop(&files, 61, 52);
  EXPECT_EQ(dropped, files.Files);
  EXPECT_EQ(droppedSource, nullptr) << "no scene object is the source";
  // The handler gets the point in the target's own coordinates: 61 - 50 = 11 and 52 - 40 = 12.
  EXPECT_EQ(at, PointOf(11, 12));
}

TEST_F(FileDropSceneTest, ADropSiteIsMadeOnceAndAsksForUriLists) {
  AcceptDroppedFiles(Scene);  // a second call changes nothing
  GtkTargetList* list = gtk_drag_dest_get_target_list(Scene->Handle());
  ASSERT_NE(list, nullptr);
  // Receives the number registered with the target. The test needs only the call's result, that
  // the type is in the list.
  guint info = 0;
  EXPECT_TRUE(gtk_target_list_find(list, gdk_atom_intern_static_string("text/uri-list"), &info));
}

}  // namespace
}  // namespace kx::test
