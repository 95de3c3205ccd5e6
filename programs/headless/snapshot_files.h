// Snapshots as files, for the headless runner: NAME.cells holds the 4000
// bytes of screen memory as they were; NAME.txt the 25 rows as UTF-8 text,
// 80 glyphs and a line feed each (colours are only in the cells); NAME.mode
// what attribute bit 7 did on that screen: one line, "blink" or "bright".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/virtual/virtual_host.h"
#include "programs/headless/snapshots.h"

namespace korvel {

// The files written for each snapshot as it is taken: NAME.cells with
// NAME.mode (how bit 7 is shown), and NAME.txt.
struct SnapshotKinds {
  bool cells = true;
  bool txt = true;
};

// The character bytes of the screen as 25 lines of CP437 glyphs in UTF-8.
std::string screen_text(const Screen& screen);

// The line of NAME.mode for a blink mode (1 blinks, 0 bright backgrounds).
const char* blink_mode_line(int blink_mode);

// Makes the folder the snapshots go into, unless it exists. False with a
// message on failure.
bool make_snapshot_folder(const std::string& directory, std::string& error);

// Writes one whole file, replacing what it held but never one of `inputs`
// (the show's slide files). False with a message.
bool write_snapshot_file(const std::string& path, const std::string& bytes, std::string& error,
                         const std::vector<std::string>& inputs = {});

// Writes DIR/NAME.cells with DIR/NAME.mode, and DIR/NAME.txt, as the kinds
// ask. False with a message on failure.
bool write_snapshot_files(const std::string& directory, const VirtualSnapshot& snapshot,
                          SnapshotKinds kinds, std::string& error);

// From now on the virtual machine's snapshots are written to the directory
// as they are taken, in the kinds given, and kept for virtual_snapshots()
// only when keep_them says so.
void write_snapshots_to(const std::string& directory, SnapshotKinds kinds, bool keep_them);
// The first failure to write one ("" when none); no more are written after it.
const std::string& snapshot_write_error();

}  // namespace korvel
