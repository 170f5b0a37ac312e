// The condition language of filters, searches and narrow-down lists:
// wildcards, negation, comparisons (numeric, date or text), and/or
// combinations and parentheses. Operators bind strictly left to right.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "vcl/System.h"

namespace ZezOdor {

// A condition parsed once, to test many values with: Matches answers what
// MatchStrEx(Condition, value, DoCase) answers. Plain wildcard operands
// ("text", "*text*", "text*", "*text") are matched in place, without a
// string built per value; a value is upper-cased only where a comparison
// or a character outside ASCII needs it when the case does not count.
class TCondition {
 public:
  TCondition(const UnicodeString& Condition, bool DoCase);
  ~TCondition();
  TCondition(const TCondition&) = delete;
  TCondition& operator=(const TCondition&) = delete;
  bool Matches(std::wstring_view Value) const;
  // Whether the number and date formats its comparisons' operands were read
  // with are the ones in force (true for a condition that compares
  // nothing): a condition kept for later use answers as parsed afresh only
  // while they are.
  bool FormatsInForce() const;

 private:
  struct TLeaf;
  struct TValue;
  struct TFormats;
  // One step of an expression: the operator before it and an operand
  // (Leaf), a group (Group) or, past the depth evaluated, neither.
  struct TPart {
    wchar_t Op;
    int Leaf, Group;
  };
  int Compile(const UnicodeString& s, int depth);
  bool Eval(int Seq, TValue& Value) const;
  bool FDoCase;
  std::unique_ptr<TFormats> FFormats;  // none when nothing compares
  std::vector<std::unique_ptr<TLeaf>> FLeaves;
  std::vector<std::vector<TPart>> FSeqs;
};

// True when value s2 satisfies expression s1.
bool MatchStrEx(const UnicodeString& s1, const UnicodeString& s2, bool DoCase);
// One operand s1 against value s2.
bool MatchStr(const UnicodeString& s1, const UnicodeString& s2, bool DoCase);
// Comparisons and wildcard matching of one operand, without any conversion.
bool Matches(const wchar_t* s0a, const wchar_t* s1a);

// Support routines.
UnicodeString StripLogicSpaces(const UnicodeString& s);
int ClosingParenthesis(const UnicodeString& s1);
wchar_t FirstChar(const UnicodeString& CharArray, const UnicodeString& s, int& vp);
// The first sp outside double quotes, or nullptr.
const wchar_t* StrUnquotedPos(const wchar_t* s, wchar_t sp);
UnicodeString StripThousandSep(const UnicodeString& ps);
bool IsDate(const UnicodeString& s, TDateTime& dt);

}  // namespace ZezOdor
