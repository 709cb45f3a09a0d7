#pragma once

// A strict reader of JSON text (RFC 8259) into a tree that keeps where each
// value stood, and numbers as the text that wrote them, so that a field
// list's 0.1 stays one tenth. Only what a field list needs: no streaming.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace frames::fields::json {

// 1-based; the column counts characters, not bytes.
struct Position {
  std::size_t line = 1;
  std::size_t column = 1;
};

struct Value {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  Position where;
  bool boolean = false;
  std::string number;  // the literal, e.g. "-1.5e3"
  std::u16string string;
  std::vector<Value> items;
  struct Member;
  std::vector<Member> members;  // in the file's order, keys unique

  // The member of that key, or null.
  const Value* Find(std::u16string_view key) const;
};

struct Value::Member {
  std::u16string key;
  Value value;
};

// Where reading stopped and why, in words for the user.
struct ReadError {
  Position where;
  std::u16string reason;
};

struct ReadResult {
  std::unique_ptr<Value> value;  // null on error
  ReadError error;
};

// Nesting deeper than this is refused, so that no input can exhaust the stack.
inline constexpr int kMaxDepth = 64;

// One value, white space around it, nothing after it; UTF-8 (a byte-order
// mark in front is allowed). A key twice in one object is refused.
ReadResult Read(std::string_view utf8);

// "第 3 行第 14 列"
std::u16string PositionText(const Position& where);

}  // namespace frames::fields::json
