#include "driver/make.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ansi/ansi.h"
#include "ansi/hotspots.h"
#include "ansi/sauce.h"
#include "charset/cp437.h"
#include "driver/bbs_dir.h"
#include "driver/board_files.h"
#include "driver/guard.h"
#include "driver/tree.h"
#include "files/output.h"
#include "grid/present.h"
#include "keys/keys.h"
#include "lint/lint.h"
#include "menu/menu.h"
#include "message/message.h"
#include "narrow/narrow.h"
#include "platform/platform.h"
#include "rip/rip.h"
#include "screen/places.h"
#include "text/text.h"
#ifdef GLYMORA_PNG
#include "picture/picture.h"
#include "riprender/riprender.h"
#endif

namespace glymora {

namespace {

// Feeds the open datafile to the reader to its end, or until the reader
// wants no more; 0 or the errno of a failed read.
int feed_datafile(FileSystem& files, int fd, Menu& menu, int rows, Charset charset) {
  DatafileReader reader(menu, rows, charset);
  char buffer[16384];
  for (;;) {
    size_t got = 0;
    if (int error = files.read(fd, buffer, sizeof buffer, got)) return error;
    if (got == 0) break;
    if (!reader.feed(std::string_view(buffer, got))) {
      // Full at the end of a read: one more look tells whether lines follow.
      if (!reader.left_over() && files.read(fd, buffer, sizeof buffer, got) == 0 && got > 0)
        reader.feed(std::string_view(buffer, got));
      return 0;
    }
  }
  reader.finish();
  return 0;
}

// The SAUCE record's fields: the date from SOURCE_DATE_EPOCH when set, so
// that builds of a board's files can be reproduced, else today's.
SauceFields sauce_fields(const Session& session, const Menu& menu) {
  const std::optional<std::string>& epoch = session.environment.source_date_epoch;
  long long seconds = 0;  // checked before the run
  const bool fixed = epoch && !epoch->empty() && epoch_seconds(*epoch, seconds);
  const Date date = fixed ? utc_date(seconds) : local_today();
  char day[16];
  std::snprintf(day, sizeof day, "%04d%02d%02d", date.year % 10000, date.month % 100,
                date.day % 100);
  std::string unused;
  return {menu.title, sauce_text(session.options.author, unused),
          sauce_text(session.options.group, unused), day};
}

// The outcome of one output, in the message's fixed form and its reason;
// false when it failed.
bool saved(Output& out, Made& made, const SaveOutcome& outcome, std::string_view kind,
           const std::string& name) {
  if (outcome.result == SaveResult::ok) return true;
  const char* what = outcome.result == SaveResult::cannot_create ? "create" : "write";
  const std::string shown = escaped_name(name);
  std::string why = !outcome.same_as.empty()
                        ? message(shown + ": the same file as " + escaped_name(outcome.same_as))
                        : reason(name, outcome.error);
  // A write in place that failed half-way was undone, or says it was not.
  if (outcome.restored) why += message(shown + ": its old bytes are back");
  if (outcome.incomplete)
    why += message(shown + ": left incomplete: its old bytes could not be put back");
  fail(out, made,
       "\nCannot " + std::string(what) + " output " + std::string(kind) + "file " + name + "\n",
       why);
  return false;
}

// Read: the datafile into a menu, unless it cannot be read or an output
// would replace it; `input` the file it is.
std::optional<Menu> read_step(Session& session, const std::string& datafile,
                              const OutputNames& names, std::optional<FileIdentity>& input,
                              Made& made) {
  FileSystem& files = session.files;
  // The outputs share the datafile's base name, so one test covers them.
  if (kDeviceNames && device_name(datafile)) {
    fail(session.out, made, "\nCannot open input datafile " + datafile + "\n",
         message(escaped_name(datafile) + ": the name of a device on Windows, not of a file"));
    return std::nullopt;
  }
  // A FIFO, device or socket has no folder of menus beside it (glymora
  // /dev/stdin would write /dev/stdin.RIP) and may never end: it is read
  // only into an output folder named with -o, and refused before it is
  // opened otherwise, so that a batch never waits on one.
  FileStatus kind;
  const bool special = files.status(datafile, kind) == 0 && !kind.regular && !kind.directory;
  const bool system_folder = datafile.rfind("/dev/", 0) == 0 || datafile.rfind("/proc/", 0) == 0;
  if ((special || system_folder) && art_folder(session).empty()) {
    fail(session.out, made, "\nCannot open input datafile " + datafile + "\n",
         message(escaped_name(datafile) +
                 ": not a regular file; glymora -o DIR reads it and writes the menus into DIR"));
    return std::nullopt;
  }
  int in_fd = -1;
  if (int error = files.open_read(datafile, in_fd)) {
    fail(session.out, made, "\nCannot open input datafile " + datafile + "\n",
         reason(datafile, error));
    return std::nullopt;
  }
  FileStatus opened;
  if (files.handle_status(in_fd, opened) == 0) {
    input = identity(opened);
    if (!spares_input(session, written_names(session, names), *input, "datafile", made)) {
      files.close(in_fd);
      return std::nullopt;
    }
  }
  std::optional<Menu> menu(std::in_place);
  const int read_error = feed_datafile(files, in_fd, *menu, session.layout.rows_read,
                                       session.options.cp437 ? Charset::cp437 : Charset::ascii);
  files.close(in_fd);
  if (read_error) {
    fail(session.out, made, "\nCannot read input datafile " + datafile + "\n",
         reason(datafile, read_error));
    return std::nullopt;
  }
  measure_widths(*menu);
  return menu;
}

// Check: the linter's warnings, then the RIP layout, which decides whether
// the menu fits at all; a refused menu shows its plain text and the error.
bool check_step(Session& session, const std::string& datafile, const Menu& menu,
                const RipLayout& layout, Made& made) {
  Output& out = session.out;
  // Only shown as a display file is a menu's key the board's.
  const bool own_menu =
      session.options.lightbar && session.board && session.board->lightbar_owns_keys;
  made.warnings = diagnose(menu, datafile, session.layout, own_menu ? nullptr : session.board);
  const bool narrow_refused = session.layout.narrow && !narrow_fits(menu);
  // The board's prompt needs its rows under the frame, or the caller's
  // screen scrolls the frame's top away.
  const std::string no_room =
      session.board
          ? prompt_refusal(menu, datafile, session.layout, *session.board, session.options.lightbar)
          : std::string();
  if (layout.fit == RipFit::fits && !narrow_refused && no_room.empty()) return true;
  const size_t start = out.pending.size();
  if (!session.options.quiet) {
    clear_screen(out);
    print(out, layout.fit == RipFit::fits && narrow_refused ? narrow_txt(menu)
                                                            : preview_txt(menu, session.layout));
  }
  // Among several datafiles the refusal says whose it is.
  const std::string whose =
      session.options.datafiles.size() > 1 ? escaped_name(datafile) + ": " : std::string();
  print(out, "\n\n ** ERROR **  " + whose +
                 (layout.fit == RipFit::too_wide ? "Required menu width exceeds display width\n\n"
                  : layout.fit == RipFit::fits && narrow_refused
                      ? "Label too wide for the 40-column screens\n\n"
                      : "Too many buttons to fit on screen\n\n"));
  made.preview = out.pending.substr(start);
  made.warnings += layout.fit != RipFit::fits ? refusal_reason(menu, datafile, session.layout)
                   : narrow_refused           ? narrow_refusal(menu, datafile)
                                              : no_room;
  made.code = exit_refused;
  return false;
}

// Write: every output, the board's definition and its helpers included,
// is made ready before the first replaces its old file, so that a menu's
// files change together or not at all: new art never goes over old
// bindings. The screen is painted on the way, for the preview.
bool write_step(Session& session, const OutputNames& names, const Menu& menu,
                const RipLayout& layout, const std::vector<BoardFile>& board_files, Grid& screen,
                Grid& narrow_screen, Made& made) {
  Output& out = session.out;
  const Options& options = session.options;
  std::string ans = ans_menu(menu, screen, session.layout);
  // Synchronet's callers with a mouse click the labels as they click the
  // RIP buttons.
  const bool hot = session.board && session.board->hot_spots && options.hot_spots;
  if (hot) ans = with_hot_spots(ans, menu, session.layout);
  OutputBatch batch(session.files);
  std::vector<std::pair<std::string, std::string_view>> kinds;
  std::vector<std::string> changed;  // what the batch replaces or makes
  // A file the board never shows is not written.
  auto ready = [&](const std::string& name, std::string_view kind, std::string_view bytes,
                   Content content = Content::dos_text) {
    if (name.empty()) return true;
    kinds.emplace_back(name, kind);
    const SaveOutcome outcome = batch.prepare(name, bytes, content);
    if (outcome.result == SaveResult::ok && !outcome.unchanged) changed.push_back(name);
    return saved(out, made, outcome, kind, name);
  };
  // The SAUCE record goes after the DOS line ends, so that it is the last
  // 128 bytes whatever its fields hold.
  std::string ans_file = to_dos_text(ans);
  if (options.sauce) {
    const size_t screen_size = ans_file.size();
    ans_file += sauce_record(sauce_fields(session, menu), screen_size);
  }
  const std::string rip = rip_script(menu, layout);
  if (!ready(names.rip, "RIP", rip) || !ready(names.txt, "TXT", txt_menu(menu, session.layout)) ||
      !ready(names.ans, "ANS", ans_file, Content::binary) ||
      (options.utf8 && !ready(names.utf8, "ANS", cp437_to_utf8(ans))))
    return false;
  // The 40-column screens beside the 80-column ones, painted apart, the
  // ANS one with a record of its own width.
  auto narrow_file = [&] {
    const std::string bytes = to_dos_text(narrow_ans(menu, narrow_screen));
    return options.sauce
               ? bytes + sauce_record(sauce_fields(session, menu), bytes.size(), kNarrowColumns)
               : bytes;
  };
  if (session.layout.narrow && (!ready(names.ans40, "ANS", narrow_file(), Content::binary) ||
                                !ready(names.txt40, "TXT", narrow_txt(menu)) ||
                                !ready(names.ans80, "ANS", ans_file, Content::binary) ||
                                !ready(names.txt80, "TXT", txt_menu(menu, session.layout))))
    return false;
#ifdef GLYMORA_PNG
  // The pictures: the screen as painted, and the RIP file as a client draws it.
  auto picture = [&](const std::string& name, const Image& image) {
    const PngBytes png = png_bytes(image);
    if (png.error.empty()) return ready(name, "PNG", png.bytes, Content::binary);
    fail(out, made, "\nCannot write output PNGfile " + name + "\n",
         message(escaped_name(name) + ": " + png.error));
    return false;
  };
  if (options.png && (!picture(names.ans_picture, ans_picture(screen)) ||
                      !picture(names.rip_picture, draw_rip(to_dos_text(rip))) ||
                      (session.layout.narrow &&
                       !picture(names.ans40_picture, ans_picture(narrow_screen, kNarrowColumns)))))
    return false;
  // The lightbar as a caller first sees it: the first choice a key reaches
  // lit over the art, as every board's bar starts (a heading is passed by).
  if (options.png && options.lightbar) {
    Grid lit = screen;
    const std::vector<Item> all = items(menu);
    const std::vector<ItemPlace> places = item_places(menu, session.layout);
    for (const KeyBinding& bound : bind_keys(all, {}, session.board->name)) {
      const auto place = std::find_if(places.begin(), places.end(), [&](const ItemPlace& p) {
        return p.item.number == bound.item->number;
      });
      if (place == places.end()) continue;
      show_place(lit, *place, kHighlightAttr);
      break;
    }
    if (!picture(names.lightbar_picture, ans_picture(lit))) return false;
  }
#endif
  for (const BoardFile& file : board_files)
    if (file.write && !ready(file.path, "definition ", file.bytes, file.content)) return false;
  const SaveOutcome committed = batch.commit();
  if (committed.result == SaveResult::ok) {
    made.written = std::move(changed);
    return true;
  }
  std::string_view kind;
  for (const auto& [name, k] : kinds)
    if (name == committed.name) kind = k;
  return saved(out, made, committed, kind, committed.name);
}

// Preview: the menu as the ANS file draws it; a terminal that cannot draw
// gets the plain-text menu instead, and one narrower than 80 columns the
// 40-column screen of the narrow layout, as its callers see it.
void preview_step(Session& session, const Menu& menu, const Grid& screen, const Grid& narrow_screen,
                  Made& made) {
  Output& out = session.out;
  made.shown = !session.options.quiet;
  if (session.options.quiet || !out.abilities.terminal) return;
  const bool narrow_layout = session.layout.narrow;
  made.source = std::make_shared<const Made::Source>(
      Made::Source{screen, narrow_screen, preview_txt(menu, session.layout),
                   narrow_layout ? narrow_txt(menu) : std::string(), narrow_layout});
  present_preview(made, out.abilities);
  print(out, made.preview);
}

}  // namespace

void present_preview(Made& made, const Abilities& abilities) {
  if (!made.source) return;
  const Made::Source& from = *made.source;
  made.picture = abilities.draw;
  const bool narrow = from.narrow_layout && abilities.columns < kScreenColumns;
  made.picture_columns = narrow ? kNarrowColumns : kScreenColumns;
  made.preview = made.picture ? present_grid(narrow ? from.narrow_screen : from.screen, abilities)
                              : (narrow ? from.narrow_text : from.text) + "\n\n";
}

namespace {

// Check, write and preview, once the datafile is read.
void make_read_menu(Session& session, const std::string& datafile, const std::string& base,
                    const OutputNames& names, const Menu& menu,
                    const std::optional<FileIdentity>& input, const std::string& stale,
                    Made& made) {
  RipLayout layout = rip_layout(menu, session.layout);
  // On a board that shows the RIP file its prompt comes after it, in a text
  // window of its own under the menu.
  if (session.board && session.board->rip && layout.fit == RipFit::fits)
    layout = with_text_window(layout);
  if (!check_step(session, datafile, menu, layout, made)) return;
  made.title = menu.title;
  made.warnings += stale;
  Keys keys;
  if (!keys_step(session, datafile, menu, keys, made)) return;
  sub_menu_keys(session, datafile, menu, keys, made.warnings);
  made.doors = door_codes(session, menu, keys);
  if (session.options.check) {
    compare_definition(session, menu, keys, names, base, made.warnings);
    made.shown = false;
    return;
  }
  // The board's folders, then their locks, held from the first old file
  // read to be compared to the last renamed.
  if (!folders_step(session, made)) return;
  std::vector<std::unique_ptr<FileLock>> locks = lock_step(session, base, made);
  // Definition: the board's own menu file, decided before anything is
  // written, and written with the art it names.
  DefinitionPlan plan;
  if (!plan_definition(session, menu, keys, names, base, plan, made) ||
      !guard_step(session, datafile, names, input, keys, plan, made))
    return;
  Grid screen, narrow_screen;
  const bool written =
      write_step(session, names, menu, layout, plan.files, screen, narrow_screen, made);
  remember_files(session, datafile);
  if (!written) return;
  made.warnings += plan.notes;
  made.kept = std::move(plan.moves);
  // NAME.KEYS says what the keys do, and the board does something else.
  if (plan.kept && keys.found) made.code = exit_kept;
  locks.clear();
  preview_step(session, menu, screen, narrow_screen, made);
}

}  // namespace

Made make_menu(Session& session, const std::string& datafile) {
  Made made;
  made.shown = true;
  const std::string base = output_base(datafile, art_folder(session));
  const OutputNames names = output_names(base, session.board);
  if (!claim_step(session, datafile, names, made)) return made;
  std::optional<FileIdentity> input;
  const std::optional<Menu> menu = read_step(session, datafile, names, input, made);
  if (!menu) return made;
  const std::vector<std::string> widths = widths_beside(session, names);
  const std::optional<std::string> why =
      widths.empty() ? std::nullopt : widths_not_made(session, *menu);
  if (!widths.empty() && !why) {
    // The narrow layout is the classic one with its 40-column screens: the
    // menu makes them again, so that every caller sees this menu.
    Session narrow{
        session.out,         session.files, session.options,           session.board,
        session.environment, kNarrowLayout, std::move(session.claims), std::move(session.sub_menus),
        session.bbs,         session.inputs};
    make_read_menu(narrow, datafile, base, names, *menu, input, {}, made);
    session.claims = std::move(narrow.claims);
    session.sub_menus = std::move(narrow.sub_menus);
    return made;
  }
  std::string stale;
  if (why) {
    std::string listed;
    for (const std::string& name : widths) listed += (listed.empty() ? "" : ", ") + name;
    stale = message(listed + ": warning: an earlier menu's screens for other widths, which " +
                    session.board->name + " shows in place of " +
                    names.ans.substr(name_start(names.ans)) + "; not made again, since " + *why +
                    ": remove them");
  }
  make_read_menu(session, datafile, base, names, *menu, input, stale, made);
  return made;
}

}  // namespace glymora
