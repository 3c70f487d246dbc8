// What is left to the operator on each board once the run's menus are in
// its folder (--bbs-dir), with the lines of the board's own configuration
// that glymora does not edit, read to tell whether they are there.
#pragma once

#include <string>
#include <vector>

#include "driver/session.h"
#include "driver/steps.h"

namespace glymora {

// One thing left to the operator: what to do, the lines to add exactly as
// they go in, and for a run without the report the same as one warning
// (empty where glymora could not read whether it is done).
struct Step {
  std::string text;
  std::vector<std::string> lines = {};
  std::string warning = {};
};

// What the board's steps are told: the run, its report, and the menus no
// other of the run leads to (the first a caller reaches).
struct Context {
  const Session& session;
  const RunReport& report;
  std::vector<const RunReport::MadeMenu*> roots;
};

// The steps of the run's board (with --bbs-dir), in the order to take them.
std::vector<Step> board_steps(const Context& c);

}  // namespace glymora
