// What korvel-headless writes besides its run: snapshots in the chosen file
// kinds, and the exports of a show walked through by itself.
#pragma once

#include <string>
#include <vector>

#include "platform/virtual/virtual_host.h"
#include "show/options.h"

namespace korvel {

// Options that do not go together. False with a message.
bool check_export_options(const ProgramOptions& options, std::string& error);

// Sets the virtual machine up to walk through the show (and record it for a
// cast) when an export is asked for.
void prepare_export(const ProgramOptions& options);

// Makes the --snapshots folder and has the virtual machine write
// DIR/NAME.cells (with NAME.mode) and DIR/NAME.txt as each is taken, as
// --format says; snapshots wanted as images are also kept for after the run.
// False with a message.
bool prepare_snapshots(const ProgramOptions& options, std::string& error);

// DIR/NAME.png and DIR/NAME.html for each kept snapshot, as --format says.
bool write_snapshot_images(const ProgramOptions& options,
                           const std::vector<VirtualSnapshot>& snapshots, std::string& error);

// The --export file or folder at --output.
bool write_export(const ProgramOptions& options, const std::vector<VirtualSnapshot>& snapshots,
                  std::string& error);

}  // namespace korvel
