// Model-based window tests: RapidCheck's state-machine commands run as sequences of what a
// person does, each from a fresh system, the model checked against the system after every
// step. A fixed number of sequences of bounded length per case keeps CI to its time.
//
//   EXPECT_TRUE(rc::check([&] {
//     kesto::test::checkActionSequences<Model, TypeNumber, Print>(
//         [&](Model& m) { return freshEditor(m); }, [&](const Model& m) { checkPreview(m); });
//   }));
#pragma once

#include <rapidcheck.h>
#include <rapidcheck/state.h>

namespace kesto::test {

// `fresh` sets up the system and may fill in the start model from what it was given (a
// list as the server sends it); `afterEach` checks the system against the model.
template <typename Model, typename... Commands, typename Fresh, typename AfterEach>
void checkActionSequences(Fresh fresh, AfterEach afterEach, int sequences = 6, int length = 14) {
  for (int n = 0; n < sequences; ++n) {
    Model model;
    auto system = fresh(model);
    const auto commands = *rc::gen::resize(length, rc::state::gen::commands(model, [](const Model&) {
                                             return rc::state::gen::execOneOfWithArgs<Commands...>()();
                                           }));
    // The failing case's log holds every step of every sequence before it.
    RC_LOG() << "Folge " << n + 1 << ":\n";
    for (const auto& command : commands) {
      command->show(RC_LOG() << "  ");
      RC_LOG() << "\n";
      command->run(model, system);
      command->apply(model);
      afterEach(model);
    }
  }
}

}  // namespace kesto::test
