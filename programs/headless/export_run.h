// What korvel-headless writes besides its run: snapshots in the chosen file
// kinds, and the exports of a show walked through by itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/virtual/virtual_host.h"
#include "programs/headless/headless_options.h"
#include "programs/headless/snapshots.h"

namespace korvel {

// What --export can write: each kind's name, what the usage says of it, and
// how it is written at --output after the walk.
struct ExportKind {
  const char* name;
  const char* what;
  bool records_terminal;  // the walk keeps what the terminal would be sent
  bool draws_images;      // at --font-width pixels per character
  bool (*write)(const HeadlessOptions& options, const std::vector<VirtualSnapshot>& snapshots,
                std::string& error);
};

extern const ExportKind export_kinds[];
extern const std::size_t export_kind_count;

// The kind --export names, or null.
const ExportKind* find_export_kind(const std::string& name);

// Options that do not go together. False with a message.
bool check_export_options(const HeadlessOptions& options, std::string& error);

// A cast of the run a script or a limit makes, with the virtual clock's
// times, rather than of a walk through the show.
bool records_a_run(const HeadlessOptions& options);

// Sets the virtual machine up to walk through the show (and record it for a
// cast) when an export is asked for; for a cast with a script or a limit, to
// record that run.
void prepare_export(const HeadlessOptions& options);

// Makes the --snapshots folder and has the virtual machine write
// DIR/NAME.cells (with NAME.mode) and DIR/NAME.txt as each is taken, as
// --format says; snapshots wanted as images are also kept for after the run.
// False with a message.
bool prepare_snapshots(const HeadlessOptions& options, std::string& error);

// DIR/NAME.png and DIR/NAME.html for each kept snapshot, as --format says.
bool write_snapshot_images(const HeadlessOptions& options,
                           const std::vector<VirtualSnapshot>& snapshots, std::string& error);

// The --export file or folder at --output.
bool write_export(const HeadlessOptions& options, const std::vector<VirtualSnapshot>& snapshots,
                  std::string& error);

}  // namespace korvel
