// 查找数值 against the bit_cast reference: random bytes and a random value text.
// The value text is rejected exactly when the reference's reading rejects it;
// a value no type can hold finds nothing in the reference either; otherwise
// the hits, one per order, are the reference's, and orders that read the same
// word of an interpretation are one hit.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/value_search/value_search.h"
#include "convert/conversion_error.h"
#include "convert/value_text.h"
#include "fuzz/check.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/value_reference.h"

namespace {

// Fragments the value text is drawn from: digits, both decimal separators, signs, exponents,
// prefixes and words. Joined at random they often make a number or nearly one, as "1.5" and "E-4"
// make 1.5E-4.
constexpr std::u16string_view kValueTokens[] = {
    u"0",    u"1",  u"2",     u"3",   u"5",   u"7",   u"9",  u"12", u"255",
    u"23.5", u".",  u",",     u"e",   u"E",   u"-",   u"+",  u" ",  u"0x",
    u"$",    u"A",  u"f",     u"F",   u"inf", u"nan", u"从", u"到", u"E-4",
    u"e38",  u"-0", u"65535", u"1.5", u"128", u"x",   u"\t", u"00", u"0.05"};

// Writes each hit out as one reference hit per order in its mask, so that merged hits can be
// compared with a reference that lists the orders one by one.
std::vector<support::ReferenceHit> Expanded(const std::vector<analysis::ValueHit>& hits) {
  std::vector<support::ReferenceHit> expanded;
  for (const analysis::ValueHit& hit : hits) {
    const analysis::Interpretation& how = hit.interpretation;
    std::vector<std::uint8_t> bytes;
    for (int rank = 0; rank < how.width; ++rank) {
      // The byte at the lowest position sits highest in hit.bytes: with a width of 4, rank 0 is
      // shifted down by 24 bits and rank 3 by none.
      bytes.push_back(static_cast<std::uint8_t>(hit.bytes >> (8 * (how.width - 1 - rank))));
    }
    for (int order = 0; order < 4; ++order) {
      // Bit n of the mask stands for order n, so a mask of 5 yields orders 0 and 2.
      if ((hit.orders >> order & 1) == 0) {
        continue;
      }
      std::uint64_t word = 0;
      for (const std::uint8_t byte : support::Rearranged(bytes, order)) {
        // The first rearranged byte ends up most significant: 12 then 34 gives 0x1234.
        word = word << 8 | byte;
      }
      expanded.push_back({hit.first, static_cast<support::ReferenceFamily>(how.family), how.width,
                          static_cast<support::ReferenceSign>(how.sign), how.scale, order, word});
    }
  }
  // Sorting makes the comparison with the reference independent of the order in which the hits
  // were listed.
  std::sort(expanded.begin(), expanded.end());
  return expanded;
}

// No two hits of one byte and interpretation read the same word: orders that
// read it are one hit.
void CheckMerged(const std::vector<analysis::ValueHit>& hits, const std::string& detail) {
  std::vector<support::ReferenceHit> readings;
  for (const analysis::ValueHit& hit : hits) {
    // Any order of the hit would do; front() needs at least one bit set in its mask.
    support::ReferenceHit first = Expanded({hit}).front();
    // With the order cleared, two hits that read the same word of one interpretation compare equal
    // and become neighbours after the sort.
    first.order = 0;
    readings.push_back(first);
  }
  std::sort(readings.begin(), readings.end());
  fuzz::Check(std::adjacent_find(readings.begin(), readings.end()) == readings.end(),
              "one hit per reading of a word", detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const char16_t separator = input.Bool() ? u',' : u'.';
  const analysis::ValueFamilies families{input.Bool(), input.Bool()};
  const std::u16string text = input.Text(fuzz::Alphabet(kValueTokens), 12);
  std::vector<std::uint8_t> bytes(input.Below(65));
  for (std::uint8_t& byte : bytes) {
    byte = input.Byte();
  }
  const std::string detail = "value " + fuzz::Escape(text);

  // Read before the parser runs, because both outcomes below are checked against it.
  const auto reference = support::ReadValueText(text, separator);
  convert::ValueText value;
  try {
    value = convert::ParseValueText(text, separator);
  } catch (const convert::ConversionError& error) {
    fuzz::Check(!reference, "the reference reads what the box rejects", detail);
    fuzz::Check(!error.Message().empty(), "a rejection says why", detail);
    return 0;
  }
  fuzz::Check(reference.has_value(), "the box reads what the reference rejects", detail);
  // Worked out before the query is built, so that the handler below can check that a refused value
  // has no hits here either.
  const std::vector<support::ReferenceHit> expected =
      support::ReferenceValueHits(bytes, *reference, families.scaled, families.bcd);
  analysis::ValueQuery query;
  try {
    query = analysis::BuildValueQuery(value, families);
  } catch (const convert::ConversionError& error) {
    // A value that parsed may be refused for this one reason; a conversion error with another
    // message fails the check.
    fuzz::Check(error.Message().starts_with(u"没有哪种类型能表示 "), "only no type can fail",
                detail);
    fuzz::Check(expected.empty(), "a value no type can hold is found by the reference", detail);
    return 0;
  }
  // Never set, so the search is not cancelled.
  const std::atomic<bool> cancel{false};
  const analysis::ValueSearchResult result = analysis::SearchValues(bytes, query, cancel, {});
  fuzz::Check(result.listed.size() == result.total, "a few bytes list every hit", detail);
  fuzz::Check(Expanded(result.listed) == expected, "the hits are the reference's", detail);
  // The comparison above cannot see this: two hits that split the orders of one word expand to the
  // same list as one merged hit.
  CheckMerged(result.listed, detail);
  for (const analysis::ValueHit& hit : result.listed) {
    fuzz::Check(!analysis::HitReading(hit, separator).empty(), "every hit reads", detail);
  }
  return 0;
}
