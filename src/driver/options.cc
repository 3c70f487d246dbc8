#include "driver/options.h"

#include <getopt.h>

#include "ascii/ascii.h"
#include "message/message.h"

namespace glymora {

namespace {

// Long options without a short form.
enum : int { kUtf8 = 256, kSauce, kAuthor, kGroup, kLayout, kNoHotSpots, kLightbar, kCp437 };

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
  static const struct option kLong[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {"quiet", no_argument, nullptr, 'q'},
      {"check", no_argument, nullptr, 'n'},
      {"output-dir", required_argument, nullptr, 'o'},
      {"watch", no_argument, nullptr, 'w'},
      {"board", required_argument, nullptr, 'b'},
      {"utf8", no_argument, nullptr, kUtf8},
      {"sauce", no_argument, nullptr, kSauce},
      {"author", required_argument, nullptr, kAuthor},
      {"group", required_argument, nullptr, kGroup},
      {"png", no_argument, nullptr, 'p'},
      {"layout", required_argument, nullptr, kLayout},
      {"no-hotspots", no_argument, nullptr, kNoHotSpots},
      {"lightbar", no_argument, nullptr, kLightbar},
      {"cp437", no_argument, nullptr, kCp437},
      {nullptr, 0, nullptr, 0},
  };
  std::vector<std::string> words{"glymora"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  Options options;
  opterr = 0;  // the messages are ours
  optind = 0;  // glibc: start afresh, also when called again
  const int argc = static_cast<int>(words.size());
  for (int c; (c = getopt_long(argc, argv.data(), ":hVqno:wb:p", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'h':
        options.help = true;
        break;
      case 'V':
        options.version = true;
        break;
      case 'q':
        options.quiet = true;
        break;
      case 'n':
        options.check = true;
        break;
      case 'o':
        options.output_dir = optarg;
        if (options.output_dir.empty() && options.error.empty())
          options.error = "option '-o' needs a folder, and '' names none";
        break;
      case 'w':
        options.watch = true;
        break;
      case 'b':
        // Board names are the packages' own, in any case.
        options.board = ascii_lower(optarg);
        break;
      case kUtf8:
        options.utf8 = true;
        break;
      case 'p':
        options.png = true;
        break;
      case kSauce:
        options.sauce = true;
        break;
      case kNoHotSpots:
        options.hot_spots = false;
        break;
      case kAuthor:
        options.author = optarg;
        break;
      case kGroup:
        options.group = optarg;
        break;
      case kLayout:
        options.layout = optarg;
        break;
      case kLightbar:
        options.lightbar = true;
        break;
      case kCp437:
        options.cp437 = true;
        break;
      case ':':
        if (options.error.empty())
          options.error = "option '" + escaped_name(argv[static_cast<size_t>(optind - 1)]) +
                          "' needs an argument";
        break;
      default: {
        const std::string word = argv[static_cast<size_t>(optind - 1)];
        if (options.error.empty())
          options.error =
              "unknown option '" +
              escaped_name(optopt != 0 ? "-" + std::string(1, static_cast<char>(optopt)) : word) +
              "'";
      }
    }
  }
  options.quiet = options.quiet || options.check;  // a lint prints findings only
  // getopt_long moved the options before the datafiles in argv, as GNU
  // tools do; `words` keeps the order they were given in.
  for (int k = optind; k < argc; ++k) options.datafiles.push_back(argv[static_cast<size_t>(k)]);
  return options;
}

}  // namespace glymora
