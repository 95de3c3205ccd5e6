/*
 * Takes a SAUCE record off the end of a file and builds one to append. split_sauce works backwards
 * from the end, through the record, the comment block and the end-of-file byte, while sauce_bytes
 * writes the same parts in file order. The offsets in read_record and sauce_bytes have to agree,
 * or a written record would not read back the same.
 */
#include "art/sauce.h"

#include <algorithm>

namespace korvel::art {
namespace {

constexpr std::string_view record_id = "SAUCE00";
constexpr std::string_view comment_id = "COMNT";

std::uint16_t u16_at(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

std::uint32_t u32_at(std::string_view bytes, std::size_t at) {
  return u16_at(bytes, at) | static_cast<std::uint32_t>(u16_at(bytes, at + 2)) << 16;
}

// Writers pad with blanks or end with a NUL and leave whatever follows.
std::string text_field(std::string_view bytes, std::size_t at, std::size_t size) {
  std::string_view field = bytes.substr(at, size);
  // Without a NUL, find returns npos and substr keeps the whole field. Cutting here before
  // trimming blanks also removes blanks that stand in front of the NUL.
  field = field.substr(0, field.find('\0'));
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return std::string(field);
}

void put_u16(std::string& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8);
}

void put_text(std::string& out, std::size_t at, std::size_t size, std::string_view text) {
  // Longer text is cut to the field, and shorter text leaves the remaining bytes as they were, so
  // the caller chooses the padding by filling the field first.
  std::copy_n(text.begin(), std::min(size, text.size()), out.begin() + static_cast<long>(at));
}

Sauce read_record(std::string_view record) {
  Sauce sauce;
  sauce.present = true;
  sauce.title = text_field(record, 7, 35);
  sauce.author = text_field(record, 42, 20);
  sauce.group = text_field(record, 62, 20);
  sauce.date = text_field(record, 82, 8);
  sauce.file_size = u32_at(record, 90);
  sauce.data_type = static_cast<std::uint8_t>(record[94]);
  sauce.file_type = static_cast<std::uint8_t>(record[95]);
  for (int i = 0; i < 4; ++i) sauce.tinfo[i] = u16_at(record, 96 + 2 * i);
  sauce.flags = static_cast<std::uint8_t>(record[105]);
  sauce.font = text_field(record, 106, 22);
  return sauce;
}

}  // namespace

// The returned body is a view into the given bytes, which must outlive it. The record's fields and
// comments are copies.
SaucedFile split_sauce(std::string_view bytes) {
  // The size is tested first, as the subtraction would wrap around for a file shorter than a
  // record.
  if (bytes.size() < sauce_size || !bytes.substr(bytes.size() - sauce_size).starts_with(record_id))
    return {bytes, Sauce{}};
  SaucedFile file{bytes.substr(0, bytes.size() - sauce_size),
                  read_record(bytes.substr(bytes.size() - sauce_size))};
  // Byte 104 of the record counts the comment lines. Two lines make a block of 5 + 2 * 64 = 133
  // bytes.
  std::size_t lines = static_cast<std::uint8_t>(bytes[bytes.size() - sauce_size + 104]);
  std::size_t block = comment_id.size() + lines * comment_line_size;
  // The block is taken off only if it fits and starts with its identifier. Otherwise those bytes
  // stay in the body and the comments stay empty.
  if (lines > 0 && file.body.size() >= block &&
      file.body.substr(file.body.size() - block).starts_with(comment_id)) {
    std::string_view text = file.body.substr(file.body.size() - block + comment_id.size());
    for (std::size_t i = 0; i < lines; ++i)
      file.sauce.comments.push_back(text_field(text, i * comment_line_size, comment_line_size));
    file.body.remove_suffix(block);
  }
  // At most one end-of-file byte goes, and only from a file that has a record.
  if (!file.body.empty() && file.body.back() == '\x1A') file.body.remove_suffix(1);
  return file;
}

std::string sauce_bytes(const Sauce& sauce) {
  std::string out = "\x1A";
  // The count has to fit the single byte at 104.
  std::size_t lines = std::min<std::size_t>(sauce.comments.size(), 255);
  if (lines > 0) {
    out += comment_id;
    for (std::size_t i = 0; i < lines; ++i) {
      std::string line(comment_line_size, ' ');
      put_text(line, 0, comment_line_size, sauce.comments[i]);
      out += line;
    }
  }
  // Starting from NULs ends a short font name properly, while the title, author, group and date
  // are blanked first and so padded with spaces.
  std::string record(sauce_size, '\0');
  put_text(record, 0, 7, record_id);
  put_text(record, 7, 35, std::string(35, ' '));
  put_text(record, 7, 35, sauce.title);
  put_text(record, 42, 20, std::string(20, ' '));
  put_text(record, 42, 20, sauce.author);
  put_text(record, 62, 20, std::string(20, ' '));
  put_text(record, 62, 20, sauce.group);
  put_text(record, 82, 8, std::string(8, ' '));
  put_text(record, 82, 8, sauce.date);
  // The low half goes first, matching u32_at. The size is written as the caller set it and is not
  // measured here.
  put_u16(record, 90, static_cast<std::uint16_t>(sauce.file_size & 0xFFFF));
  put_u16(record, 92, static_cast<std::uint16_t>(sauce.file_size >> 16));
  record[94] = static_cast<char>(sauce.data_type);
  record[95] = static_cast<char>(sauce.file_type);
  for (int i = 0; i < 4; ++i) put_u16(record, 96 + 2 * i, sauce.tinfo[i]);
  record[104] = static_cast<char>(lines);
  record[105] = static_cast<char>(sauce.flags);
  put_text(record, 106, 22, sauce.font);
  return out + record;
}

}  // namespace korvel::art
