/*
 * Strips a frame down to its unit and PDU, then reads from those bytes the row's fields, the
 * registers or coils carried, and the text of the data column. ContentOf takes off what the
 * framing adds, leaving the unit at offset 0 and the function at offset 1, so the offsets used by
 * the readers are the same for RTU, TCP and ASCII; RangeOf maps them back to places in the
 * capture. ValuesOf builds on ContentOf and FieldsOf, and reads the paired request too when a
 * response needs its addresses. DataText goes by role, then by function. Nothing is kept between
 * calls, and a field that a short frame lacks comes out empty instead of being read past the end.
 */
#include "frames/modbus/frame_content.h"

#include <algorithm>

#include "convert/byte_text.h"
#include "convert/integer_text.h"
#include "frames/modbus/names.h"

namespace frames::modbus {
namespace {

// Transaction, protocol and length, two bytes each. The unit that follows them belongs to the MBAP
// header too, but is left out here so that it becomes byte 0 of the content, as in the other
// framings.
constexpr std::size_t kTcpHeader = 6;
// The data column shows this many values at most, then "…".
constexpr std::size_t kShownValues = 32;

// The bytes of a content, read where they exist.
class Reader {
 public:
  // Holds only a view. For an ASCII frame that view points into the content object itself, so the
  // content must outlive its Reader.
  explicit Reader(const FrameContent& content) : bytes_(content.Unit()) {}

  // The bounds test behind Byte and Word: a value that is only partly there counts as missing, so
  // a word at the last byte gives none.
  bool Has(std::size_t at, std::size_t count = 1) const { return at + count <= bytes_.size(); }
  std::size_t Size() const { return bytes_.size(); }
  std::optional<std::uint8_t> Byte(std::size_t at) const {
    return Has(at) ? std::optional<std::uint8_t>(bytes_[at]) : std::nullopt;
  }
  std::optional<std::uint16_t> Word(std::size_t at) const {
    return Has(at, 2) ? std::optional<std::uint16_t>(
                            static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]))
                      : std::nullopt;
  }
  // Unlike Byte and Word, clamps instead of failing: the result may be shorter than `count`, or
  // empty. Callers pass Size() as `count` to mean "all the rest", and may pass counts taken from
  // the frame unchecked.
  ByteView From(std::size_t at, std::size_t count) const {
    if (at >= bytes_.size()) {
      return {};
    }
    return bytes_.subspan(at, std::min(count, bytes_.size() - at));
  }

 private:
  ByteView bytes_;
};

using convert::HexPairText;

// "000B": a word's four digits.
std::u16string HexWord(std::uint16_t word) {
  return convert::IntegerToHexText(word, 4);
}

using convert::UnsignedToDecimalText;

// "000B 000C", words high byte first.
std::u16string SpacedWords(ByteView bytes) {
  std::u16string text;
  // Comparing index + 1 rather than size - 1 keeps the unsigned arithmetic from wrapping when
  // there are no bytes.
  for (std::size_t index = 0; index + 1 < bytes.size(); index += 2) {
    if (index / 2 == kShownValues) {
      return text + u" …";
    }
    if (index != 0) {
      text += u' ';
    }
    text += HexPairText(bytes[index]);
    text += HexPairText(bytes[index + 1]);
  }
  // A last byte without a partner is shown apart, not dropped: 00 0B 00 gives "000B" and then a
  // note with 00. Past 32 words the early return above leaves this note out.
  if (bytes.size() % 2 != 0) {
    text += text.empty() ? u"" : u" ";
    text += u"（多余字节 ";
    text += HexPairText(bytes.back());
    text += u'）';
  }
  return text;
}

// Coils as 1 and 0, the lowest address first, `count` of them.
std::u16string Bits(ByteView bytes, std::size_t count) {
  std::u16string text;
  for (std::size_t bit = 0; bit < count && bit / 8 < bytes.size(); ++bit) {
    // The limit is 32 groups of eight, one group per byte, so 256 coils are shown before the mark.
    if (bit == 8 * kShownValues) {
      return text + u" …";
    }
    if (bit != 0 && bit % 8 == 0) {
      text += u' ';
    }
    // The lowest bit of a byte is its first coil: 0xCD comes out as 10110011.
    text += (bytes[bit / 8] >> (bit % 8) & 1) != 0 ? u'1' : u'0';
  }
  return text;
}

// Stands in for codes that the name tables do not know; an empty name is how they say so.
std::u16string Named(std::u16string_view name, std::u16string_view fallback) {
  return name.empty() ? std::u16string(fallback) : std::u16string(name);
}

// A single coil is written as a whole word, of which only two values have a meaning; any other is
// shown as invalid with its digits, not rounded to ON or OFF.
std::u16string CoilValue(std::uint16_t value) {
  if (value == 0xFF00) {
    return u"ON";
  }
  if (value == 0x0000) {
    return u"OFF";
  }
  return u"无效值 0x" + HexWord(value);
}

std::u16string RegisterValue(std::uint16_t value) {
  return u"0x" + HexWord(value) + u" = " + UnsignedToDecimalText(value);
}

// The sub-function is the word at 2 and its data runs from 4 to the end of the content, as no byte
// count precedes it.
std::u16string DiagnosticText(const Reader& read) {
  const std::optional<std::uint16_t> sub = read.Word(2);
  if (!sub) {
    return {};
  }
  std::u16string text =
      Named(DiagnosticName(*sub), u"保留的子功能") + u"（子功能 0x" + HexWord(*sub) + u"）";
  const ByteView data = read.From(4, read.Size());
  if (!data.empty()) {
    text += u"，数据 " + SpacedBytesText(data);
  }
  return text;
}

// Content offsets: read code 3; in a request the first object wanted is at 4; in a response
// conformity 4, more follows 5, next object 6, number of objects 7, and the objects from 8.
std::u16string DeviceIdentificationText(const Reader& read, Role role) {
  const std::optional<std::uint8_t> code = read.Byte(3);
  if (!code) {
    return {};
  }
  std::u16string text =
      Named(DeviceReadCodeName(*code), u"未知读取码") + u"（" + HexPairText(*code) + u"）";
  if (role == Role::kRequest) {
    if (const auto object = read.Byte(4)) {
      text += u"，从对象 ";
      text += HexPairText(*object);
      text += u" 起";
    }
    return text;
  }
  const auto conformity = read.Byte(4);
  const auto more = read.Byte(5);
  const auto next = read.Byte(6);
  const auto count = read.Byte(7);
  // With the response's header incomplete, only the read code is shown, since the objects can't be
  // counted.
  if (!conformity || !more || !next || !count) {
    return text;
  }
  text += u"，一致性 ";
  text += HexPairText(*conformity);
  std::size_t at = 8;
  // The count comes from the frame, so the loop also ends where an object's id or length is
  // missing. An object at 8 with a length of 3 has its value at 10 to 12, and the next one starts
  // at 13. A value that is cut short shows the characters there are.
  for (std::size_t object = 0; object < *count; ++object) {
    const auto id = read.Byte(at);
    const auto length = read.Byte(at + 1);
    if (!id || !length) {
      break;
    }
    text += object == 0 ? u"：" : u"；";
    // Without a name the fallback is only a prefix; the id is added below so that unnamed objects
    // can be told apart.
    text += Named(DeviceObjectName(*id), u"对象 ");
    if (DeviceObjectName(*id).empty()) {
      text += HexPairText(*id);
    }
    text += u'=';
    for (const std::uint8_t character : read.From(at + 2, *length)) {
      // The objects are ASCII strings; other bytes show as their code.
      if (character >= 0x20 && character < 0x7F) {
        text += static_cast<char16_t>(character);
      } else {
        text += u"\\x";
        text += HexPairText(character);
      }
    }
    at += 2 + *length;
  }
  if (*more == 0xFF) {
    text += u"；后续还有，下一个对象 ";
    text += HexPairText(*next);
  }
  return text;
}

// Read file record (14) request: sub-requests of reference type, file,
// record and length; response: each sub-response's record data.
std::u16string FileRecordText(const Reader& read, std::uint8_t function, Role role) {
  std::u16string text;
  // The byte count at 2 sets where the sub-requests end, while Has in the loop stops at the bytes
  // really there; whichever comes first ends it.
  const std::size_t end = 3 + read.Byte(2).value_or(0);
  std::size_t at = 3;
  const auto separate = [&text] { text += text.empty() ? u"" : u"；"; };
  const bool reads = function == 0x14;
  while (at < end && read.Has(at)) {
    // Only the answer to a read has this shorter layout. The answer to a write repeats the
    // request, so it takes the path below.
    if (reads && role != Role::kRequest) {
      const std::size_t length = read.Byte(at).value_or(0);
      separate();
      // The length covers the reference type as well as the data: a length of 5 means 4 data
      // bytes, two registers, from at + 2, and the next entry 6 bytes on. A length of 0 gives no
      // data and still moves on by one, so the loop always ends.
      text += u"记录数据 " + SpacedWords(read.From(at + 2, length == 0 ? 0 : length - 1));
      at += 1 + length;
      continue;
    }
    const auto file = read.Word(at + 1);
    const auto record = read.Word(at + 3);
    const auto length = read.Word(at + 5);
    if (!file || !record || !length) {
      break;
    }
    separate();
    text += u"文件 " + UnsignedToDecimalText(*file) + u" 记录 " + UnsignedToDecimalText(*record) +
            u" 长度 " + UnsignedToDecimalText(*length);
    // Reference type, file, record and length take 7 bytes. In a write the registers follow
    // directly, two bytes each, and must be stepped over to reach the next sub-request.
    at += 7;
    if (!reads) {
      text += u"：" + SpacedWords(read.From(at, 2 * std::size_t{*length}));
      at += 2 * std::size_t{*length};
    }
  }
  return text;
}

std::u16string ExceptionText(std::uint8_t code) {
  std::u16string text = u"异常码 ";
  text += HexPairText(code);
  return text + u" " + Named(ExceptionName(code), u"未知异常码");
}

std::u16string RequestText(const Reader& read, std::uint8_t function) {
  switch (function) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x07:
    case 0x0B:
    case 0x0C:
    case 0x11:
    case 0x18:
      return {};  // the address and quantity columns hold all there is
    case 0x05:
      return read.Word(4) ? CoilValue(*read.Word(4)) : u"";
    case 0x06:
      return read.Word(4) ? RegisterValue(*read.Word(4)) : u"";
    case 0x08:
      return DiagnosticText(read);
    case 0x0F:
      // The quantity, not the bytes, decides how many digits are shown: 10 coils in two bytes give
      // 10 digits, and the 6 padding bits stay hidden.
      return Bits(read.From(7, read.Size()), read.Word(4).value_or(0));
    case 0x10:
      return SpacedWords(read.From(7, read.Byte(6).value_or(0)));
    case 0x14:
    case 0x15:
      return FileRecordText(read, function, Role::kRequest);
    case 0x16:
      if (read.Word(4) && read.Word(6)) {
        return u"与掩码 0x" + HexWord(*read.Word(4)) + u"，或掩码 0x" + HexWord(*read.Word(6));
      }
      return {};
    case 0x17:
      // Shows the values written; the ones read come back in the response.
      return u"写入 " + SpacedWords(read.From(11, read.Byte(10).value_or(0)));
    case 0x2B:
      return DeviceIdentificationText(read, Role::kRequest);
    default:
      return SpacedBytesText(read.From(2, read.Size()));
  }
}

std::u16string ResponseText(const Reader& read, std::uint8_t function) {
  // Taken before the switch for the functions whose byte count is at 2. For the others the byte
  // there means something else and the result goes unused; the clamping in From makes that
  // harmless.
  const ByteView counted = read.From(3, read.Byte(2).value_or(0));
  switch (function) {
    case 0x01:
    case 0x02:
      // A response does not say how many coils were asked for and the request is not at hand here,
      // so padding bits are shown too: two bytes give 16 digits even for 10 coils. ValuesOf trims
      // them when it has the request.
      return Bits(counted, 8 * counted.size());
    case 0x03:
    case 0x04:
    case 0x17:
      return SpacedWords(counted);
    case 0x05:
      return read.Word(4) ? CoilValue(*read.Word(4)) : u"";
    case 0x06:
      return read.Word(4) ? RegisterValue(*read.Word(4)) : u"";
    case 0x07:
      if (const auto status = read.Byte(2)) {
        std::u16string text = u"状态 ";
        text += HexPairText(*status);
        return text + u" = " + Bits(read.From(2, 1), 8);
      }
      return {};
    case 0x08:
      return DiagnosticText(read);
    case 0x0B:
      if (read.Word(2) && read.Word(4)) {
        return u"状态 0x" + HexWord(*read.Word(2)) + (*read.Word(2) == 0xFFFF ? u"（忙）" : u"") +
               u"，事件计数 " + UnsignedToDecimalText(*read.Word(4));
      }
      return {};
    case 0x0C:
      if (read.Word(3) && read.Word(5) && read.Word(7)) {
        std::u16string text = u"状态 0x" + HexWord(*read.Word(3)) + u"，事件计数 " +
                              UnsignedToDecimalText(*read.Word(5)) + u"，报文计数 " +
                              UnsignedToDecimalText(*read.Word(7));
        // The byte count also covers the status, event count and message count, 6 bytes in all: a
        // count of 8 leaves 2 events, starting at 9. The test keeps a smaller count from wrapping.
        const std::size_t events = counted.size() >= 6 ? counted.size() - 6 : 0;
        if (events > 0) {
          text += u"，事件 " + SpacedBytesText(read.From(9, events));
        }
        return text;
      }
      return {};
    case 0x11:
      if (!counted.empty()) {
        // The run indicator is the last byte the count covers.
        const std::uint8_t run = counted.back();
        return u"从站 ID " + SpacedBytesText(counted.first(counted.size() - 1)) + u"，运行状态 " +
               (run == 0xFF   ? u"ON"
                : run == 0x00 ? u"OFF"
                              : u"0x" + HexWord(run).substr(2));
      }
      return {};
    case 0x14:
    case 0x15:
      return FileRecordText(read, function, Role::kResponse);
    case 0x16:
      // The answer to a mask write repeats the request, so the same offsets hold.
      return RequestText(read, function);
    case 0x18:
      // Here the byte count is a word at 2, which moves the FIFO count to 4 and the values to 6;
      // `counted` does not apply.
      if (read.Word(4)) {
        return u"FIFO 计数 " + UnsignedToDecimalText(*read.Word(4)) + u"：" +
               SpacedWords(read.From(6, 2 * std::size_t{*read.Word(4)}));
      }
      return {};
    case 0x2B:
      return DeviceIdentificationText(read, Role::kResponse);
    default:
      return {};
  }
}

}  // namespace

// Exactly 32 bytes are shown without the mark; it appears from the 33rd on.
std::u16string SpacedBytesText(ByteView bytes) {
  std::u16string text;
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (index == kShownValues) {
      return text + u" …";
    }
    if (index != 0) {
      text += u' ';
    }
    text += HexPairText(bytes[index]);
  }
  return text;
}

// Each pair gives its high half first, and an odd last character is ignored. The size is capped to
// the array, so longer input is cut. `decoded_` is set even for no characters, so Unit() then
// gives an empty view of the array.
FrameContent FrameContent::Decoded(ByteView characters) {
  FrameContent content;
  content.decoded_.emplace();
  content.decodedSize_ = std::min(characters.size() / 2, content.decoded_->size());
  for (std::size_t index = 0; index < content.decodedSize_; ++index) {
    (*content.decoded_)[index] =
        static_cast<std::uint8_t>(convert::HexDigitValue(characters[2 * index]) << 4 |
                                  convert::HexDigitValue(characters[2 * index + 1]));
  }
  return content;
}

// The entry's range must lie within `capture`. Frames too short for their framing give empty
// content, and the cap of one unit plus the longest PDU holds for all three framings. In ASCII 5
// characters are not content: a frame of 17 leaves 12, which make 6 bytes.
FrameContent ContentOf(ByteView capture, Framing framing, const Entry& frame) {
  const ByteView bytes = capture.subspan(frame.first, frame.length);
  switch (framing) {
    case Framing::kRtu:
      return FrameContent(
          bytes.first(bytes.size() >= 2 ? std::min(bytes.size() - 2, 1 + kMaxPdu) : 0));
    case Framing::kTcp:
      return FrameContent(
          bytes.size() > kTcpHeader
              ? bytes.subspan(kTcpHeader, std::min(bytes.size() - kTcpHeader, 1 + kMaxPdu))
              : ByteView{});
    case Framing::kAscii:
      // ':' and the pairs before the LRC and CR LF.
      return FrameContent::Decoded(bytes.size() >= 5 ? bytes.subspan(1, bytes.size() - 5)
                                                     : ByteView{});
  }
  return {};
}

// The inverse of the stripping in ContentOf, so the two must change together. In ASCII, offset 2
// with a count of 2 gives the 4 characters from the frame's sixth on: one ':' and two pairs come
// before. The range is not checked against the frame's length.
CaptureRange RangeOf(Framing framing, const Entry& frame, std::size_t offset, std::size_t count) {
  switch (framing) {
    case Framing::kTcp:
      return {frame.first + kTcpHeader + offset, count};
    case Framing::kAscii:
      return {frame.first + 1 + 2 * offset, 2 * count};
    case Framing::kRtu:
      break;
  }
  return {frame.first + offset, count};
}

Fields FieldsOf(const FrameContent& content, Role role) {
  const Reader read(content);
  Fields fields;
  const std::optional<std::uint8_t> function = read.Byte(1);
  if (!function) {
    return fields;
  }
  // Must come before the switch: an exception has just its code after the function, whichever
  // function it answers.
  if (role == Role::kException) {
    fields.exceptionCode = read.Byte(2);
    return fields;
  }
  const bool request = role == Role::kRequest;
  // Widens the byte to the field's type; a missing byte stays missing and does not become 0.
  const auto count = [&read] { return std::optional<std::uint16_t>(read.Byte(2)); };
  switch (*function) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
      if (request) {
        fields.address = read.Word(2);
        fields.quantity = read.Word(4);
      } else {
        fields.byteCount = count();
      }
      break;
    case 0x05:
    case 0x06:
    case 0x16:
      fields.address = read.Word(2);
      break;
    case 0x08:
      fields.subFunction = read.Word(2);
      break;
    case 0x0C:
    case 0x11:
      if (!request) {
        fields.byteCount = count();
      }
      break;
    case 0x0F:
    case 0x10:
      fields.address = read.Word(2);
      fields.quantity = read.Word(4);
      if (request) {
        if (const auto bytes = read.Byte(6)) {
          fields.byteCount = *bytes;
        }
      }
      break;
    case 0x14:
    case 0x15:
      fields.byteCount = count();
      break;
    case 0x17:
      if (request) {
        fields.address = read.Word(2);
        fields.quantity = read.Word(4);
        fields.writeAddress = read.Word(6);
        fields.writeQuantity = read.Word(8);
        if (const auto bytes = read.Byte(10)) {
          fields.byteCount = *bytes;
        }
      } else {
        fields.byteCount = count();
      }
      break;
    case 0x18:
      if (request) {
        fields.address = read.Word(2);
      } else {
        // The byte count is a word here, and the quantity is the FIFO count, which ValuesOf relies
        // on for the number of registers.
        fields.byteCount = read.Word(2);
        fields.quantity = read.Word(4);
      }
      break;
    case 0x2B:
      if (const auto mei = read.Byte(2)) {
        fields.subFunction = *mei;
      }
      break;
    default:
      break;
  }
  return fields;
}

// `entry` must be a valid index into the capture's entries, and `bytes` the same bytes it was
// split from. Exceptions and unknown roles carry no values.
std::optional<ValueBlock> ValuesOf(ByteView bytes, const Capture& capture, std::size_t entry) {
  const Entry& frame = capture.entries[entry];
  if (!frame.IsFrame() || (frame.role != Role::kRequest && frame.role != Role::kResponse)) {
    return std::nullopt;
  }
  const FrameContent content = ContentOf(bytes, capture.framing, frame);
  const Reader read(content);
  const Fields fields = FieldsOf(content, frame.role);
  const bool request = frame.role == Role::kRequest;
  // A response takes its addresses (and for coils its quantity) from its request.
  std::optional<Fields> asked;
  // Only the fields are kept, as plain values, so the request's content may go at the end of the
  // statement.
  if (!request && frame.Paired()) {
    asked =
        FieldsOf(ContentOf(bytes, capture.framing, capture.entries[frame.pair]), Role::kRequest);
  }
  ValueBlock block;
  // An empty address leaves `start` unset and marks the source as kNoRequest; this covers both an
  // unpaired response and a request too short to hold its address.
  const auto fromRequest = [&](std::optional<std::uint16_t> address) {
    block.start = address;
    block.source = address ? AddressSource::kRequest : AddressSource::kNoRequest;
  };
  const auto registers = [&](std::size_t offset, std::size_t count) {
    block.form = ValueForm::kRegisters;
    block.offset = offset;
    // The count claimed is cut to what fits after the offset, so that readers of the block stay
    // within the content: 10 registers claimed with 7 bytes left give 3.
    const std::size_t room = read.Size() > offset ? (read.Size() - offset) / 2 : 0;
    block.count = static_cast<std::uint16_t>(std::min(count, room));
  };
  const auto bits = [&](std::size_t offset, std::size_t count) {
    block.form = ValueForm::kBits;
    block.offset = offset;
    const std::size_t room = read.Size() > offset ? 8 * (read.Size() - offset) : 0;
    block.count = static_cast<std::uint16_t>(std::min(count, room));
  };
  const std::uint8_t function = frame.function;
  const std::size_t byteCount = fields.byteCount.value_or(0);
  switch (function) {
    case 0x01:
    case 0x02:
      if (request) {
        return std::nullopt;
      }
      block.table = function == 0x01 ? Table::kCoils : Table::kDiscreteInputs;
      // The quantity asked for leaves out the padding bits: 10 coils arrive in two bytes, and
      // without the request all 16 bits are counted.
      bits(3, asked && asked->quantity ? *asked->quantity : 8 * byteCount);
      fromRequest(asked ? asked->address : std::nullopt);
      break;
    case 0x03:
    case 0x04:
      if (request) {
        return std::nullopt;
      }
      block.table = function == 0x03 ? Table::kHoldingRegisters : Table::kInputRegisters;
      registers(3, byteCount / 2);
      fromRequest(asked ? asked->address : std::nullopt);
      break;
    // Request and response have the same layout for single writes, so both give a block with the
    // address from the frame itself.
    case 0x05:
      block.table = Table::kCoils;
      block.form = ValueForm::kCoilWord;
      block.offset = 4;
      block.count = read.Has(4, 2) ? 1 : 0;
      block.start = fields.address;
      break;
    case 0x06:
      block.table = Table::kHoldingRegisters;
      registers(4, 1);
      block.start = fields.address;
      break;
    case 0x0F:
      // The answer to a multiple write carries only address and quantity, no values.
      if (!request) {
        return std::nullopt;
      }
      block.table = Table::kCoils;
      bits(7, fields.quantity.value_or(0));
      block.start = fields.address;
      break;
    case 0x10:
      if (!request) {
        return std::nullopt;
      }
      // The smaller of quantity and byte count wins where they disagree. The table stays at its
      // default, holding registers, as for 17 and 18 below.
      registers(7, std::min<std::size_t>(fields.quantity.value_or(0), byteCount / 2));
      block.start = fields.address;
      break;
    case 0x17:
      // A request carries the registers to write, placed at the write address; a response carries
      // those read, so its start is the read address of the request.
      registers(request ? 11 : 3, byteCount / 2);
      if (request) {
        block.start = fields.writeAddress;
      } else {
        fromRequest(asked ? asked->address : std::nullopt);
      }
      break;
    case 0x18:
      // The FIFO count comes before the values: an answer whose byte count
      // leaves no room for it carries none.
      if (request || !fields.quantity) {
        return std::nullopt;
      }
      registers(6, *fields.quantity);
      block.source = AddressSource::kFifo;
      break;
    default:
      return std::nullopt;
  }
  return block;
}

// The digits are indexed by the order of Table's values, so the two must match. Address 10 becomes
// 11, is padded to "0011" and gives "40011"; address 9999 becomes 10000 and gives "410000". Adding
// in 64 bits keeps the largest address from wrapping to 0.
std::u16string ReferenceNumber(Table table, std::uint32_t address) {
  static constexpr char16_t kTableDigits[] = u"0134";
  std::u16string number = UnsignedToDecimalText(std::uint64_t{address} + 1);
  const std::size_t width = address + 1 < 10000 ? 4 : 5;
  if (number.size() < width) {
    number.insert(0, width - number.size(), u'0');
  }
  return kTableDigits[static_cast<std::size_t>(table)] + number;
}

std::u16string DataText(const FrameContent& content, Role role) {
  const Reader read(content);
  const std::optional<std::uint8_t> function = read.Byte(1);
  if (!function) {
    return {};
  }
  switch (role) {
    case Role::kRequest:
      return RequestText(read, *function);
    case Role::kResponse:
      return ResponseText(read, *function);
    case Role::kException:
      return read.Byte(2) ? ExceptionText(*read.Byte(2)) : u"";
    case Role::kUnknown:
      break;
  }
  // Without a known role the layout can't be told, so the bytes after the function are shown as
  // they are.
  return SpacedBytesText(read.From(2, read.Size()));
}

}  // namespace frames::modbus
