// The run's last words with --bbs-dir: what it wrote, folder by folder,
// and what the operator does next, with the lines of the board's own
// configuration that glymora leaves to the operator, read to tell whether
// they are there already.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "driver/session.h"

namespace glymora {

struct RunReport {
  struct MadeMenu {
    std::string datafile, name, title;  // name: as the board's files name it
    std::vector<std::string> doors;     // the codes of the doors its keys run
  };
  std::vector<MadeMenu> menus;  // in the run's order
  std::vector<std::string> written;
  std::vector<std::pair<std::string, std::string>> kept;  // a file that stays, the new one
};

// One datafile's outcome into the report, once its menu was made (or, with
// -n, would be).
void report_menu(const Session& session, const std::string& datafile, const Made& made,
                 RunReport& report);

// For standard output: the files written under the board's folder, per
// folder, then the steps left to the operator; nothing without --bbs-dir.
std::string board_report(const Session& session, const RunReport& report);

// What the board's configuration lacks for the run's menus, as warnings,
// for a run that prints no report (-q, -n); nothing without --bbs-dir.
std::string board_config_warnings(const Session& session, const RunReport& report);

}  // namespace glymora
