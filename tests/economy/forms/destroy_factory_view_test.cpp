// The "Destroy Factory/Oil" view, shown once modally on the offscreen
// platform: it shows the model's buttons and closes by Cancel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "economy/destroy_factory_form.h"
#include "economy/forms/destroy_factory_form_view.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "world/map.h"

namespace veltrana {
namespace destroy_factory_view_test {

// The map is new and has no factories, so the model finds nothing to check. Blue is still visible
// but disabled, and OK is hidden, which leaves Cancel as the button to close with.
TEST(DestroyFactoryView, AHexWithNothingToDestroyShowsNoOKAndCancels) {
  testing::Computer computer;
  SessionScope scope{computer.session};
  testing::BuildTwoPlayerGame(computer, 0);
  Session& s = computer.session;
  s.map = std::make_unique<TMap>();
  // The model must be in the session's view before the dialog is shown, because the show function
  // receives only the session.
  s.view.destroyFactoryForm = std::make_shared<TDestroyFactoryForm>(s, TSmallPoint{54, 21});
  QPointer<QDialog> shown;
  // Queued before the blocking call below; it runs inside the modal loop, and its click on Cancel
  // ends that loop with 2.
  QTimer::singleShot(0, [&shown] {
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), "Destroy Factory/Oil");
    auto* blue = shown->findChild<QRadioButton*>("RBlueFactory");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->text(), "Blue Factory");
    EXPECT_TRUE(blue->isVisibleTo(shown));
    EXPECT_FALSE(blue->isEnabled());
    EXPECT_FALSE(blue->isChecked());
    EXPECT_FALSE(shown->findChild<QPushButton*>("OKBut")->isVisibleTo(shown));
    shown->findChild<QPushButton*>("Cancel")->click();
  });
  EXPECT_EQ(ShowDestroyFactoryDialog(s, nullptr, shown), 2);
  EXPECT_TRUE(s.view.destroyFactoryForm->Closed());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace destroy_factory_view_test
}  // namespace veltrana
