// A board's menu as its reader gives it back, as text the readers' tests
// compare whole: a line for the menu, one for each item, one for each
// warning.
#pragma once

#include <string>

#include "import/read.h"

namespace glymora::support {

// "menu NAME "TITLE" art ART", then "LINE KEY [hidden] ["TEXT"] [help
// "HELP"] = COMMAND(DATA)... [access ACCESS]" for each item and "warning
// LINE: TEXT" for each warning; or "error TEXT". Without `lines`, no line.
inline std::string dump(const ReadResult& result, bool lines = true) {
  if (!result.error.empty()) return "error " + result.error + "\n";
  std::string out;
  for (const ReadMenu& menu : result.menus) {
    out += "menu " + menu.name + " \"" + menu.title + "\" art " + menu.art + "\n";
    for (const ReadItem& item : menu.items) {
      out += (lines ? std::to_string(item.line) + " " : "") + item.key +
             (item.hidden ? " hidden" : "");
      if (!item.text.empty()) out += " \"" + item.text + "\"";
      if (!item.help.empty()) out += " help \"" + item.help + "\"";
      out += " =";
      for (const ReadCommand& c : item.commands)
        out += " " + c.command + (c.data.empty() ? "" : "(" + c.data + ")");
      if (!item.access.empty()) out += " access " + item.access;
      out += "\n";
    }
    for (const auto& [line, text] : menu.warnings)
      out += "warning " + (lines ? std::to_string(line) + ": " : "") + text + "\n";
  }
  return out;
}

}  // namespace glymora::support
