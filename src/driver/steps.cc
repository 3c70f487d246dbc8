/*
 * Gathers the outcomes of a run's datafiles into one report and turns it into text: the files
 * written, by folder, with numbered steps after them, or the warnings alone. report_menu fills the
 * report, and the other two public functions read it, each working out the steps anew, so they
 * cover only the menus reported before the call. Without a board folder in the session all three
 * return at once.
 */
#include "driver/steps.h"

#include <algorithm>
#include <string_view>

#include "driver/bbs_dir.h"
#include "driver/board_steps.h"
#include "message/message.h"

namespace glymora {

namespace {

constexpr size_t kWidth = 79;

// For text only: paths are compared and cut unescaped, since escaping may change their length.
std::string shown(const std::string& path) { return escaped_name(path); }

// The kept files' steps, then the board's.
std::vector<Step> steps_of(const Session& session, const RunReport& report) {
  Context c{session, report, {}};
  // The roots are the menus that no other datafile's keys lead to. They are pointers into
  // report.menus, good only while that vector stays unchanged.
  for (const RunReport::MadeMenu& menu : report.menus)
    if (std::none_of(session.sub_menus.begin(), session.sub_menus.end(),
                     [&](const SubMenu& s) { return s.datafile == menu.datafile; }))
      c.roots.push_back(&menu);
  std::vector<Step> steps;
  for (const auto& [stays, beside] : report.kept)
    steps.push_back({.text = shown(stays) + " stays as it was; compare " + shown(beside) +
                             ", and to take glymora's: mv " + shown(beside) + " " + shown(stays)});
  for (Step& step : board_steps(c)) steps.push_back(std::move(step));
  return steps;
}

// `text` in lines of at most kWidth columns, the first after `first`, the
// others after `hanging` blanks; a word longer than a line has one alone.
std::string wrapped(std::string_view first, std::string_view text, size_t hanging) {
  std::string out(first);
  size_t column = first.size();
  bool words = false;  // on this line
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    // At column 70 a word of 8 still fits, 70 + 1 + 8 = 79, and one of 9 wraps. Without the test
    // of `words`, an overlong word would leave an empty line before it.
    if (words && column + 1 + word.size() > kWidth) {
      out += '\n';
      out.append(hanging, ' ');
      column = hanging;
      words = false;
    }
    if (words) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    words = true;
  }
  return out + "\n";
}

}  // namespace

void report_menu(const Session& session, const std::string& datafile, const Made& made,
                 RunReport& report) {
  // exit_kept counts as made, since its kept files become steps; any other failure leaves the
  // report as it was.
  if (!session.bbs || (made.code != exit_success && made.code != exit_kept)) return;
  report.written.insert(report.written.end(), made.written.begin(), made.written.end());
  report.kept.insert(report.kept.end(), made.kept.begin(), made.kept.end());
  // A menu made again (--watch) is told of once.
  if (std::none_of(report.menus.begin(), report.menus.end(),
                   [&](const RunReport::MadeMenu& m) { return m.datafile == datafile; }))
    report.menus.push_back({datafile, board_menu_name(session, datafile), made.title, made.doors});
}

std::string board_report(const Session& session, const RunReport& report) {
  if (!session.bbs) return {};
  const std::string& root = session.bbs->root;
  std::string out = "\n";
  if (report.written.empty()) {
    out += wrapped(
        "", "Nothing written into " + shown(root) + ": every file there holds these menus already.",
        0);
  } else {
    out += "Written into " + shown(root) + ":\n";
    // Folder by folder, in the order the run first wrote into each.
    std::vector<std::pair<std::string, std::string>> folders;
    for (const std::string& path : report.written) {
      // Every path must begin with root. With root "/bbs/", "/bbs/text/menu/A.ANS" gives
      // "text/menu/".
      const std::string under = path.substr(root.size(), name_start(path) - root.size());
      auto folder = std::find_if(folders.begin(), folders.end(),
                                 [&](const auto& f) { return f.first == under; });
      // The insertion may move the vector's storage, so the iterator is taken anew from its
      // result.
      if (folder == folders.end()) folder = folders.insert(folders.end(), {under, {}});
      if (!folder->second.empty()) folder->second += ' ';
      folder->second += shown(path.substr(name_start(path)));
    }
    size_t width = 0;
    for (const auto& [under, names] : folders) width = std::max(width, shown(under).size());
    for (const auto& [under, names] : folders) {
      std::string first = "  " + shown(under);
      // Two blanks before the folder and at least two after: with a width of 10 the names start
      // after 14 columns, whatever the folder's length.
      first.append(width + 4 - first.size(), ' ');
      out += wrapped(first, names, width + 4);
    }
  }
  const std::vector<Step> steps = steps_of(session, report);
  if (steps.empty()) return out;
  out += "Next:\n";
  for (size_t k = 0; k < steps.size(); ++k) {
    std::string number = "  ";
    number += std::to_string(k + 1) + ". ";
    out += wrapped(number, steps[k].text, number.size());
    // These lines go out unwrapped, four columns further in than the step's text.
    for (const std::string& line : steps[k].lines)
      out += std::string(number.size() + 4, ' ') + line + "\n";
  }
  return out;
}

std::string board_config_warnings(const Session& session, const RunReport& report) {
  if (!session.bbs) return {};
  std::string warnings;
  // Steps for kept files carry no warning, so what is printed comes from board_steps alone.
  for (const Step& step : steps_of(session, report))
    if (!step.warning.empty()) warnings += message(step.warning);
  return warnings;
}

}  // namespace glymora
