#include <algorithm>

#include "ascii/ascii.h"
#include "terminal/terminal.h"

namespace glymora {

namespace {

bool set(const std::optional<std::string>& value) { return value && !value->empty(); }

// The first of LC_ALL, LC_CTYPE and LANG that is set names the locale.
bool utf8_locale(const Environment& env) {
  for (const auto* value : {&env.lc_all, &env.lc_ctype, &env.lang}) {
    if (!set(*value)) continue;
    const std::string v = ascii_lower(**value);
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return false;  // the C locale
}

}  // namespace

Abilities terminal_abilities(const Environment& env) {
  Abilities abilities;
  abilities.terminal = env.output_is_terminal;
  if (!abilities.terminal) return abilities;
  // A terminal that cannot move its cursor or draw says so by TERM=dumb; one
  // with no TERM at all is taken as such.
  // A console that reports its modes is taken at its word.
  abilities.draw =
      env.console ? env.console->virtual_terminal : set(env.term) && *env.term != "dumb";
  abilities.colour = abilities.draw && !set(env.no_color);
  abilities.utf8 = env.console ? env.console->utf8_output : utf8_locale(env);
  if (env.columns > 0 && env.rows > 0) {
    abilities.columns = env.columns;
    abilities.rows = env.rows;
  }
  return abilities;
}

}  // namespace glymora
