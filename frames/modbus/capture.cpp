#include "frames/modbus/capture.h"

#include <algorithm>
#include <array>
#include <memory>

#include "convert/integer_text.h"
#include "frames/checksum/frame_checks.h"

namespace frames::modbus {
namespace {

using checksum::Crc16Modbus;

constexpr std::size_t kProgressBytes = std::size_t{1} << 16;
// The shortest RTU frame: unit, function, CRC.
constexpr std::size_t kShortestRtu = 4;
// What recognition looks at: enough frames to tell, little time.
constexpr std::size_t kRecognitionBytes = std::size_t{1} << 16;

// Pairs each response with its request as the frames arrive: RTU and ASCII
// by unit and function (a response answers the last request of its unit and
// function not yet answered), TCP by transaction. It also tells a request
// from a response where the bytes cannot: a frame that both forms fit is the
// response while a request of its kind waits for one.
class Pairer {
 public:
  explicit Pairer(Framing framing) : framing_(framing) {}

  Role Decide(const Entry& frame, bool request, bool response) const {
    if (request && response) {
      return Waiting(frame) != kNoPair ? Role::kResponse : Role::kRequest;
    }
    if (response) {
      return frame.function >= 0x80 ? Role::kException : Role::kResponse;
    }
    return request ? Role::kRequest : Role::kUnknown;
  }

  // The request that a response of this frame's kind would answer.
  std::uint32_t Waiting(const Entry& frame) const {
    const std::size_t key = Key(frame);
    const Page* page = pages_[key / kPageSize].get();
    return page == nullptr ? kNoPair : (*page)[key % kPageSize];
  }

  // TCP pairs by transaction alone; the function must still agree.
  bool Agrees(const std::vector<Entry>& entries, const Entry& frame) const {
    const std::uint32_t request = Waiting(frame);
    return request == kNoPair ||
           entries[request].function == static_cast<std::uint8_t>(frame.function & 0x7F);
  }

  // Pairs the last entry.
  void Add(std::vector<Entry>& entries) {
    const auto index = static_cast<std::uint32_t>(entries.size() - 1);
    Entry& frame = entries.back();
    if (frame.role == Role::kRequest) {
      // A broadcast (unit 0 on a serial line) gets no answer.
      if (framing_ == Framing::kTcp || frame.unit != 0) {
        Slot(Key(frame)) = index;
      }
      return;
    }
    if (frame.role != Role::kResponse && frame.role != Role::kException) {
      return;
    }
    const std::uint32_t request = Waiting(frame);
    if (request == kNoPair) {
      return;
    }
    frame.pair = request;
    entries[request].pair = index;
    Slot(Key(frame)) = kNoPair;
  }

 private:
  // The open requests by key (RTU: unit and function, 15 bits; TCP: the
  // transaction, 16 bits), in pages made as their keys are first used: a
  // short capture costs a page or two, not a table of every key.
  static constexpr std::size_t kPageSize = 256;
  using Page = std::array<std::uint32_t, kPageSize>;

  std::uint32_t& Slot(std::size_t key) {
    std::unique_ptr<Page>& page = pages_[key / kPageSize];
    if (page == nullptr) {
      page = std::make_unique<Page>();
      page->fill(kNoPair);
    }
    return (*page)[key % kPageSize];
  }

  std::size_t Key(const Entry& frame) const {
    if (framing_ == Framing::kTcp) {
      return frame.transaction;
    }
    return static_cast<std::size_t>(frame.unit) << 7 | (frame.function & 0x7F);
  }

  Framing framing_;
  std::array<std::unique_ptr<Page>, (std::size_t{1} << 16) / kPageSize> pages_;
};

// What splitting writes: entries in order, adjacent skipped bytes merged.
class Entries {
 public:
  Entries(Framing framing, std::vector<Entry>& out) : pairer_(framing), out_(out) {}

  void AddFrame(Entry frame, bool request, bool response) {
    frame.role = pairer_.Decide(frame, request, response);
    out_.push_back(frame);
    pairer_.Add(out_);
  }

  void AddTcpFrame(Entry frame, bool request, bool response) {
    frame.role = pairer_.Decide(frame, request, response);
    out_.push_back(frame);
    // A response whose function differs from its transaction's request
    // answers something else: it stays unpaired.
    if (frame.role == Role::kRequest || pairer_.Agrees(out_, frame)) {
      pairer_.Add(out_);
    }
  }

  // Whether a request waits that a frame of this kind would answer.
  bool ResponseExpected(const Entry& frame) const { return pairer_.Waiting(frame) != kNoPair; }

  void AddSkipped(std::size_t first, std::size_t end) {
    if (end <= first) {
      return;
    }
    if (!out_.empty() && out_.back().kind == EntryKind::kSkipped &&
        out_.back().first + out_.back().length == first) {
      out_.back().length += static_cast<std::uint32_t>(end - first);
      return;
    }
    Entry skipped;
    skipped.first = first;
    skipped.length = static_cast<std::uint32_t>(end - first);
    skipped.kind = EntryKind::kSkipped;
    out_.push_back(skipped);
  }

  void AddCutOff(std::size_t first, std::size_t end, std::uint8_t unit, std::uint8_t function) {
    Entry cut;
    cut.first = first;
    cut.length = static_cast<std::uint32_t>(end - first);
    cut.kind = EntryKind::kCutOff;
    cut.unit = unit;
    cut.function = function;
    out_.push_back(cut);
  }

 private:
  Pairer pairer_;
  std::vector<Entry>& out_;
};

// Calls back every kProgressBytes and answers whether to stop.
class Pacer {
 public:
  Pacer(std::size_t total, const std::atomic<bool>& cancel, const SplitProgress& progress)
      : total_(total), cancel_(cancel), progress_(progress) {}

  bool Stop(std::size_t at) {
    if (at < next_) {
      return false;
    }
    next_ = at + kProgressBytes;
    if (progress_) {
      progress_(at, total_);
    }
    return cancel_.load(std::memory_order_relaxed);
  }

 private:
  std::size_t total_;
  std::size_t next_ = 0;
  const std::atomic<bool>& cancel_;
  const SplitProgress& progress_;
};

// A length that a rule gives an RTU frame starting at some byte, and which
// forms have it.
struct Candidate {
  std::size_t length = 0;
  bool request = false;
  bool response = false;
};

class RtuSplitter {
 public:
  RtuSplitter(ByteView bytes, std::span<const std::size_t> lineStarts, Entries& entries)
      : bytes_(bytes), lineStarts_(lineStarts), entries_(entries) {}

  bool Run(Pacer& pacer) {
    const std::size_t size = bytes_.size();
    std::size_t at = 0;
    while (at < size) {
      if (pacer.Stop(at)) {
        return false;
      }
      std::array<Candidate, 2> found{};
      const int count = ValidAt(at, found);
      if (count > 0) {
        const Candidate chosen = count == 1 ? found[0] : Choose(at, found);
        AddFrame(at, chosen, true);
        at += chosen.length;
        continue;
      }
      if (const std::optional<Candidate> wrong = WrongCheckAt(at)) {
        AddFrame(at, *wrong, false);
        at += wrong->length;
        continue;
      }
      std::size_t next = at + 1;
      while (next < size && !StartsFrame(next)) {
        ++next;
        if ((next & (kProgressBytes - 1)) == 0 && pacer.Stop(next)) {
          return false;
        }
      }
      Unexplained(at, next);
      at = next;
    }
    return true;
  }

  // The frames with a valid CRC that can start at `at`, one per length.
  int ValidAt(std::size_t at, std::array<Candidate, 2>& found) const {
    const std::size_t size = bytes_.size();
    if (size - at < kShortestRtu) {
      return 0;
    }
    const ByteView pdu = bytes_.subspan(at + 1);
    int count = 0;
    const auto offer = [&](const PduLength& rule, bool request) {
      const std::size_t length = ValidLength(at, rule);
      if (length == 0) {
        return;
      }
      for (int index = 0; index < count; ++index) {
        if (found[static_cast<std::size_t>(index)].length == length) {
          (request ? found[static_cast<std::size_t>(index)].request
                   : found[static_cast<std::size_t>(index)].response) = true;
          return;
        }
      }
      found[static_cast<std::size_t>(count++)] = {length, request, !request};
    };
    const std::uint8_t function = bytes_[at + 1];
    if (function < 0x80) {
      offer(RequestLength(pdu), true);
    }
    offer(ResponseLength(pdu), false);
    return count;
  }

  bool StartsFrame(std::size_t at) const {
    std::array<Candidate, 2> found{};
    return ValidAt(at, found) > 0;
  }

 private:
  // The length of the frame at `at` that the rule gives, if its CRC holds; 0 if none.
  std::size_t ValidLength(std::size_t at, const PduLength& rule) const {
    const std::size_t room = bytes_.size() - at;
    switch (rule.kind) {
      case LengthKind::kKnown: {
        const std::size_t length = 1 + rule.length + 2;
        return length <= room && CrcHolds(at, length) ? length : 0;
      }
      case LengthKind::kAnyEven: {
        // One pass of the CRC's register over the bytes, looked at after
        // each even length, instead of a CRC per length: any bytes hold
        // diagnostics' function code every 256 bytes or so.
        const checksum::CrcTable& crc = checksum::Crc16ModbusTable();
        std::size_t length = 1 + rule.length + 2;
        if (length > room) {
          return 0;
        }
        std::uint64_t state = crc.Update(crc.Start(), bytes_.subspan(at, length));
        while (crc.Finish(state) != 0) {
          if (length + 2 > room || length + 2 > 1 + kMaxPdu + 2) {
            return 0;
          }
          state = crc.Update(state, bytes_.subspan(at + length, 2));
          length += 2;
        }
        return length;
      }
      case LengthKind::kNeedsMore:
      case LengthKind::kNone:
        break;
    }
    return 0;
  }

  // The CRC over a whole frame, its own CRC included, is zero.
  bool CrcHolds(std::size_t at, std::size_t length) const {
    return Crc16Modbus(bytes_.subspan(at, length)) == 0;
  }

  bool EndsWell(std::size_t end) const { return end == bytes_.size() || StartsFrame(end); }

  // Two forms with a valid CRC: the one that the next frame follows, else
  // the one that pairing expects.
  Candidate Choose(std::size_t at, const std::array<Candidate, 2>& found) const {
    const bool first = EndsWell(at + found[0].length);
    const bool second = EndsWell(at + found[1].length);
    if (first != second) {
      return first ? found[0] : found[1];
    }
    Entry probe;
    probe.unit = bytes_[at];
    probe.function = bytes_[at + 1];
    const bool response = entries_.ResponseExpected(probe);
    return (response ? found[1].response : found[1].request) ? found[1] : found[0];
  }

  // A frame of a known function whose CRC is wrong: its length by the rules
  // brings the capture to its end or to a frame whose CRC holds.
  std::optional<Candidate> WrongCheckAt(std::size_t at) const {
    const std::size_t size = bytes_.size();
    if (size - at < kShortestRtu) {
      return std::nullopt;
    }
    const std::uint8_t function = bytes_[at + 1];
    if (!KnownFunction(static_cast<std::uint8_t>(function & 0x7F))) {
      return std::nullopt;
    }
    const ByteView pdu = bytes_.subspan(at + 1);
    const PduLength rules[2] = {function < 0x80 ? RequestLength(pdu) : PduLength{},
                                ResponseLength(pdu)};
    for (int form = 0; form < 2; ++form) {
      if (rules[form].kind != LengthKind::kKnown) {
        continue;
      }
      const std::size_t length = 1 + rules[form].length + 2;
      if (length <= size - at && EndsWell(at + length)) {
        const bool request = form == 0;
        const bool response =
            form == 1 || (rules[1].kind == LengthKind::kKnown && 1 + rules[1].length + 2 == length);
        return Candidate{length, request, response};
      }
    }
    return std::nullopt;
  }

  void AddFrame(std::size_t at, const Candidate& candidate, bool valid) {
    Entry frame;
    frame.first = at;
    frame.length = static_cast<std::uint32_t>(candidate.length);
    frame.unit = bytes_[at];
    frame.function = bytes_[at + 1];
    const std::size_t end = at + candidate.length;
    frame.carried = static_cast<std::uint16_t>(bytes_[end - 2] | bytes_[end - 1] << 8);
    frame.computed = valid ? frame.carried : Crc16Modbus(bytes_.subspan(at, candidate.length - 2));
    frame.check = frame.carried == frame.computed ? Check::kValid : Check::kWrong;
    entries_.AddFrame(frame, candidate.request, candidate.response);
  }

  // Bytes from `first` to `end` that no rule explains: whole lines of them
  // are frames as written, the rest is skipped; at the end of the capture,
  // a frame that the rules say goes on past it is cut off.
  void Unexplained(std::size_t first, std::size_t end) {
    std::size_t at = first;
    auto line = std::lower_bound(lineStarts_.begin(), lineStarts_.end(), first);
    for (; line != lineStarts_.end() && *line < end; ++line) {
      const std::size_t lineEnd = line + 1 != lineStarts_.end() ? *(line + 1) : bytes_.size();
      if (lineEnd > end || lineEnd - *line < kShortestRtu || ShortForItsFunction(*line, lineEnd)) {
        continue;
      }
      entries_.AddSkipped(at, *line);
      AddLineFrame(*line, lineEnd);
      at = lineEnd;
    }
    const std::size_t cut = end == bytes_.size() ? CutOffStart(at) : end;
    entries_.AddSkipped(at, cut);
    if (cut < end) {
      entries_.AddCutOff(cut, end, bytes_[cut], bytes_[cut + 1]);
    }
  }

  // A line of a known function that every form of it needs more bytes for:
  // not a frame as written, but a piece of one.
  bool ShortForItsFunction(std::size_t first, std::size_t end) const {
    const std::uint8_t function = bytes_[first + 1];
    if (!KnownFunction(static_cast<std::uint8_t>(function & 0x7F))) {
      return false;
    }
    const ByteView pdu = bytes_.subspan(first + 1, end - first - 1);
    for (const PduLength& rule :
         {function < 0x80 ? RequestLength(pdu) : PduLength{}, ResponseLength(pdu)}) {
      if (rule.kind != LengthKind::kNone && rule.kind != LengthKind::kNeedsMore &&
          1 + rule.length + 2 <= end - first) {
        return false;
      }
    }
    return true;
  }

  // The first byte from which a known function's frame needs more bytes
  // than the capture has; the end if there is none.
  std::size_t CutOffStart(std::size_t first) const {
    const std::size_t size = bytes_.size();
    for (std::size_t at = first; at + 2 <= size; ++at) {
      const std::uint8_t function = bytes_[at + 1];
      if (!KnownFunction(static_cast<std::uint8_t>(function & 0x7F))) {
        continue;
      }
      const ByteView pdu = bytes_.subspan(at + 1);
      for (const PduLength& rule :
           {function < 0x80 ? RequestLength(pdu) : PduLength{}, ResponseLength(pdu)}) {
        const bool beyond =
            (rule.kind == LengthKind::kKnown || rule.kind == LengthKind::kNeedsMore ||
             rule.kind == LengthKind::kAnyEven) &&
            1 + rule.length + (rule.kind == LengthKind::kNeedsMore ? 0 : 2) > size - at;
        if (beyond) {
          return at;
        }
      }
    }
    return size;
  }

  // A whole line taken as one frame: its last two bytes are its CRC.
  void AddLineFrame(std::size_t first, std::size_t end) {
    const std::size_t length = end - first;
    const ByteView pdu = bytes_.subspan(first + 1, length - 3);
    Entry frame;
    frame.first = first;
    frame.length = static_cast<std::uint32_t>(length);
    frame.unit = bytes_[first];
    frame.function = bytes_[first + 1];
    frame.carried = static_cast<std::uint16_t>(bytes_[end - 2] | bytes_[end - 1] << 8);
    frame.computed = Crc16Modbus(bytes_.subspan(first, length - 2));
    frame.check = frame.carried == frame.computed ? Check::kValid : Check::kWrong;
    const bool request = frame.function < 0x80 && Fits(RequestLength(pdu), pdu.size());
    const bool response = Fits(ResponseLength(pdu), pdu.size());
    entries_.AddFrame(frame, request, response);
  }

  ByteView bytes_;
  std::span<const std::size_t> lineStarts_;
  Entries& entries_;
};

// ':' then hex characters (address, PDU, LRC) then CR LF, each frame
// delimited by its own characters; anything between frames is skipped.
class AsciiSplitter {
 public:
  AsciiSplitter(ByteView bytes, Entries& entries) : bytes_(bytes), entries_(entries) {}

  bool Run(Pacer& pacer) {
    const std::size_t size = bytes_.size();
    std::size_t at = 0;
    while (at < size) {
      if (pacer.Stop(at)) {
        return false;
      }
      const auto colon = std::find(bytes_.begin() + static_cast<std::ptrdiff_t>(at), bytes_.end(),
                                   std::uint8_t{':'});
      const auto start = static_cast<std::size_t>(colon - bytes_.begin());
      entries_.AddSkipped(at, start);
      if (start == size) {
        break;
      }
      std::size_t end = start + 1;
      while (end < size && convert::IsHexDigit(bytes_[end])) {
        ++end;
      }
      const std::size_t digits = end - start - 1;
      if (end == size) {
        entries_.AddCutOff(start, size, digits >= 2 ? Pair(start + 1) : 0,
                           digits >= 4 ? Pair(start + 3) : 0);
        break;
      }
      const bool ended = end + 1 < size && bytes_[end] == '\r' && bytes_[end + 1] == '\n';
      if (ended && digits % 2 == 0 && digits >= 6 && digits <= 2 * (1 + kMaxPdu + 1)) {
        AddFrame(start, end + 2);
        at = end + 2;
      } else {
        entries_.AddSkipped(start, end);
        at = end;
      }
    }
    return true;
  }

 private:
  std::uint8_t Pair(std::size_t at) const {
    return static_cast<std::uint8_t>(convert::HexDigitValue(bytes_[at]) << 4 |
                                     convert::HexDigitValue(bytes_[at + 1]));
  }

  void AddFrame(std::size_t first, std::size_t end) {
    std::array<std::uint8_t, 1 + kMaxPdu + 1> decoded{};
    const std::size_t count = (end - first - 3) / 2;
    for (std::size_t index = 0; index < count; ++index) {
      decoded[index] = Pair(first + 1 + 2 * index);
    }
    const ByteView adu(decoded.data(), count - 1);
    const ByteView pdu = adu.subspan(1);
    Entry frame;
    frame.first = first;
    frame.length = static_cast<std::uint32_t>(end - first);
    frame.unit = decoded[0];
    frame.function = decoded[1];
    frame.carried = decoded[count - 1];
    frame.computed = checksum::ModbusLrc(adu);
    frame.check = frame.carried == frame.computed ? Check::kValid : Check::kWrong;
    const bool request = frame.function < 0x80 && Fits(RequestLength(pdu), pdu.size());
    const bool response = Fits(ResponseLength(pdu), pdu.size());
    entries_.AddFrame(frame, request, response);
  }

  ByteView bytes_;
  Entries& entries_;
};

// The MBAP header: transaction, protocol 0, the length of what follows
// (unit and PDU), unit. Without a check, a frame is one whose PDU fits its
// function's rules, or whose end the capture's end or another header follows.
class TcpSplitter {
 public:
  TcpSplitter(ByteView bytes, Entries& entries) : bytes_(bytes), entries_(entries) {}

  bool Run(Pacer& pacer) {
    const std::size_t size = bytes_.size();
    std::size_t at = 0;
    while (at < size) {
      if (pacer.Stop(at)) {
        return false;
      }
      if (Confirmed(at)) {
        AddFrame(at);
        at += Length(at);
        continue;
      }
      std::size_t next = at + 1;
      while (next < size && !Confirmed(next)) {
        ++next;
        if ((next & (kProgressBytes - 1)) == 0 && pacer.Stop(next)) {
          return false;
        }
      }
      std::size_t cut = next;
      if (next == size) {
        cut = at;
        while (cut < size && !(Plausible(cut) && Length(cut) > size - cut)) {
          ++cut;
        }
      }
      entries_.AddSkipped(at, cut);
      if (cut < next) {
        entries_.AddCutOff(cut, size, bytes_[cut + 6], bytes_[cut + 7]);
      }
      at = next;
    }
    return true;
  }

 private:
  static constexpr std::size_t kHeader = 6;

  // A header with protocol 0 and a length from unit and function to the
  // longest PDU; the frame may run past the end.
  bool Plausible(std::size_t at) const {
    if (bytes_.size() - at < kHeader + 2) {
      return false;
    }
    const std::size_t length = static_cast<std::size_t>(bytes_[at + 4] << 8 | bytes_[at + 5]);
    return bytes_[at + 2] == 0 && bytes_[at + 3] == 0 && length >= 2 && length <= 1 + kMaxPdu;
  }

  std::size_t Length(std::size_t at) const {
    return kHeader + static_cast<std::size_t>(bytes_[at + 4] << 8 | bytes_[at + 5]);
  }

  struct Forms {
    bool request = false;
    bool response = false;
  };

  Forms FormsAt(std::size_t at) const {
    const ByteView pdu = bytes_.subspan(at + kHeader + 1, Length(at) - kHeader - 1);
    return {pdu[0] < 0x80 && Fits(RequestLength(pdu), pdu.size()),
            Fits(ResponseLength(pdu), pdu.size())};
  }

  bool Confirmed(std::size_t at) const {
    if (!Plausible(at) || Length(at) > bytes_.size() - at) {
      return false;
    }
    const Forms forms = FormsAt(at);
    const std::size_t end = at + Length(at);
    return forms.request || forms.response || end == bytes_.size() ||
           (Plausible(end) && Length(end) <= bytes_.size() - end);
  }

  void AddFrame(std::size_t at) {
    const Forms forms = FormsAt(at);
    Entry frame;
    frame.first = at;
    frame.length = static_cast<std::uint32_t>(Length(at));
    frame.transaction = static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
    frame.unit = bytes_[at + kHeader];
    frame.function = bytes_[at + kHeader + 1];
    const bool known = KnownFunction(static_cast<std::uint8_t>(frame.function & 0x7F));
    frame.check =
        known && !forms.request && !forms.response ? Check::kLengthMismatch : Check::kNone;
    entries_.AddTcpFrame(frame, forms.request, forms.response);
  }

  ByteView bytes_;
  Entries& entries_;
};

// How much of the bytes frames with a holding check explain.
std::size_t ExplainedBytes(const Capture& capture) {
  std::size_t bytes = 0;
  for (const Entry& entry : capture.entries) {
    const bool holds = entry.check == Check::kValid ||
                       (entry.check == Check::kNone && entry.role != Role::kUnknown);
    if (entry.IsFrame() && holds) {
      bytes += entry.length;
    }
  }
  return bytes;
}

Capture SplitAs(Framing framing, ByteView bytes, std::span<const std::size_t> lineStarts,
                const std::atomic<bool>& cancel, const SplitProgress& progress) {
  Capture capture;
  capture.framing = framing;
  Entries entries(framing, capture.entries);
  Pacer pacer(bytes.size(), cancel, progress);
  bool done = false;
  switch (framing) {
    case Framing::kRtu:
      done = RtuSplitter(bytes, lineStarts, entries).Run(pacer);
      break;
    case Framing::kTcp:
      done = TcpSplitter(bytes, entries).Run(pacer);
      break;
    case Framing::kAscii:
      done = AsciiSplitter(bytes, entries).Run(pacer);
      break;
  }
  capture.cancelled = !done;
  if (done && progress) {
    progress(bytes.size(), bytes.size());
  }
  return capture;
}

}  // namespace

namespace {

// None when cancelled.
std::optional<Framing> Recognise(ByteView bytes, const std::atomic<bool>& cancel) {
  for (const ByteView sample : {bytes.first(std::min(bytes.size(), kRecognitionBytes)), bytes}) {
    Framing best = Framing::kRtu;
    std::size_t most = 0;
    for (const Framing framing : {Framing::kRtu, Framing::kTcp, Framing::kAscii}) {
      const Capture capture = SplitAs(framing, sample, {}, cancel, {});
      if (capture.cancelled) {
        return std::nullopt;
      }
      const std::size_t explained = ExplainedBytes(capture);
      if (explained > most) {
        best = framing;
        most = explained;
      }
    }
    if (most > 0 || sample.size() == bytes.size()) {
      return best;
    }
  }
  return Framing::kRtu;
}

}  // namespace

Framing RecogniseFraming(ByteView bytes) {
  const std::atomic<bool> never{false};
  return *Recognise(bytes, never);
}

Capture SplitCapture(ByteView bytes, const SplitOptions& options, const std::atomic<bool>& cancel,
                     const SplitProgress& progress) {
  // Recognition may split all of a capture whose first bytes hold no frame:
  // it stops on the same flag.
  const std::optional<Framing> framing =
      options.framing ? options.framing : Recognise(bytes, cancel);
  if (!framing) {
    Capture cancelled;
    cancelled.recognised = true;
    cancelled.cancelled = true;
    return cancelled;
  }
  Capture capture = SplitAs(*framing, bytes, options.lineStarts, cancel, progress);
  capture.recognised = !options.framing.has_value();
  return capture;
}

}  // namespace frames::modbus
