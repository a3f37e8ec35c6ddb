// Datei > Login as a demo user at a branch, as a step of the editors' generated sequences.
// The system (`System`) logs in through the main window's menu (`anmelden`) and counts the
// message boxes shown (`meldungen`); a model with a `benutzer` notes the name, for the texts
// that print it.
#pragma once

#include "MainWindowFixture.h"

#include <vovida/base/Kestoapi.h>

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <iterator>

namespace vovida::test {

template <typename Modell, typename System>
struct AnmeldenSchritt : rc::state::Command<Modell, System> {
  std::size_t benutzer = *rc::gen::inRange<std::size_t>(0, std::size(kDemoUsers));
  bool filiale1 = *rc::gen::arbitrary<bool>();

  const DemoUser& wer() const { return kDemoUsers[benutzer]; }
  const char* filiale() const { return filiale1 ? "1" : "0"; }
  void apply(Modell& m) const override {
    if constexpr (requires { m.benutzer; }) m.benutzer = QString::fromUtf8(wer().name);
  }
  void run(const Modell&, System& s) const override {
    const std::size_t n = s.meldungen();
    s.anmelden(wer(), filiale());
    RC_ASSERT(kestoapi().PersonalName == QString::fromUtf8(wer().name));
    RC_ASSERT(kestoapi().Filiale == QString::fromLatin1(filiale()));
    RC_ASSERT(s.meldungen() == n);
  }
  void show(std::ostream& os) const override { os << "Login " << wer().login << " Filiale " << filiale(); }
};

}  // namespace vovida::test
