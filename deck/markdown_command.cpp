// korvel-deck markdown TALK.md -o FOLDER [--theme NAME] [--line-numbers] [--links-in-notes]
#include <cstdio>
#include <iterator>
#include <string>

#include "deck/arguments.h"
#include "deck/art_commands.h"
#include "deck/file_io.h"
#include "deck/markdown_play.h"
#include "deck/slide_check.h"
#include "markdown/convert.h"
#include "text/shown_safely.h"

namespace korvel::deck {
namespace {

// The second value says whether an argument follows: -o and --theme take one, the others are
// flags. --themes and --cache choose another mode of the command, and --followed is looked at in
// cache mode.
constexpr OptionRule markdown_options[] = {
    {"-o", true},        {"--theme", true},  {"--line-numbers", false}, {"--links-in-notes", false},
    {"--themes", false}, {"--cache", false}, {"--followed", false}};

constexpr const char* markdown_usage =
    "Usage: korvel-deck markdown TALK.md -o FOLDER [--theme NAME] [--line-numbers]\n"
    "                            [--links-in-notes]\n"
    "       korvel-deck markdown --themes\n"
    "       korvel-deck markdown --cache [--followed] TALK.md\n"
    "Converts a markdown deck (CommonMark with tables; a YAML front matter) into slides:\n"
    "NN<NAME>.DEB, .DET and .NOTES in FOLDER, numbered from 01 in the deck's order. Slides\n"
    "end at <!-- end_slide -->; else at a line of ---; else at each heading of the deck's\n"
    "top level. The front matter's title, sub_title, author and date make a title slide.\n"
    "  -o FOLDER         where the slides go (made when missing; the slides an earlier\n"
    "                    conversion wrote there are replaced)\n"
    "  --theme NAME      the deck's theme (default blue); --themes lists them\n"
    "  --line-numbers    numbers the lines of every code block\n"
    "  --links-in-notes  a link's address goes to the slide's notes, not after its text\n"
    "  --cache           what korvel and korvel-headless run for TALK.md: converts it\n"
    "                    into their cache folder (kept while the source and what it\n"
    "                    was made from are unchanged) and writes, each ended by a NUL,\n"
    "                    M and each warning, then F and the folder or E and why not\n"
    "  --followed        with --cache: the one folder kept for the file (korvel --watch)\n"
    "In the deck, <!-- korvel: theme NAME --> and <!-- korvel: background FILE --> (an art\n"
    "file korvel-deck import reads, in the deck's folder) change one slide. Warnings name the\n"
    "line and what was left out or written differently; the slides written are then checked\n"
    "as korvel-deck check checks them.\n"
    "Exit status: 0 written, 1 the source has errors or a file cannot be read or written, 2 a\n"
    "usage error.\n";

int fail(const std::string& text, int status) { return command_error("markdown", text, status); }

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a style is added. The return after it covers a value outside the enumeration.
const char* style_name(markdown::BreakStyle style) {
  switch (style) {
    case markdown::BreakStyle::end_slide:
      return "at <!-- end_slide -->";
    case markdown::BreakStyle::thematic_break:
      return "at the lines of ---";
    case markdown::BreakStyle::headings:
      return "at its top-level headings";
    case markdown::BreakStyle::single:
      return "nowhere (one slide)";
  }
  return "";
}

int list_themes() {
  for (int i = 0; i < markdown::theme_count; ++i)
    std::printf("%-8s %s\n", markdown::themes[i].name, markdown::themes[i].summary);
  return 0;
}

}  // namespace

int markdown_command(int argc, char** argv) {
  Arguments arguments;
  std::string error;
  if (int status = 0; !read_command_line("markdown", argc, argv, markdown_options, markdown_usage,
                                         arguments, status))
    return status;
  // The modes are tested before the words are counted, so --themes needs neither a source nor a
  // folder.
  if (option_value(arguments, "--themes") != nullptr) return list_themes();
  if (option_value(arguments, "--cache") != nullptr) {
    if (arguments.words.size() != 1)
      return fail("give one TALK.md with --cache (korvel-deck markdown --help)", 2);
    // The path and the --followed flag are what this mode hands on. The reply and the exit status
    // come from markdown_cache_reply, and the code below is not run.
    return markdown_cache_reply(arguments.words[0],
                                option_value(arguments, "--followed") != nullptr);
  }
  const std::string* folder = option_value(arguments, "-o");
  // An empty folder name is refused because paths are built as folder + "/" + name, which would
  // then start at the root.
  if (arguments.words.size() != 1 || folder == nullptr || folder->empty())
    return fail("give TALK.md and -o FOLDER (korvel-deck markdown --help)", 2);
  markdown::ConvertOptions options;
  if (const std::string* name = option_value(arguments, "--theme")) {
    // A null theme means the name is not known; the message then lists the ones there are. Without
    // --theme, the default in ConvertOptions stays.
    options.theme = markdown::find_theme(*name);
    if (options.theme == nullptr) {
      std::string names;
      for (int i = 0; i < markdown::theme_count; ++i)
        names += std::string(i ? ", " : "") + markdown::themes[i].name;
      return fail("--theme " + shown_safely(*name) + ": there is no such theme (" + names + ")", 2);
    }
  }
  options.layout.line_numbers = option_value(arguments, "--line-numbers") != nullptr;
  options.layout.links_in_notes = option_value(arguments, "--links-in-notes") != nullptr;
  const std::string& in = arguments.words[0];
  std::string source;
  if (!read_whole_file(in, source, error)) return fail(shown_safely(in) + ": " + error, 1);
  std::size_t slash = in.rfind('/');
  // The slash is kept, so a deck at the root gives "/" and not an empty string. "talks/TALK.md"
  // gives "talks/", and a bare "TALK.md" gives ".".
  options.source_folder = slash == std::string::npos ? "." : in.substr(0, slash + 1);
  markdown::Conversion conversion;
  bool ok = markdown::convert_markdown(source, options, conversion);
  // Done before the warnings are printed, so any that this step adds to the conversion are shown
  // with the rest. It is skipped after a failed conversion, which writes no slides.
  if (ok) fill_pictures(conversion);
  // Warnings are printed even when the conversion failed, ahead of the errors, so one run shows
  // both.
  for (const markdown::Warning& w : conversion.warnings)
    std::fprintf(stderr, "%s\n", markdown::format_warning(shown_safely(in), w, false).c_str());
  for (const markdown::Warning& e : conversion.errors)
    std::fprintf(stderr, "%s\n", markdown::format_warning(shown_safely(in), e, true).c_str());
  // The exit stands before write_markdown_slides, so a source with errors leaves the slides of an
  // earlier conversion in place.
  if (!ok) return fail(shown_safely(in) + ": the source has errors; nothing was written", 1);
  if (!write_markdown_slides(*folder, {in}, conversion, error)) return fail(shown_safely(error), 1);
  std::printf("wrote %d slide%s to %s (the deck is cut %s)\n", conversion.slides,
              conversion.slides == 1 ? "" : "s", shown_safely(*folder).c_str(),
              style_name(conversion.style));
  // What korvel-deck check would say of them.
  bool errors = false;
  // Checked from the files on disk, after the write. Each slide is entered once, through its .DEB
  // name; the other files of the conversion are passed over here.
  for (const markdown::OutputFile& file : conversion.files) {
    if (!file.name.ends_with(".DEB")) continue;
    for (const Finding& finding : check_slide(*folder + "/" + file.name)) {
      std::fprintf(stderr, "%s\n", format_finding(finding).c_str());
      // The loop goes on after an error, so the findings of later slides are printed too. Warnings
      // leave the exit status at 0. An error makes it 1, though the slides stay written.
      errors = errors || finding.severity == Severity::error;
    }
  }
  return errors ? 1 : 0;
}

}  // namespace korvel::deck
