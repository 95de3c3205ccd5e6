/*
 * Checks the export options, sets the virtual machine up for them, and turns the screens it kept
 * into png, html or cast files. The order matters: check_export_options looks at the filled
 * options, prepare_export and prepare_snapshots come before the run, and write_snapshot_images and
 * write_export take the snapshots after it. The table export_kinds ties an export's name to its
 * traits and its writer, and the other functions decide by those traits instead of by name.
 */
#include "programs/headless/export_run.h"

#include <cerrno>
#include <cstring>
#include <iterator>

#include "export/asciicast.h"
#include "export/font_file.h"
#include "export/html_page.h"
#include "export/png_file.h"
#include "export/screen_image.h"
#include "export/vga_font.h"
#include "programs/headless/show_walk.h"
#include "programs/headless/snapshot_files.h"
#include "show/collect.h"

namespace korvel {

namespace {

// Commas are put around both the list and the kind so that only whole names match: "cells,png"
// becomes ",cells,png,", which holds ",png," but not ",cell,".
bool wants(const std::string& formats, const char* kind) {
  const std::string list = "," + formats + ",";
  return list.find("," + std::string(kind) + ",") != std::string::npos;
}

// The glyphs are drawn once per run, and only when an image needs them.
bool glyphs_ready(const GlyphSet*& glyphs, std::string& error) {
  // Static, so the pointer handed out stays valid after the return. A failed load leaves loaded
  // false, and the next image tries again.
  static GlyphSet set;
  static bool loaded = false;
  if (!loaded && !load_glyphs(default_vga_font, set, error)) {
    error += " (the VGA font comes with Debian's fonts-pc package)";
    return false;
  }
  loaded = true;
  glyphs = &set;
  return true;
}

bool write_png_file(const std::string& path, const VirtualSnapshot& snapshot, int font_width,
                    std::string& error) {
  const GlyphSet* glyphs = nullptr;
  if (!glyphs_ready(glyphs, error)) return false;
  std::string bytes;
  if (!encode_png(draw_screen(snapshot.screen, *glyphs, font_width), bytes, error)) {
    error = path + ": " + error;
    return false;
  }
  return write_snapshot_file(path, bytes, error);
}

// The slide files the patterns name, which no export may replace.
std::vector<std::string> show_files(const HeadlessOptions& options) {
  // Each background brings its text file's name along, whether or not that file exists.
  std::vector<std::string> files;
  for (const std::string& pattern : options.show.patterns) {
    std::vector<std::string> backgrounds;
    collect_every_match(pattern, backgrounds);
    for (const std::string& background : backgrounds) {
      files.push_back(background);
      files.push_back(text_path_for(background));
    }
  }
  return files;
}

bool write_html_file(const std::string& path, const std::string& title,
                     const std::vector<VirtualSnapshot>& snapshots, std::string& error,
                     const std::vector<std::string>& inputs = {}) {
  std::string font;
  if (!read_font_file(default_vga_font, font, error)) return false;
  std::vector<NamedScreen> screens;
  for (const VirtualSnapshot& snapshot : snapshots) {
    screens.push_back({snapshot.name, snapshot.screen});
  }
  return write_snapshot_file(path, html_page(title, screens, font), error, inputs);
}

bool write_png_folder(const HeadlessOptions& options, const std::vector<VirtualSnapshot>& snapshots,
                      std::string& error) {
  if (!make_snapshot_folder(options.output, error)) return false;
  for (const VirtualSnapshot& snapshot : snapshots) {
    const std::string path = options.output + "/" + snapshot.name + ".png";
    // The first image that fails ends the export; those written before it stay.
    if (!write_png_file(path, snapshot, options.font_width, error)) return false;
  }
  return true;
}

// The folder a page or a cast goes into is made, as the folder of images is.
bool make_output_folder(const std::string& output, std::string& error) {
  // "out/talk.html" makes "out"; "talk.html" has no folder to make, and for "/talk.html" it is the
  // root, which is there already.
  const std::size_t slash = output.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  return make_snapshot_folder(output.substr(0, slash), error);
}

bool write_html_export(const HeadlessOptions& options,
                       const std::vector<VirtualSnapshot>& snapshots, std::string& error) {
  return make_output_folder(options.output, error) &&
         write_html_file(options.output, "KORVEL", snapshots, error, show_files(options));
}

bool write_cast_file(const HeadlessOptions& options, const std::vector<VirtualSnapshot>&,
                     std::string& error) {
  CastHeader header;
  header.term = "xterm-256color";
  header.title = "KORVEL";
  // A recorded run keeps the times it was recorded with; a walk gets the same standing time for
  // each slide, passed in microseconds: 3000 ms becomes 3000000.
  const std::vector<CastEvent> events = records_a_run(options)
                                            ? walk_recorded_events()
                                            : walk_events_standing(options.stand_ms * 1000);
  return make_output_folder(options.output, error) &&
         write_snapshot_file(options.output, cast_text(header, events), error, show_files(options));
}

}  // namespace

// A new kind needs a row here and a writer: the option's help and its accepted names are built
// from this table too. The two flags are records_terminal and draws_images, in that order.
const ExportKind export_kinds[] = {
    {"png", "a folder of images", false, true, write_png_folder},
    {"html", "one page", false, false, write_html_export},
    {"cast", "an asciicast recording", true, false, write_cast_file},
};
// Counted here because the header declares the array without a size, so std::size cannot be used
// on it elsewhere.
const std::size_t export_kind_count = std::size(export_kinds);

// No row has an empty name, so a run without --export gets null, which the callers take as no
// export.
const ExportKind* find_export_kind(const std::string& name) {
  for (const ExportKind& kind : export_kinds) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

namespace {

// The export is a recording of what the terminal is sent (a cast).
bool records_terminal(const HeadlessOptions& options) {
  const ExportKind* kind = find_export_kind(options.export_kind);
  return kind != nullptr && kind->records_terminal;
}

}  // namespace

// The error has to be empty on entry, since the answer is whether it still is at the end. Checks
// do not stop at the first conflict, and a later one overwrites the message: --output with --stand
// but no --export reports --stand.
bool check_export_options(const HeadlessOptions& options, std::string& error) {
  const bool exporting = !options.export_kind.empty();
  if (exporting && options.output.empty()) error = "--export needs --output PATH";
  if (!exporting && !options.output.empty()) error = "--output goes with --export";
  if (exporting && !options.script.empty() && !records_terminal(options))
    error = "--export " + options.export_kind +
            " walks the show by itself: no --script (a cast records a script's run)";
  if (options.has_stand && (!records_terminal(options) || records_a_run(options)))
    error = "--stand goes with --export cast, when it walks the show (no --script, no --limit)";
  if (options.all_pages && !exporting) error = "--pages goes with --export";
  const ExportKind* kind = find_export_kind(options.export_kind);
  // Width 9 is accepted when either the export draws images or the snapshots include png; 8, the
  // default, passes everywhere.
  if (options.font_width == 9 && !(kind != nullptr && kind->draws_images) &&
      !wants(options.snapshot_formats, "png")) {
    error = "--font-width 9 is for png images";
  }
  return error.empty();
}

bool records_a_run(const HeadlessOptions& options) {
  return records_terminal(options) && (!options.script.empty() || options.has_limit);
}

void prepare_export(const HeadlessOptions& options) {
  if (options.export_kind.empty()) return;
  // Returns before walk_show, because the script or the limit drives this run. The walk below is
  // recorded as well when the export is a cast.
  if (records_a_run(options)) return walk_record_terminal();
  walk_show(options.all_pages ? WalkPages::all : WalkPages::first);
  if (records_terminal(options)) walk_record_terminal();
}

bool prepare_snapshots(const HeadlessOptions& options, std::string& error) {
  if (options.snapshots.empty()) return true;
  if (!make_snapshot_folder(options.snapshots, error)) return false;
  const std::string& kinds = options.snapshot_formats;
  // An export is made from the kept snapshots after the run, as images are.
  const bool keep = wants(kinds, "png") || wants(kinds, "html") || !options.export_kind.empty();
  // Only cells and txt are written while the run goes on; png and html wait for
  // write_snapshot_images, which needs the kept snapshots.
  write_snapshots_to(options.snapshots, SnapshotKinds{wants(kinds, "cells"), wants(kinds, "txt")},
                     keep);
  return true;
}

bool write_snapshot_images(const HeadlessOptions& options,
                           const std::vector<VirtualSnapshot>& snapshots, std::string& error) {
  if (options.snapshots.empty()) return true;
  const std::string& kinds = options.snapshot_formats;
  for (const VirtualSnapshot& snapshot : snapshots) {
    const std::string base = options.snapshots + "/" + snapshot.name;
    if (wants(kinds, "png") && !write_png_file(base + ".png", snapshot, options.font_width, error))
      return false;
    // Each page holds this one screen under its own name, while the html export puts all of them
    // on one page.
    if (wants(kinds, "html") && !write_html_file(base + ".html", snapshot.name, {snapshot}, error))
      return false;
  }
  return true;
}

bool write_export(const HeadlessOptions& options, const std::vector<VirtualSnapshot>& snapshots,
                  std::string& error) {
  // Without a kind there is nothing to write, and that counts as success.
  const ExportKind* kind = find_export_kind(options.export_kind);
  return kind == nullptr || kind->write(options, snapshots, error);
}

}  // namespace korvel
