/*
 * Prepares each ListTest with the fake backend and the scripted message boxes, a control on its
 * site and a dispatch handle; tear-down releases the control and checks that no query or database
 * outlives it.
 */
#include "ListFixture.h"

#include <QtTestApplication.h>

namespace kesto::controls::testing {

void ListTest::SetUp() {
  kesto::testing::ensureQtTestApplication();
  setBackend(fake);
  services::setMessageBoxPort(boxes);
  list = CKestoListCtrl::create();
  list->SetSite(&site);
  d = Dispatch(static_cast<IDispatch*>(list.get()));
}

void ListTest::TearDown() {
  d = Dispatch();
  list.reset();
  EXPECT_EQ(fake->liveQueries, 0);
  EXPECT_EQ(fake->liveDatabases, 0);
  setBackend(nullptr);
  services::setMessageBoxPort(nullptr);
}

Raised raised(const std::function<void()>& call) {
  try {
    call();
  } catch (const DispatchException& e) {
    return {e.code, e.description, e.helpContext, e.scode};
  }
  // A call that raises nothing fails the test and yields empty fields.
  ADD_FAILURE() << "no dispatch exception";
  return {};
}

}  // namespace kesto::controls::testing
