#include "convert/byte_text.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace convert {
namespace {

constexpr std::u16string_view kUpper = u"0123456789ABCDEF";
constexpr std::u16string_view kLower = u"0123456789abcdef";
constexpr std::size_t kArrayLine = 16;

// Builds a text of known size piece by piece through a small buffer, so a
// dump of many megabytes is written once, without a zero fill before it.
class TextBuilder {
 public:
  explicit TextBuilder(std::size_t size) { text_.reserve(size); }

  // Pieces are a few characters: a loop, not a call of memcpy for each.
  void Add(std::u16string_view piece) {
    if (used_ + piece.size() > buffer_.size()) {
      Flush();
    }
    for (const char16_t c : piece) {
      buffer_[used_++] = c;
    }
  }
  void Add(char16_t c) { Add(std::u16string_view(&c, 1)); }
  void AddHex(std::uint8_t byte, std::u16string_view digits) {
    const char16_t pair[2] = {digits[byte >> 4], digits[byte & 0xF]};
    Add(std::u16string_view(pair, 2));
  }
  std::u16string Take() {
    Flush();
    return std::move(text_);
  }

 private:
  void Flush() {
    text_.append(buffer_.data(), used_);
    used_ = 0;
  }

  std::u16string text_;
  std::array<char16_t, 4096> buffer_;
  std::size_t used_ = 0;
};

// Calls each(index) for the indexes up to count, asking `stop` between
// blocks: a copy of 64 MiB ends soon after its 取消.
template <typename Each>
void EachIndex(std::size_t count, const StopAsked& stop, Each each) {
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  for (std::size_t start = 0; start < count; start += kBlock) {
    StopIfAsked(stop);
    const std::size_t end = std::min(count, start + kBlock);
    for (std::size_t index = start; index < end; ++index) {
      each(index);
    }
  }
}

}  // namespace

// The form of every file and paste that comes in, so it takes the shortest
// road: each byte's three characters go into a buffer by index, the space
// first, and the buffer into the text.
void AppendSpacedHex(std::u16string& text, ByteView bytes) {
  constexpr std::size_t kBytesAChunk = 1024;
  std::array<char16_t, 3 * kBytesAChunk> chunk;
  // The first space is left out when the text is empty.
  std::size_t skip = text.empty() ? 1 : 0;
  for (std::size_t start = 0; start < bytes.size(); start += kBytesAChunk) {
    const std::size_t count = std::min(kBytesAChunk, bytes.size() - start);
    for (std::size_t index = 0; index < count; ++index) {
      const std::uint8_t byte = bytes[start + index];
      chunk[3 * index] = u' ';
      chunk[3 * index + 1] = kUpper[byte >> 4];
      chunk[3 * index + 2] = kUpper[byte & 0xF];
    }
    text.append(chunk.data() + skip, 3 * count - skip);
    skip = 0;
  }
}

std::u16string SpacedHexText(ByteView bytes) {
  std::u16string text;
  text.reserve(bytes.size() * 3);
  AppendSpacedHex(text, bytes);
  return text;
}

std::u16string HexPairText(std::uint8_t byte) {
  return {kUpper[byte >> 4], kUpper[byte & 0xF]};
}

std::u16string CompactHexText(ByteView bytes) {
  return CompactHexText(bytes, {});
}

std::u16string CArrayText(ByteView bytes) {
  return CArrayText(bytes, {});
}

std::u16string PythonBytesText(ByteView bytes) {
  return PythonBytesText(bytes, {});
}

std::u16string Base64Text(ByteView bytes) {
  return Base64Text(bytes, {});
}

std::u16string CompactHexText(ByteView bytes, const StopAsked& stop) {
  TextBuilder text(bytes.size() * 2);
  EachIndex(bytes.size(), stop, [&](std::size_t index) { text.AddHex(bytes[index], kUpper); });
  return text.Take();
}

std::u16string CArrayText(ByteView bytes, const StopAsked& stop) {
  const bool oneLine = bytes.size() <= kArrayLine;
  TextBuilder text(bytes.size() * 6 + bytes.size() / kArrayLine * 5 + 4);
  text.Add(oneLine ? u"{" : u"{\n    ");
  EachIndex(bytes.size(), stop, [&](std::size_t index) {
    if (index > 0) {
      text.Add(index % kArrayLine == 0 ? u",\n    " : u", ");
    }
    text.Add(u"0x");
    text.AddHex(bytes[index], kUpper);
  });
  text.Add(oneLine ? u"}" : u"\n}");
  return text.Take();
}

std::u16string PythonBytesText(ByteView bytes, const StopAsked& stop) {
  TextBuilder text(bytes.size() * 4 + 3);
  text.Add(u"b'");
  EachIndex(bytes.size(), stop, [&](std::size_t index) {
    text.Add(u"\\x");
    text.AddHex(bytes[index], kLower);
  });
  text.Add(u'\'');
  return text.Take();
}

std::u16string Base64Text(ByteView bytes, const StopAsked& stop) {
  constexpr std::u16string_view kSymbols =
      u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  TextBuilder text((bytes.size() + 2) / 3 * 4);
  const std::size_t groups = bytes.size() / 3;
  EachIndex(groups, stop, [&](std::size_t group) {
    const std::size_t index = group * 3;
    const std::uint32_t word = static_cast<std::uint32_t>(bytes[index]) << 16 |
                               static_cast<std::uint32_t>(bytes[index + 1]) << 8 | bytes[index + 2];
    const char16_t quad[4] = {kSymbols[word >> 18], kSymbols[word >> 12 & 0x3F],
                              kSymbols[word >> 6 & 0x3F], kSymbols[word & 0x3F]};
    text.Add(std::u16string_view(quad, 4));
  });
  const std::size_t index = groups * 3;
  const std::size_t rest = bytes.size() - index;
  if (rest > 0) {
    std::uint32_t group = static_cast<std::uint32_t>(bytes[index]) << 16;
    if (rest == 2) {
      group |= static_cast<std::uint32_t>(bytes[index + 1]) << 8;
    }
    const char16_t quad[4] = {kSymbols[group >> 18], kSymbols[group >> 12 & 0x3F],
                              rest == 2 ? kSymbols[group >> 6 & 0x3F] : u'=', u'='};
    text.Add(std::u16string_view(quad, 4));
  }
  return text.Take();
}

}  // namespace convert
