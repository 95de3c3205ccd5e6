// Decks written in the styles of the other terminal presenters, converted
// and played: the slides the source tool makes (and a title slide when the
// front matter has a title), every word in the text files or the notes, a
// clean check, and a show that reaches every slide.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/kit/headless_run.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

struct DeckCase {
  const char* file;
  int slides;  // the source tool's, plus one for a title slide
};

const DeckCase deck_cases[] = {
    {"presenterm_intro.md", 3 + 1}, {"presenterm_layout.md", 4 + 1}, {"presenterm_code.md", 3},
    {"patat_basic.md", 4 + 1},      {"patat_headings.md", 3 + 1},    {"slides_basic.md", 4},
    {"slides_code.md", 3},          {"lookatme_basic.md", 3 + 1},    {"lookatme_tables.md", 3 + 1},
    {"marp_basic.md", 4},           {"marp_images.md", 3},           {"korvel_themes.md", 5 + 1},
};

std::string deck_path(const std::string& name) { return std::string(KORVEL_DECKS) + "/" + name; }

// The words (runs of ASCII letters and digits) of a text.
std::set<std::string> words_of(const std::string& text) {
  std::set<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
      word += c;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

// Comments that are commands, not words for anyone.
bool is_command(const std::string& body) {
  static const char* commands[] = {
      "end_slide",      "pause",     "column_layout",   "column:",           "reset_layout",
      "jump_to_middle", "font_size", "alignment",       "incremental_lists", "skip_slide",
      "korvel:",        "_class",    "backgroundColor", "new_line"};
  for (const char* c : commands) {
    if (body.rfind(c, 0) == 0) return true;
  }
  return false;
}

// What the source says, split into the words the slides must show and the
// words the notes must hold. The front matter's keys, the commands and the
// markup's own words (a fence's language) are left out; a skipped slide's
// words are too.
void source_words(const std::string& source, std::set<std::string>& text,
                  std::set<std::string>& notes) {
  std::string body = source;
  if (body.rfind("---\n", 0) == 0) {
    std::size_t end = body.find("\n---\n", 3);
    std::string front = body.substr(4, end - 4);
    body = body.substr(end + 5);
    for (const char* key : {"title:", "sub_title:", "author:", "date:"}) {
      std::size_t at = front.find(std::string("\n") + key);
      if (front.rfind(key, 0) == 0)
        at = 0;
      else if (at != std::string::npos)
        ++at;
      if (at == std::string::npos) continue;
      std::string line = front.substr(at + std::string(key).size(),
                                      front.find('\n', at) - at - std::string(key).size());
      // A field shows only on a title slide, and one needs a title.
      if (front.find("title:") != std::string::npos)
        for (const std::string& w : words_of(line)) text.insert(w);
    }
  }
  std::size_t skip = body.find("<!-- skip_slide -->");
  if (skip != std::string::npos) {
    std::size_t end = body.find("<!-- end_slide -->", skip);
    body.erase(skip, end - skip);
  }
  for (std::size_t at; (at = body.find("<!--")) != std::string::npos;) {
    std::size_t end = body.find("-->", at);
    std::string comment = body.substr(at + 4, end - at - 4);
    while (!comment.empty() && std::isspace(static_cast<unsigned char>(comment.front())))
      comment.erase(comment.begin());
    if (!is_command(comment)) {
      if (comment.rfind("speaker_note:", 0) == 0) comment = comment.substr(13);
      for (const std::string& w : words_of(comment)) notes.insert(w);
    }
    body.erase(at, end + 3 - at);
  }
  std::string kept;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(start, end - start);
    if (line.rfind("```", 0) == 0) line = "";  // the fence and its language
    kept += line + "\n";
    start = end + 1;
  }
  for (const std::string& w : words_of(kept)) text.insert(w);
  // Marks of the markup, not words of the text.
  for (const char* mark : {"x", "bg", "right", "jpg", "png", "sunset", "team"}) text.erase(mark);
}

// The text files' characters without their escapes.
std::string shown_text(const std::string& det) {
  std::string out;
  for (std::size_t k = det.find('\n') + 1; k < det.size(); ++k) {
    if (det[k] == '\x1B') {
      while (k < det.size() && det[k] != 'm') ++k;
      continue;
    }
    out += det[k];
  }
  return out;
}

class Decks : public ::testing::TestWithParam<DeckCase> {};

TEST_P(Decks, ConvertWithEveryWordAndPlayEverySlide) {
  const DeckCase& c = GetParam();
  TempDir dir;
  std::string source = read_file(deck_path(c.file));
  ASSERT_FALSE(source.empty());
  korvel::test::HeadlessRun run =
      korvel::test::run_deck(dir, {"markdown", deck_path(c.file), "-o", dir / "deck"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;

  int backgrounds = 0;
  std::string texts, notes;
  for (const auto& entry : fs::directory_iterator(dir / "deck")) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".DEB")) ++backgrounds;
    if (name.ends_with(".DET")) texts += shown_text(read_file(entry.path().string())) + "\n";
    if (name.ends_with(".NOTES")) notes += read_file(entry.path().string()) + "\n";
  }
  EXPECT_EQ(backgrounds, c.slides);

  std::set<std::string> want_text, want_notes;
  source_words(source, want_text, want_notes);
  ASSERT_GT(want_text.size(), 10u);
  std::set<std::string> have_text = words_of(texts), have_notes = words_of(notes);
  for (const std::string& w : want_text) EXPECT_TRUE(have_text.count(w)) << "text lacks " << w;
  for (const std::string& w : want_notes) EXPECT_TRUE(have_notes.count(w)) << "notes lack " << w;

  run = korvel::test::run_deck(dir, {"check", dir / "deck/*.DEB"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find(std::to_string(c.slides) + " slide"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0 errors, 0 warnings"), std::string::npos) << run.out;

  // The show, given the markdown file itself, stands on every slide.
  ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  run = korvel::test::run_headless(
      dir, {"--seed", "1", "--export", "png", "--output", dir / "shots", deck_path(c.file)}, 120);
  ASSERT_EQ(run.status, 0) << run.err;
  int shots = 0;
  for (const auto& entry : fs::directory_iterator(dir / "shots"))
    shots += entry.path().extension() == ".png";
  EXPECT_EQ(shots, c.slides);
}

INSTANTIATE_TEST_SUITE_P(Styles, Decks, ::testing::ValuesIn(deck_cases),
                         [](const ::testing::TestParamInfo<DeckCase>& param) {
                           std::string name = param.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace korvel::test
