// The server failing between two actions, for the model-based tests of every kind: which
// failure, generated (a kill costs a server start, so it comes less often), and the step
// that lets it fail and checks what the program then holds
// (WindowTest::ServerausfallDurchspielen). The model stays as it was: the program keeps
// every box and the queue.
#pragma once

#include "WindowFixture.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <ostream>

namespace vovida::test {

inline rc::Gen<Serverausfall> serverausfall() {
  return rc::gen::weightedElement<Serverausfall>(
      {{3, Serverausfall::Angehalten}, {1, Serverausfall::Abgestuerzt}});
}

template <typename Model, typename System>
struct ServerFaellt : rc::state::Command<Model, System> {
  Serverausfall ausfall = *serverausfall();
  void run(const Model&, System&) const override {
    RC_ASSERT(WindowTest::ServerausfallDurchspielen(ausfall) == "");
  }
  void show(std::ostream& os) const override { os << ausfall; }
};

}  // namespace vovida::test
