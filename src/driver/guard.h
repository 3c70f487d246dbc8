// What keeps a menu's outputs from harm: no name of the run is written by
// two datafiles, none replaces an input, and one run at a time changes an
// output folder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/board_files.h"
#include "driver/session.h"
#include "files/files.h"
#include "names/names.h"

namespace glymora {

// The outputs this datafile writes.
std::vector<const std::string*> written_names(const Session& session, const OutputNames& names);
// The art's outputs claimed, before the datafile is read.
bool claim_step(Session& session, const std::string& datafile, const OutputNames& names,
                Made& made);
// After a datafile's outputs were written: the files its names now are.
void remember_files(Session& session, const std::string& datafile);
// Whether no output of `names` is the input file `input`, which `made`
// says otherwise.
bool spares_input(Session& session, const std::vector<const std::string*>& names,
                  const FileIdentity& input, const std::string& what, Made& made);
// No output name of the menu, the board's files included, is the datafile
// or NAME.KEYS, nor another datafile of the run or its NAME.KEYS; the
// board's files claimed like the art.
bool guard_step(Session& session, const std::string& datafile, const OutputNames& names,
                const std::optional<FileIdentity>& input, const Keys& keys,
                const DefinitionPlan& plan, Made& made);
// The files of the run's datafiles, which no other menu of the run may
// write through a link or a second name.
std::vector<RunInput> run_inputs(FileSystem& files, const std::vector<std::string>& datafiles);
// The output folders' locks, held while a run prepares and replaces their
// files: the art's, then the board's menus' where they go apart; none for
// a folder that takes no lock file.
std::vector<std::unique_ptr<FileLock>> lock_step(Session& session, const std::string& base,
                                                 Made& made);

}  // namespace glymora
