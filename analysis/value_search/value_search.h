#pragma once

// 查找数值: where in the bytes of the data text a value the user knows is
// stored, read every way the window knows (BYTE to QWORD signed and
// unsigned, FLOAT, DOUBLE, and on request scaled integers and packed BCD), at
// every byte, in every byte order of 高低位反转.
//
// Every way of reading comes down to one test: the word of `width` bytes,
// rearranged by one byte order, lies in a range of unsigned numbers (floats
// too: the patterns of the singles or doubles in a decimal interval are
// contiguous). The query is those ranges; the search tests them at every
// byte.

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/all_readings.h"
#include "analysis/dump_bytes.h"
#include "convert/value_text.h"

namespace analysis {

enum class ValueFamily : std::uint8_t { kInteger, kFloat, kScaled, kBcd };

// A reading that is the same signed and unsigned (the top bit clear) is one
// reading, kEither; the others are read one way only.
enum class ValueSign : std::uint8_t { kEither, kUnsigned, kSigned };

// One way of reading bytes as a number.
struct Interpretation {
  ValueFamily family = ValueFamily::kInteger;
  std::uint8_t width = 1;  // bytes
  ValueSign sign = ValueSign::kEither;
  std::uint8_t scale = 0;  // scaled integers: the integer times 10^-scale

  auto operator<=>(const Interpretation&) const = default;
};

// The families that the user switches on; integers and floats are always tried.
struct ValueFamilies {
  bool scaled = false;
  bool bcd = false;
};

// Byte orders as masks: bit k stands for the radioRev item k.
using OrderMask = std::uint8_t;
inline constexpr OrderMask kAllOrders = 0b1111;

// The distinct rearrangements of a value of `width` bytes by the window's own
// rule (ByteGroupOrder), each as the mask of the orders that give it, in the
// order of their first item: two for WORD, four for DWORD and QWORD, one (all
// orders) for one and three bytes.
std::vector<OrderMask> OrderClasses(int width);

// What the query matches for one interpretation and one order class: the
// word read in that order, as an unsigned number, from `low` to `high`.
struct WordRange {
  Interpretation interpretation;
  OrderMask orders = kAllOrders;
  std::uint64_t low = 0;
  std::uint64_t high = 0;

  bool operator==(const WordRange&) const = default;
};

struct ValueQuery {
  std::vector<WordRange> ranges;
};

// The ranges of a value text. Integers (and BCD) match the value itself, or
// with a range every integer from one end to the other; floats and scaled
// integers match readings that round to the value at the decimal places it
// was typed with (half away from zero: 23.5 finds 23.45 <= x < 23.55, -23.5
// finds -23.55 < x <= -23.45), or with a range readings from what rounds to
// its low end to what rounds to its high end (从 23.4 到 23.6 finds
// 23.35 <= x < 23.65, so 从 v 到 v finds what v finds). inf, -inf and nan
// find those floats. Throws ConversionError when no reading of any type
// could match.
ValueQuery BuildValueQuery(const convert::ValueText& value, ValueFamilies families);

// `width` bytes from byte `first`, read as the interpretation says in each of
// `orders` (orders that give the same word are one hit).
struct ValueHit {
  std::size_t first = 0;
  Interpretation interpretation;
  OrderMask orders = 0;
  std::uint64_t bytes = 0;  // as they stand in the data, the first the most significant

  auto operator<=>(const ValueHit&) const = default;
};

// At most this many hits are kept of each group and listed in all.
inline constexpr std::size_t kListedHits = 10000;

// The hits of one interpretation in one order class (a hit of several orders
// counts in each of their classes), the first kListedHits of them kept.
struct HitGroup {
  Interpretation interpretation;
  OrderMask orders = 0;
  std::uint64_t count = 0;
  std::vector<ValueHit> first;
};

struct ValueSearchResult {
  std::vector<HitGroup> groups;  // one per interpretation and order class of the query
  std::vector<ValueHit> listed;  // the first kListedHits hits of all, by position
  std::uint64_t total = 0;       // every hit, counted once
  bool cancelled = false;
};

// Every hit the result keeps (the groups' first hits, which hold the listed
// ones), once each, by position: the hits whose places a view needs.
std::vector<ValueHit> KeptHits(const ValueSearchResult& result);

// A kept hit and the characters of the data text it stands on.
struct PlacedHit {
  ValueHit hit;
  ByteSpan span;
};

struct PlacedGroup {
  Interpretation interpretation;
  OrderMask orders = 0;
  std::uint64_t count = 0;
  std::vector<PlacedHit> first;
};

struct PlacedHits {
  std::vector<PlacedHit> listed;    // the result's listed hits
  std::vector<PlacedGroup> groups;  // the result's groups that have hits
};

// The result's hits with their places in the text the dump was read from,
// each found from the checkpoint before it.
PlacedHits PlaceHits(std::u16string_view text, const DumpBytes& dump,
                     const ValueSearchResult& result);

// Told how many of the bytes have been searched, and of how many.
using SearchProgress = std::function<void(std::size_t done, std::size_t total)>;

// Tests every byte; looks at `cancel` between blocks of bytes and stops,
// marked cancelled, once it is set.
ValueSearchResult SearchValues(std::span<const std::uint8_t> bytes, const ValueQuery& query,
                               const std::atomic<bool>& cancel, const SearchProgress& progress);

// How the results read: "WORD 有符号", "FLOAT", "DWORD ×0.01", "BCD".
std::u16string InterpretationName(const Interpretation& interpretation);
// "ABCD", "BADC、DCBA、CDAB"
std::u16string OrderNames(OrderMask orders);
// The radioRev items of the orders, one per line.
std::u16string OrderItems(OrderMask orders);
// The bytes as they stand, "41 BC 00 00".
std::u16string HitHex(const ValueHit& hit);
// The reading as 全部读数 shows it; scaled integers with as many decimals as
// the scale, BCD as its decimal digits.
std::u16string HitReading(const ValueHit& hit, char16_t decimalSeparator);

// The options that choosing a BYTE, WORD, DWORD or FLOAT hit stands for (the
// window's order when it is one of the hit's); none for the others, which the
// window cannot read itself.
std::optional<ReadingChoice> ChoiceForHit(const ValueHit& hit, int radioRev);

}  // namespace analysis
