// ENiGMA½: a menu file the board's menu file includes, in HJSON, with one
// block per menu under a name of glymora's own, since an include only fills
// in what the main file lacks (core/config_loader.js:269).
#include <utility>

#include "definitions/generators.h"

namespace glymora {

namespace {

// Stock menus of misc/menu_templates/, and the system methods of
// core/system_menu_method.js:17-28.
constexpr std::pair<Action, const char*> kCommands[] = {
    {Action::goodbye, "@menu:fullLogoffSequence"},        // main.in.hjson:85-86, 1331-1344
    {Action::back, "@systemMethod:prevMenu"},             // system_menu_method.js:21
    {Action::files, "@menu:fileBaseMainMenu"},            // file_base.in.hjson:3
    {Action::download, "@menu:fileBaseDownloadManager"},  // file_base.in.hjson:32-33, 326
    {Action::upload, "@menu:fileBaseUploadFiles"},        // file_base.in.hjson:40-41, 453
    {Action::messages, "@menu:mainMenuGlobalNewScan"},    // main.in.hjson:133-134, 908-915
    {Action::post, "@menu:messageBaseNewPost"},           // message_base.in.hjson:12-13, 74
    {Action::mail, "@menu:privateMailMenu"},              // private_mail.in.hjson:3
    {Action::doors, "@menu:doorsMainMenu"},               // doors.in.hjson:3
    {Action::who, "@menu:mainMenuWhosOnline"},            // main.in.hjson:105-106, 775-782
    {Action::users, "@menu:mainMenuUserList"},            // main.in.hjson:97-98, 800-815
    {Action::settings, "@menu:mainMenuUserConfig"},       // main.in.hjson:125-126, 817
    {Action::chat, "@menu:pageSysop"},                    // main.in.hjson:211-213, 402-420
    {Action::info, "@menu:mainMenuSystemStats"},          // main.in.hjson:129-130, 792-798
    {Action::feedback, "@menu:mainMenuFeedbackToSysOp"},  // main.in.hjson:137-138, 917
    {Action::lastcallers, "@menu:mainMenuLastCallers"},   // main.in.hjson:101-102, 766-773
};

constexpr const char* kNotSetBlock = "glymoraNotSet";

}  // namespace

Definition enigma_definition(const MenuFacts& menu) {
  Definition def;
  std::string submit;
  bool placeholder = false;
  for (const DefinedItem& item : menu.items) {
    std::string target;
    if (item.action && *item.action == Action::raw)
      target = item.argument;
    else if (item.action && *item.action == Action::menu)
      target = "@menu:glymora" + capitalized(item.argument);
    else if (item.action && *item.action == Action::bulletins)
      def.warnings.push_back(
          no_command(item, "enigma", "no bulletin module in its core or its menu templates"));
    else if (item.action)
      for (const auto& [a, name] : kCommands)
        if (a == *item.action) target = name;
    if (target.empty()) {
      target = std::string("@menu:") + kNotSetBlock;
      placeholder = true;
    }
    // The stock prompt upper-cases what is typed (main.in.hjson:1384-1397,
    // core/edit_text_view.js:544).
    submit += "        { value: { command: " + quoted(std::string(1, item.key)) +
              " }, action: " + quoted(target) + " }\n";
  }
  const std::string block = "glymora" + capitalized(menu.name);
  std::string out =
      "// " + std::string(kUnhashed) +
      "\n"
      "// ENiGMA menu " +
      block + " for the art " + menu.art +
      ". Beside config/menus/<board>-main.hjson, and\n"
      "// in that file: includes: [ ..., " +
      lower(menu.name) +
      ".hjson ]\n"
      "{\n"
      "  menus: {\n"
      "    " +
      block +
      ": {\n"
      "      desc: " +
      quoted(menu.title) +
      "\n"
      // No extension: .utf8ans for UTF-8 callers, else .ans, and with
      // random off never another main.* (core/art.js:165-195, 250-275).
      "      art: " +
      quoted(menu.art) +
      "\n"
      "      prompt: menuCommand\n"
      // One value a line: HJSON reads an unquoted value to the line's end.
      "      config: {\n        cls: true\n        random: false\n        font: cp437\n      }\n"
      "      submit: [\n" +
      submit +
      "      ]\n"
      "    }\n";
  if (placeholder)
    // Art, a key, then back to the menu that came before: a block without
    // "next" returns to its parent (docs/_docs/configuration/menu-hjson.md:42).
    out += std::string("    ") + kNotSetBlock +
           ": {\n"
           "      desc: \"Not set up\"\n"
           "      art: \"notset\"\n"
           "      config: {\n        cls: true\n        pause: true\n      }\n"
           "    }\n";
  out += "  }\n}\n";
  def.files.push_back({lower(menu.name) + ".hjson", sign(std::move(out)), false, false});
  if (placeholder) def.files.push_back({"notset.asc", std::string(kNotSetUp) + "\n", true, true});
  return def;
}

std::vector<char> enigma_keys(std::string_view bytes) {
  return quoted_keys_after(bytes, "command");
}

}  // namespace glymora
