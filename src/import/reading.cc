/*
 * Holds helpers for the board readers: naming a menu after its file, turning parsed values into
 * text, and gathering warnings in the ReadMenu in the order they are raised.
 */
#include "import/reading.h"

#include <algorithm>
#include <utility>

#include "ascii/ascii.h"
#include "definitions/definitions.h"
#include "definitions/generators.h"

namespace glymora {

std::string name_without(std::string_view file_name, std::string_view extension) {
  // The strict comparison keeps a name that is nothing but the extension from becoming empty, and
  // keeps the subtraction from wrapping. Case is ignored: main.mnu without ".MNU" is main.
  if (file_name.size() > extension.size() &&
      ascii_equal_ignoring_case(file_name.substr(file_name.size() - extension.size()), extension))
    file_name.remove_suffix(extension.size());
  return std::string(file_name);
}

std::string scalar_text(const Value& value) {
  switch (value.kind) {
    case Value::Kind::string:
    case Value::Kind::number:
      return value.text;
    case Value::Kind::boolean:
      return value.flag ? "true" : "false";
    // Other kinds give empty text, just as an empty string does; a caller that must tell them
    // apart checks the kind.
    default:
      return {};
  }
}

void warn(ReadMenu& menu, size_t line, std::string text) {
  menu.warnings.emplace_back(line, std::move(text));
}

void warn_unread(ReadMenu& menu, const Value& object, std::initializer_list<std::string_view> known,
                 std::string_view where) {
  // Looks at the object's own members, not inside their values, and matches names by exact case.
  for (const auto& [name, value] : object.members)
    if (std::find(known.begin(), known.end(), name) == known.end())
      warn(menu, value.line, std::string(where) + "'s " + name + " is not carried over");
}

bool written_by_glymora(std::string_view bytes) {
  // The marker counts wherever it stands in the bytes, not just on the first line.
  return bytes.find(kMarker) != std::string_view::npos;
}

}  // namespace glymora
